#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/OxygenSaturation.h"

#include "foundation/Date.h"
#include "foundation/UserDefaults.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace watch {

// Everything the watch keeps between launches lives in the standard user defaults under these
// keys. Note the lower-case "w" in "iswatchDangerousValueOxygen": the phone link and its
// readers must use exactly that key.
namespace keys {
inline constexpr const char* watchOxygenSaturationsData = "watchOxygenSaturationsData";
inline constexpr const char* watchHeartRateData = "watchHeartRateData";
inline constexpr const char* lastMeasuredOxygenDate = "lastMeasuredOxygenDate";
inline constexpr const char* shouldShowWatchNewTrack = "shouldShowWatchNewTrack";
inline constexpr const char* idsOnesSentEvent = "idsOnesSentEvent";
inline constexpr const char* isWatchFaceSet = "isWatchFaceSet";
inline constexpr const char* isWatchEveryNewValue = "isWatchEveryNewValue";
inline constexpr const char* isWatchDangerousValueSwitcher = "isWatchDangerousValueSwitcher";
inline constexpr const char* iswatchDangerousValueOxygen = "iswatchDangerousValueOxygen";
} // namespace keys

// The accessors below take no lock: each single read or write is safe on any queue, but a
// read-merge-write of a list made of them is not atomic. RecordStore changes the lists
// through updateWatchRecords, which is.

// A list as one change sees it: the records stored now (empty when none is stored or what is
// stored does not decode) and "lastMeasuredOxygenDate".
template <class Record> struct StoredRecords {
    std::vector<Record> records;
    std::optional<foundation::Date> lastMeasuredOxygenDate;
};

// Reads the list of Record's kind and the date as stored now, lets change alter them, and
// writes back what it changed: one update of the user-defaults domain under its locks, so no
// thread of this process and no other process comes between the read and the write. change
// answers whether it changed the records (the date is written when it differs), and must not
// touch the value store itself.
template <class Record>
foundation::WriteResult updateWatchRecords(const std::function<bool(StoredRecords<Record>& stored)>& change);
// The same for the date alone, without reading a list.
foundation::WriteResult
updateLastMeasuredOxygenDate(const std::function<bool(std::optional<foundation::Date>& date)>& change);

// The stored lists, or nothing when none is stored or what is stored does not decode; callers
// then work with the empty list. A read never repairs or deletes what is stored. The list of
// either kind of record, and by name for each kind.
template <class Record> std::optional<std::vector<Record>> loadWatchRecords();
// Passing nothing removes the key.
template <class Record> void saveWatchRecords(const std::optional<std::vector<Record>>& records);

std::optional<std::vector<OxygenSaturation>> loadWatchOxygenSaturations();
std::optional<std::vector<HeartRate>> loadWatchHeartRates();
// Passing nothing removes the key.
void saveWatchOxygenSaturations(const std::optional<std::vector<OxygenSaturation>>& records);
void saveWatchHeartRates(const std::optional<std::vector<HeartRate>>& records);

std::optional<foundation::Date> loadLastMeasuredOxygenDate();
// Passing nothing removes the key.
void saveLastMeasuredOxygenDate(std::optional<foundation::Date> date);

// "true" or "false"; "true" when the phone has never sent the flag.
std::string loadShouldShowWatchNewTrack();

// The names of the usage events already sent once; empty unless the stored value is an array
// of texts only.
std::set<std::string> loadSentEventIds();

} // namespace watch
