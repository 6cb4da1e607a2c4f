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

namespace {

std::optional<foundation::Date> dateIn(const foundation::Dictionary& contents) {
    const auto found = contents.find(keys::lastMeasuredOxygenDate);
    return found == contents.end() ? std::nullopt : found->second.date();
}

// Writes the date into the domain's contents when it changed; nothing removes the key.
bool putDate(foundation::Dictionary& contents, const std::optional<foundation::Date>& before,
             const std::optional<foundation::Date>& after) {
    if (before == after)
        return false;
    if (after) {
        contents.insert_or_assign(keys::lastMeasuredOxygenDate, foundation::Value(*after));
    } else {
        contents.erase(keys::lastMeasuredOxygenDate);
    }
    return true;
}

} // namespace

template <class Record>
foundation::WriteResult updateWatchRecords(const std::function<bool(StoredRecords<Record>& stored)>& change) {
    return UserDefaults::standard().update([&](foundation::Dictionary& contents) {
        StoredRecords<Record> stored;
        const auto found = contents.find(RecordKind<Record>::storedKey);
        if (found != contents.end() && found->second.data())
            stored.records = decodeRecords<Record>(*found->second.data()).value_or(std::vector<Record>{});
        const auto date = dateIn(contents);
        stored.lastMeasuredOxygenDate = date;
        const bool recordsChanged = change(stored);
        if (recordsChanged)
            contents.insert_or_assign(RecordKind<Record>::storedKey,
                                      foundation::Value(encodeRecords(stored.records)));
        return putDate(contents, date, stored.lastMeasuredOxygenDate) || recordsChanged;
    });
}

foundation::WriteResult
updateLastMeasuredOxygenDate(const std::function<bool(std::optional<foundation::Date>& date)>& change) {
    return UserDefaults::standard().update([&](foundation::Dictionary& contents) {
        const auto before = dateIn(contents);
        auto after = before;
        change(after);
        return putDate(contents, before, after);
    });
}

template foundation::WriteResult updateWatchRecords(const std::function<bool(StoredRecords<OxygenSaturation>&)>&);
template foundation::WriteResult updateWatchRecords(const std::function<bool(StoredRecords<HeartRate>&)>&);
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
