#pragma once

#include "foundation/Date.h"

#include <optional>

namespace foundation {

// The process clock behind Date::now(). It follows the system time until a test or a scenario
// pins it; a pinned clock only moves when told to.
class Clock {
public:
    static Date now();
    static void set(Date date);
    static void advance(double seconds);
    static void useSystemTime();
    static bool isPinned();
};

// Pins the clock for the life of a scope and restores the system time afterwards.
class ScopedClock {
public:
    explicit ScopedClock(Date date) { Clock::set(date); }
    ~ScopedClock() { Clock::useSystemTime(); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace foundation
