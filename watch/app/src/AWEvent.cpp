/*
 * Turns analytics events into the names and parameters that the analytics manager sends. It sends
 * them from the main thread, and only while the app is not in the background. The face cases share
 * one table for their case names and raw values. An event's name is also the key that logEventOnce
 * stores in user defaults, so an event sent once is not sent again, even after a relaunch. User
 * properties wait in a process-wide map until a foreground flush hands them over and empties it.
 */
#include "watch/app/AWEvent.h"

#include "watch/core/WatchValueStore.h"

#include "foundation/UserDefaults.h"

#include "QuillonAnalytics/AnalyticsManager.h"
#include "dispatch/Dispatch.h"
#include "watchkit/WKExtension.h"

#include <array>
#include <utility>

namespace watch {

namespace {

// The module-qualified prefix of a face case in the value's plain text.
constexpr const char* watchFaceTypeName = "KavelinWatchApp_Extension.AWEvent.WatchFace.";

struct FaceNames {
    AWEvent::WatchFace face;
    const char* caseName;
    const char* rawValue;
};

constexpr std::array<FaceNames, 3> faces{{
    {AWEvent::WatchFace::gradient, "gradient", "redBlueGradient"},
    {AWEvent::WatchFace::twoColor, "twoColor", "redBlueSeparate"},
    {AWEvent::WatchFace::wave, "wave", "blueWaves"},
}};

constexpr std::array<const char*, 8> caseNames{
    "awAppAddWatchFaceAddTap", "awAppAddWatchFaceOpened", "awAppHowToMeasureOpened", "awAppOpened",
    "awAppLogsViewed",         "o2ValuesFirstSeen",       "awAppTrackTap",           "awAppValueAdded",
};

// A face missing from the table falls back to the first entry, gradient.
const FaceNames& names(AWEvent::WatchFace face) {
    for (const auto& entry : faces)
        if (entry.face == face)
            return entry;
    return faces.front();
}

bool isInBackground() {
    return watchkit::WKExtension::shared().applicationState() == watchkit::WKApplicationState::background;
}

void sendUnlessInBackground(const AWEvent& event) {
    if (!isInBackground())
        analytics::AnalyticsManager::sendEvent(event);
}

// The whole set replaces the stored array on each call.
void saveSentEventIds(const std::set<std::string>& ids) {
    foundation::Array array;
    for (const auto& id : ids)
        array.emplace_back(id);
    foundation::UserDefaults::standard().set(foundation::Value(std::move(array)), keys::idsOnesSentEvent);
}

} // namespace

const char* AWEvent::rawValue(WatchFace face) {
    return names(face).rawValue;
}

std::optional<AWEvent::WatchFace> AWEvent::watchFace(const std::string& fromRawValue) {
    for (const auto& entry : faces)
        if (fromRawValue == entry.rawValue)
            return entry.face;
    return std::nullopt;
}

std::string AWEvent::name() const {
    // Indexes by the case's underlying value, so caseNames must keep the order of Case. With the
    // wave face, awAppAddWatchFaceAddTap reads "awAppAddWatchFaceAddTap(watchFace: " followed by
    // the prefix, "wave" and ")".
    std::string text = caseNames[static_cast<std::size_t>(case_)];
    if (watchFace_)
        text += std::string("(watchFace: ") + watchFaceTypeName + names(*watchFace_).caseName + ")";
    return text;
}

foundation::Dictionary AWEvent::parameters() const {
    // Only the add tap carries the face, as its raw value: wave gives "blueWaves".
    if (case_ == Case::awAppAddWatchFaceAddTap && watchFace_)
        return {{watchFaceParameter, foundation::Value(rawValue(*watchFace_))}};
    return {};
}

void logEvent(const AWEvent& event) {
    // An event logged in the background state is dropped, not kept for later.
    if (dispatch::isMainThread()) {
        sendUnlessInBackground(event);
        return;
    }
    dispatch::mainQueue().async([event] { sendUnlessInBackground(event); });
}

// The id is the full name, so one case with two different faces counts as two events.
void logEventOnce(const AWEvent& event) {
    const auto id = event.name();
    if (loadSentEventIds().contains(id))
        return;
    logEvent(event);
    auto ids = loadSentEventIds();
    ids.insert(id);
    saveSentEventIds(ids);
}

AnalyticsManager::PropertyMap& AnalyticsManager::pendingUserProperties() {
    static PropertyMap* properties = new PropertyMap; // process-wide, never released
    return *properties;
}

void flushPendingUserProperties() {
    auto flush = [] {
        // While in the background the properties stay pending, and the next foreground flush sends
        // them.
        if (isInBackground())
            return;
        auto& pending = AnalyticsManager::pendingUserProperties();
        if (pending.empty())
            return;
        analytics::AnalyticsManager::setUserProperties(pending);
        pending = {};
    };
    if (dispatch::isMainThread())
        flush();
    else
        dispatch::mainQueue().async(flush);
}

} // namespace watch
