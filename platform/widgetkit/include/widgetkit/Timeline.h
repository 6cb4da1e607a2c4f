#pragma once

#include "foundation/Date.h"

#include <concepts>
#include <string>
#include <utility>
#include <vector>

namespace widgetkit {

// What a timeline entry must have: the date at which the platform shows it.
template <class Entry>
concept TimelineEntry = requires(const Entry& entry) {
    { entry.date } -> std::convertible_to<foundation::Date>;
};

// When the platform asks the provider for the next timeline.
class TimelineReloadPolicy {
public:
    enum class Kind { atEnd, after, never };

    static TimelineReloadPolicy atEnd() { return TimelineReloadPolicy(Kind::atEnd, {}); }
    static TimelineReloadPolicy never() { return TimelineReloadPolicy(Kind::never, {}); }
    static TimelineReloadPolicy after(foundation::Date date) {
        return TimelineReloadPolicy(Kind::after, date);
    }

    Kind kind() const { return kind_; }
    // The date of an `after` policy.
    foundation::Date date() const { return date_; }
    std::string description() const;

    bool operator==(const TimelineReloadPolicy&) const = default;

private:
    TimelineReloadPolicy(Kind kind, foundation::Date date)
        : kind_(kind)
        , date_(date) {}
    Kind kind_;
    foundation::Date date_;
};

template <TimelineEntry Entry> struct Timeline {
    std::vector<Entry> entries;
    TimelineReloadPolicy policy;

    Timeline(std::vector<Entry> entries, TimelineReloadPolicy policy)
        : entries(std::move(entries))
        , policy(policy) {}
};

} // namespace widgetkit
