#pragma once

#include "QuillonAnalytics/AnalyticsEvent.h"
#include "QuillonAnalytics/ParametrizedEvent.h"
#include "QuillonAnalytics/UserProperty.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace watch {

// The watch's usage events: a closed set, all sent through logEvent.
class AWEvent final : public analytics::AnalyticsEvent, public analytics::ParametrizedEvent {
public:
    enum class Case {
        awAppAddWatchFaceAddTap,
        awAppAddWatchFaceOpened,
        awAppHowToMeasureOpened,
        awAppOpened,
        awAppLogsViewed,
        o2ValuesFirstSeen,
        awAppTrackTap,
        awAppValueAdded,
    };

    // The three faces, as the service tells them apart.
    enum class WatchFace { gradient, twoColor, wave };
    static const char* rawValue(WatchFace face);
    // The face whose raw value is exactly the text.
    static std::optional<WatchFace> watchFace(const std::string& fromRawValue);

    static constexpr const char* watchFaceParameter = "watch_face";

    static AWEvent awAppAddWatchFaceAddTap(WatchFace watchFace) {
        return AWEvent(Case::awAppAddWatchFaceAddTap, watchFace);
    }
    static AWEvent awAppAddWatchFaceOpened() { return AWEvent(Case::awAppAddWatchFaceOpened); }
    static AWEvent awAppHowToMeasureOpened() { return AWEvent(Case::awAppHowToMeasureOpened); }
    static AWEvent awAppOpened() { return AWEvent(Case::awAppOpened); }
    static AWEvent awAppLogsViewed() { return AWEvent(Case::awAppLogsViewed); }
    static AWEvent o2ValuesFirstSeen() { return AWEvent(Case::o2ValuesFirstSeen); }
    static AWEvent awAppTrackTap() { return AWEvent(Case::awAppTrackTap); }
    static AWEvent awAppValueAdded() { return AWEvent(Case::awAppValueAdded); }

    Case caseValue() const { return case_; }
    std::optional<WatchFace> watchFace() const { return watchFace_; }

    // The value's plain text: the case name, and for the face tap the case name followed by
    // "(watchFace: KavelinWatchApp_Extension.AWEvent.WatchFace.wave)". The wrapper keeps the
    // text before "(", so all three faces share one event name.
    std::string name() const override;
    // "watch_face" with the face's raw value for the face tap; empty for every other case.
    foundation::Dictionary parameters() const override;

    // By case and face: the event protocol it implements has no equality of its own.
    bool operator==(const AWEvent& other) const {
        return case_ == other.case_ && watchFace_ == other.watchFace_;
    }

private:
    explicit AWEvent(Case value, std::optional<WatchFace> watchFace = std::nullopt)
        : case_(value)
        , watchFace_(watchFace) {}

    Case case_;
    std::optional<WatchFace> watchFace_;
};

// Sends the event through the analytics wrapper on the main thread, and only while the
// extension is not in the background; dropped events are not kept. From another thread it
// schedules the same test and send on the main queue, testing the state when it runs.
void logEvent(const AWEvent& event);

// Sends the event once per installation: its name is remembered in the sent-event ids, also
// when the background state dropped it. Main thread.
void logEventOnce(const AWEvent& event);

// The watch module's own analytics names, a different scope from the wrapper's facade.
namespace AnalyticsManager {

struct Property final : analytics::UserProperty {
    explicit Property(std::string name)
        : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    bool operator==(const Property& other) const { return name_ == other.name_; }

private:
    std::string name_;
};

struct PropertyHash {
    std::size_t operator()(const Property& property) const {
        return std::hash<std::string>{}(property.name());
    }
};

using PropertyMap = std::unordered_map<Property, std::string, PropertyHash>;

// User properties waiting for the next activation; main thread only. Nothing here adds one,
// so the flush finds it empty.
PropertyMap& pendingUserProperties();

} // namespace AnalyticsManager

// Hands the pending user properties to the wrapper and empties the map, unless the extension
// is in the background or the map is empty. From another thread it runs on the main queue.
void flushPendingUserProperties();

} // namespace watch
