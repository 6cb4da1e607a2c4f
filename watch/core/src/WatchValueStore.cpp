#include "watch/core/WatchValueStore.h"

#include "watch/core/RecordCoding.h"
#include "watch/core/RecordKind.h"

#include "foundation/UserDefaults.h"

namespace watch {

using foundation::UserDefaults;

template <class Record> std::optional<std::vector<Record>> loadWatchRecords() {
    auto bytes = UserDefaults::standard().data(RecordKind<Record>::storedKey);
    if (!bytes)
        return std::nullopt;
    return decodeRecords<Record>(*bytes);
}

template <class Record> void saveWatchRecords(const std::optional<std::vector<Record>>& records) {
    if (!records) {
        UserDefaults::standard().removeObject(RecordKind<Record>::storedKey);
        return;
    }
    UserDefaults::standard().set(foundation::Value(encodeRecords(*records)), RecordKind<Record>::storedKey);
}

template std::optional<std::vector<OxygenSaturation>> loadWatchRecords();
template std::optional<std::vector<HeartRate>> loadWatchRecords();
template void saveWatchRecords(const std::optional<std::vector<OxygenSaturation>>&);
template void saveWatchRecords(const std::optional<std::vector<HeartRate>>&);

std::optional<std::vector<OxygenSaturation>> loadWatchOxygenSaturations() {
    return loadWatchRecords<OxygenSaturation>();
}

std::optional<std::vector<HeartRate>> loadWatchHeartRates() {
    return loadWatchRecords<HeartRate>();
}

void saveWatchOxygenSaturations(const std::optional<std::vector<OxygenSaturation>>& records) {
    saveWatchRecords(records);
}

void saveWatchHeartRates(const std::optional<std::vector<HeartRate>>& records) {
    saveWatchRecords(records);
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
