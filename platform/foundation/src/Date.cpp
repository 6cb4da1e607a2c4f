/*
 * Gives the current time through a process-wide clock that can be pinned. Date::now defers to
 * Clock::now, which returns the pinned date if there is one and the system clock otherwise. set
 * pins, advance moves the pinned date, and useSystemTime unpins, all under one mutex.
 */
#include "foundation/Date.h"
#include "foundation/Clock.h"

#include <chrono>
#include <mutex>

namespace foundation {

namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<Date> pinned;
};

ClockState& clockState() {
    static ClockState state;
    return state;
}

Date systemNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Date::fromTimeIntervalSince1970(std::chrono::duration<double>(sinceEpoch).count());
}

} // namespace

Date Date::now() {
    return Clock::now();
}

Date Clock::now() {
    auto& state = clockState();
    std::lock_guard lock(state.mutex);
    return state.pinned ? *state.pinned : systemNow();
}

void Clock::set(Date date) {
    auto& state = clockState();
    std::lock_guard lock(state.mutex);
    state.pinned = date;
}

void Clock::advance(double seconds) {
    auto& state = clockState();
    std::lock_guard lock(state.mutex);
    // Advancing an unpinned clock pins it: at system time T, advance(5) freezes the clock at T+5.
    state.pinned = (state.pinned ? *state.pinned : systemNow()).addingTimeInterval(seconds);
}

void Clock::useSystemTime() {
    auto& state = clockState();
    std::lock_guard lock(state.mutex);
    state.pinned.reset();
}

bool Clock::isPinned() {
    auto& state = clockState();
    std::lock_guard lock(state.mutex);
    return state.pinned.has_value();
}

} // namespace foundation
