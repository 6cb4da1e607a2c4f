/*
 * Keeps the watch's lists, the last measured oxygen date and the phone's flags in the standard
 * user defaults. Lists are stored as encoded bytes under each kind's storedKey. The plain loads
 * and saves work key by key. The update functions instead read, change and write back the domain's
 * contents within a single update call. Every access here goes through defaults(), so the value
 * checks are registered before the first read or write.
 */
#include "watch/core/WatchValueStore.h"

#include "watch/core/RecordCoding.h"
#include "watch/core/RecordKind.h"

#include "foundation/UserDefaults.h"

namespace watch {

using foundation::UserDefaults;

namespace {

// Passes only bytes that decode as a list of the kind; a value of any other type fails.
template <class Record> bool decodes(const foundation::Value& value) {
    return value.data() && decodeRecords<Record>(*value.data());
}

// The names of sent events: an array of texts only.
std::optional<std::set<std::string>> sentEventIds(const foundation::Value& value) {
    // One entry that is not text rejects the whole array rather than being skipped, so
    // loadSentEventIds then gives the empty set.
    const auto* array = value.array();
    if (!array)
        return std::nullopt;
    std::set<std::string> ids;
    for (const auto& entry : *array) {
        if (!entry.string())
            return std::nullopt;
        ids.insert(*entry.string());
    }
    return ids;
}

// The standard domain, told once how the values read here decode, so that one which does not is
// kept aside before a change replaces it.
UserDefaults& defaults() {
    // The initialiser runs once on first use, even with concurrent callers, so each check is
    // registered once.
    static UserDefaults& standard = []() -> UserDefaults& {
        auto& domain = UserDefaults::standard();
        domain.setValueCheck(RecordKind<OxygenSaturation>::storedKey, decodes<OxygenSaturation>);
        domain.setValueCheck(RecordKind<HeartRate>::storedKey, decodes<HeartRate>);
        domain.setValueCheck(keys::idsOnesSentEvent,
                             [](const foundation::Value& value) { return sentEventIds(value).has_value(); });
        return domain;
    }();
    return standard;
}

} // namespace

template <class Record> std::optional<std::vector<Record>> loadWatchRecords() {
    auto bytes = defaults().data(RecordKind<Record>::storedKey);
    if (!bytes)
        return std::nullopt;
    return decodeRecords<Record>(*bytes);
}

template <class Record> void saveWatchRecords(const std::optional<std::vector<Record>>& records) {
    if (!records) {
        defaults().removeObject(RecordKind<Record>::storedKey);
        return;
    }
    // An empty list is stored as an encoded empty list; the key is not removed.
    defaults().set(foundation::Value(encodeRecords(*records)), RecordKind<Record>::storedKey);
}

namespace {

std::optional<foundation::Date> dateIn(const foundation::Dictionary& contents) {
    const auto found = contents.find(keys::lastMeasuredOxygenDate);
    // A value under the key that is not a date reads as no date.
    return found == contents.end() ? std::nullopt : found->second.date();
}

// Writes the date into the domain's contents when it changed; nothing removes the key.
bool putDate(foundation::Dictionary& contents, const std::optional<foundation::Date>& before,
             const std::optional<foundation::Date>& after) {
    // Equal dates, including none before and after, mean no write; clearing an absent date reports
    // false.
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
    // A list that is missing or fails to decode reaches change as empty. A change that returns
    // true then replaces what was stored.
    return defaults().update([&](foundation::Dictionary& contents) {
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
        // The list is written only when change returned true, even if it altered stored.records
        // otherwise; the result is whether anything was written.
        return putDate(contents, date, stored.lastMeasuredOxygenDate) || recordsChanged;
    });
}

foundation::WriteResult
updateLastMeasuredOxygenDate(const std::function<bool(std::optional<foundation::Date>& date)>& change) {
    return defaults().update([&](foundation::Dictionary& contents) {
        const auto before = dateIn(contents);
        auto after = before;
        // The answer of change is not used; only a difference in the date counts.
        change(after);
        return putDate(contents, before, after);
    });
}

// Only these two kinds are instantiated; any other would fail to link.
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
    auto value = defaults().object(keys::lastMeasuredOxygenDate);
    if (!value)
        return std::nullopt;
    return value->date();
}

void saveLastMeasuredOxygenDate(std::optional<foundation::Date> date) {
    if (!date) {
        defaults().removeObject(keys::lastMeasuredOxygenDate);
        return;
    }
    defaults().set(foundation::Value(*date), keys::lastMeasuredOxygenDate);
}

std::string loadShouldShowWatchNewTrack() {
    // A missing key reads as "true".
    return defaults().string(keys::shouldShowWatchNewTrack).value_or("true");
}

std::set<std::string> loadSentEventIds() {
    const auto value = defaults().object(keys::idsOnesSentEvent);
    // A missing key and a rejected array both give the empty set.
    return value ? sentEventIds(*value).value_or(std::set<std::string>{}) : std::set<std::string>{};
}

} // namespace watch
