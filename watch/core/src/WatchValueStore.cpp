#include "watch/core/WatchValueStore.h"

#include "watch/core/RecordCoding.h"

#include "foundation/UserDefaults.h"

namespace watch {

namespace {

using foundation::UserDefaults;

template <class Record> std::optional<std::vector<Record>> loadRecords(const char* key) {
    auto bytes = UserDefaults::standard().data(key);
    if (!bytes)
        return std::nullopt;
    return decodeRecords<Record>(*bytes);
}

template <class Record> void saveRecords(const std::optional<std::vector<Record>>& records, const char* key) {
    if (!records) {
        UserDefaults::standard().removeObject(key);
        return;
    }
    UserDefaults::standard().set(foundation::Value(encodeRecords(*records)), key);
}

} // namespace

std::optional<std::vector<OxygenSaturation>> loadWatchOxygenSaturations() {
    return loadRecords<OxygenSaturation>(keys::watchOxygenSaturationsData);
}

std::optional<std::vector<HeartRate>> loadWatchHeartRates() {
    return loadRecords<HeartRate>(keys::watchHeartRateData);
}

void saveWatchOxygenSaturations(const std::optional<std::vector<OxygenSaturation>>& records) {
    saveRecords(records, keys::watchOxygenSaturationsData);
}

void saveWatchHeartRates(const std::optional<std::vector<HeartRate>>& records) {
    saveRecords(records, keys::watchHeartRateData);
}

std::optional<foundation::Date> loadLastMeasuredOxygenDate() {
    auto value = UserDefaults::standard().object(keys::lastMeasuredOxygenDate);
    if (!value)
        return std::nullopt;
    return value->date();
}

void saveLastMeasuredOxygenDate(std::optional<foundation::Date> date) {
    if (!date) {
        UserDefaults::standard().removeObject(keys::lastMeasuredOxygenDate);
        return;
    }
    UserDefaults::standard().set(foundation::Value(*date), keys::lastMeasuredOxygenDate);
}

std::string loadShouldShowWatchNewTrack() {
    return UserDefaults::standard().string(keys::shouldShowWatchNewTrack).value_or("true");
}

std::set<std::string> loadSentEventIds() {
    auto array = UserDefaults::standard().array(keys::idsOnesSentEvent);
    if (!array)
        return {};
    std::set<std::string> ids;
    for (const auto& entry : *array) {
        if (!entry.string())
            return {};
        ids.insert(*entry.string());
    }
    return ids;
}

} // namespace watch
