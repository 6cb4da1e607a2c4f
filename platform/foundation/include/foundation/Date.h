#pragma once

#include <compare>

namespace foundation {

// A point in time, kept as seconds since the platform's reference date, 2001-01-01 00:00:00 UTC,
// in a 64-bit float as the platform keeps it.
class Date {
public:
    static constexpr double referenceDateSince1970 = 978307200.0;

    constexpr Date() = default;
    static constexpr Date fromTimeIntervalSinceReferenceDate(double seconds) { return Date(seconds); }
    static constexpr Date fromTimeIntervalSince1970(double seconds) {
        return Date(seconds - referenceDateSince1970);
    }

    // The current time of the process clock (see Clock), which tests can set.
    static Date now();

    constexpr double timeIntervalSinceReferenceDate() const { return seconds_; }
    constexpr double timeIntervalSince1970() const { return seconds_ + referenceDateSince1970; }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    constexpr auto operator<=>(const Date&) const = default;

private:
    constexpr explicit Date(double seconds)
        : seconds_(seconds) {}
    double seconds_ = 0;
};

} // namespace foundation
