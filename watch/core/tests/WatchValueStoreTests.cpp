/*
 * Tests the watch value store's load and save functions against the standard user defaults, each
 * test in its own data directory. Lists round-trip in order through binary property list data, and
 * values of the wrong shape read as absent while staying stored. When a stored list does not
 * decode, the first update through updateWatchRecords copies the stored value into a side file and
 * prints one warning before replacing it. A lock that cannot be taken makes an update fail,
 * leaving the file unchanged and the failure in writeFailures. Scalar settings have fixed
 * fallbacks when absent or mistyped.
 */
#include "watch/core/RecordCoding.h"
#include "watch/core/WatchValueStore.h"

#include "foundation/Console.h"
#include "foundation/Files.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <span>

namespace watch {
namespace {

using foundation::Array;
using foundation::Date;
using foundation::UserDefaults;
using foundation::Value;
using foundation::testing::filesStartingWith;

// Members initialise in declaration order, so the scoped data directory is in place before the
// defaults reference is taken.
class WatchValueStoreTest : public ::testing::Test {
protected:
    foundation::testing::ScopedDataDirectory dataDirectory;
    UserDefaults& defaults = UserDefaults::standard();
    // A fixed instant keeps comparisons exact; later records use offsets from it, such as +60
    // seconds.
    const Date date = Date::fromTimeIntervalSince1970(1797413400);
};

TEST_F(WatchValueStoreTest, ListsAreAbsentUntilSavedThenKeepTheirOrder) {
    EXPECT_FALSE(loadWatchOxygenSaturations());
    EXPECT_FALSE(loadWatchHeartRates());

    // The order is sorted neither by id nor by value, so a loader that reordered would fail the
    // equality below.
    const std::vector<OxygenSaturation> list{{"b", date, 90, "low"},
                                             {"a", date.addingTimeInterval(60), 97, "none"}};
    saveWatchOxygenSaturations(list);
    auto loaded = loadWatchOxygenSaturations();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, list);
    // The second record's date must come back exactly, 60-second offset included.
    EXPECT_EQ((*loaded)[1].date, date.addingTimeInterval(60));

    // Saving an empty list still writes the key, so a later load gives an empty list rather than
    // no list.
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{});
    ASSERT_TRUE(loadWatchOxygenSaturations());
    EXPECT_TRUE(loadWatchOxygenSaturations()->empty()) << "an empty list is stored, not removed";

    // Saving nullopt removes the key outright, which is how "absent" is distinguished from
    // "empty".
    saveWatchOxygenSaturations(std::nullopt);
    EXPECT_FALSE(defaults.object(keys::watchOxygenSaturationsData));
}

TEST_F(WatchValueStoreTest, ListsAreStoredAsBinaryPropertyListData) {
    saveWatchHeartRates(std::vector<HeartRate>{{"a", date, 64}});
    auto bytes = defaults.data(keys::watchHeartRateData);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 8u);
    // The first eight bytes are the binary property list header, so the list is stored as one Data
    // value rather than as a nested array in the defaults.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
}

TEST_F(WatchValueStoreTest, WrongTypesAndUndecodableDataReadAsAbsentAndStayStored) {
    // Four shapes that are not a decodable list: a text, a number, an array that is not data, and
    // three bytes that are not a property list.
    for (const Value& stored : {Value("text"), Value(12), Value(Array{}), Value(foundation::Data{1, 2, 3})}) {
        defaults.set(stored, keys::watchHeartRateData);
        EXPECT_FALSE(loadWatchHeartRates());
        EXPECT_EQ(defaults.object(keys::watchHeartRateData), stored) << "a read never repairs what is stored";
    }
}

// A list with one damaged record, or a list damaged whole, still reads as no list; but the
// reading the next change adds no longer replaces it unseen: the stored value is kept beside
// the file first, once, with a warning naming the file and the key.
TEST(WatchValueStore, AListThatDoesNotDecodeIsKeptAsideBeforeTheFirstWriteReplacesIt) {
    const Date date = Date::fromTimeIntervalSince1970(1797413400);
    // Builds records r0, r1, r2 with dates 0, -60 and -120 seconds from date and values 60, 61,
    // 62; damage edits only the middle record, and the array is encoded as property list data.
    const auto records = [&](const std::function<void(foundation::Dictionary & second)>& damage) {
        Array list;
        for (int i = 0; i < 3; ++i) {
            foundation::Dictionary record{{HeartRate::idKey, Value("r" + std::to_string(i))},
                                          {HeartRate::dateKey, Value(date.addingTimeInterval(-60.0 * i))},
                                          {HeartRate::valueKey, Value(60 + i)}};
            if (i == 1)
                damage(record);
            list.emplace_back(std::move(record));
        }
        return foundation::encodePropertyList(Value(std::move(list)));
    };
    // Dropping the last byte truncates an otherwise intact encoding, so this case damages the data
    // itself rather than one record.
    auto cut = records([](foundation::Dictionary&) {});
    cut.pop_back();
    struct Case {
        const char* name;
        Value stored;
    };
    const Case cases[] = {
        {"a value that is a text", Value(records([](auto& r) { r[HeartRate::valueKey] = Value("61"); }))},
        {"a record without id", Value(records([](auto& r) { r.erase(HeartRate::idKey); }))},
        {"a value that is not a number", Value(records([](auto& r) {
             // NaN is still a number type, so this checks that a non-finite value makes the list
             // undecodable, not only a wrong type.
             r[HeartRate::valueKey] = Value(std::numeric_limits<double>::quiet_NaN());
         }))},
        {"a negative value", Value(records([](auto& r) { r[HeartRate::valueKey] = Value(-61); }))},
        {"a list cut short", Value(cut)},
        {"a list stored as a text", Value("r0 r1 r2")},
    };
    for (const auto& c : cases) {
        // A fresh directory per case means each case starts with only its own stored value and no
        // side files from earlier cases.
        foundation::testing::ScopedDataDirectory dataDirectory;
        auto& defaults = UserDefaults::standard();
        // The damaged value is written raw, bypassing the save functions, and must already load as
        // no list.
        ASSERT_TRUE(defaults.set(c.stored, keys::watchHeartRateData)) << c.name;
        ASSERT_FALSE(loadWatchHeartRates()) << c.name;

        // add prepends one record inside updateWatchRecords; the result is truthy when the change
        // was stored.
        const auto add = [](const HeartRate& record) {
            return updateWatchRecords<HeartRate>([&](StoredRecords<HeartRate>& stored) {
                stored.records.insert(stored.records.begin(), record);
                return true;
            });
        };
        // The first add must set the unreadable value aside and warn; the second finds a list that
        // now decodes, so the totals stay at one side file and one warning.
        std::vector<std::string> warnings;
        {
            foundation::ScopedConsoleCapture capture;
            EXPECT_TRUE(add({"new", date, 70})) << c.name;
            EXPECT_TRUE(add({"newer", date, 71})) << c.name;
            warnings = capture.lines();
        }
        // Two records means "new" and "newer" only: nothing of r0, r1 or r2 is salvaged from the
        // damaged value.
        EXPECT_EQ(loadWatchHeartRates()->size(), 2u) << c.name << ": what does not decode is still nothing";
        const auto file = defaults.filePath();
        // The side file is named after the defaults file, the key and ".unreadable-" followed by a
        // suffix, so a prefix match finds it.
        const auto aside = filesStartingWith(dataDirectory.path(),
                                             file.filename().string() + ".watchHeartRateData.unreadable-");
        ASSERT_EQ(aside.size(), 1u) << c.name;
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_EQ(warnings[0], "warning: unreadable value of user defaults file " + file.string() +
                                   ", key watchHeartRateData kept as " + aside[0].string())
            << c.name;
        const auto kept = foundation::readStoredFile(aside[0], foundation::fileLimits::userDefaults);
        ASSERT_TRUE(kept) << c.name;
        const auto decoded = foundation::decodePropertyList(
            std::span(reinterpret_cast<const std::uint8_t*>(kept.bytes.data()), kept.bytes.size()));
        ASSERT_TRUE(decoded) << c.name;
        // The side file holds a dictionary from the key to the exact stored value, so the damaged
        // value can be read back unchanged.
        EXPECT_EQ(*decoded.value, Value(foundation::Dictionary{{keys::watchHeartRateData, c.stored}}))
            << c.name;
    }
}

// What decodes, or is not replaced, is never copied.
TEST_F(WatchValueStoreTest, NothingIsKeptAsideOfAListThatDecodesOrStays) {
    // Heart rates decode while the oxygen list is damaged but never updated; neither save may
    // warn, copy anything or touch the damaged value.
    saveWatchHeartRates(std::vector<HeartRate>{{"a", date, 64}});
    defaults.set(Value("damaged"), keys::watchOxygenSaturationsData);
    std::vector<std::string> warnings;
    {
        foundation::ScopedConsoleCapture capture;
        saveWatchHeartRates(std::vector<HeartRate>{{"b", date, 65}});
        saveLastMeasuredOxygenDate(date);
        warnings = capture.lines();
    }
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(defaults.object(keys::watchOxygenSaturationsData), Value("damaged"));
    // The ".watch" prefix matches side files of any watch key, not just heart rates.
    EXPECT_EQ(filesStartingWith(dataDirectory.path(), defaults.filePath().filename().string() + ".watch"),
              std::vector<std::filesystem::path>{});
}

// A change that cannot take the store's lock (a folder stands at the lock file's name) is not
// written: the result says why, and the file keeps what it held.
TEST_F(WatchValueStoreTest, AChangeThatCannotTakeTheLockIsNotWritten) {
    saveWatchHeartRates(std::vector<HeartRate>{{"a", date, 64}});
    const auto file = defaults.filePath();
    const auto before = foundation::readStoredFile(file, foundation::fileLimits::userDefaults);
    ASSERT_TRUE(before);
    // Removing any lock file and putting a folder at its path makes the lock impossible to take.
    auto lock = file;
    lock += ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    // Clearing earlier failures means the check below sees only this update's failure; clearing
    // again at the end keeps later tests clean.
    UserDefaults::forgetWriteFailures();
    const auto result = updateWatchRecords<HeartRate>([&](StoredRecords<HeartRate>& stored) {
        stored.records.push_back({"b", date, 65});
        return true;
    });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error->path, file);
    // Only the prefix is checked, since the text after the colon comes from the system.
    EXPECT_TRUE(result.error->reason.starts_with("cannot take its lock " + lock.string() + ": "))
        << result.error->reason;
    EXPECT_EQ(UserDefaults::writeFailures(), std::vector<foundation::FileError>{*result.error});
    EXPECT_EQ(foundation::readStoredFile(file, foundation::fileLimits::userDefaults).bytes, before.bytes);
    UserDefaults::forgetWriteFailures();
}

TEST_F(WatchValueStoreTest, LastMeasuredDate) {
    EXPECT_FALSE(loadLastMeasuredOxygenDate());
    saveLastMeasuredOxygenDate(date);
    EXPECT_EQ(loadLastMeasuredOxygenDate(), date);
    // A number of seconds since the reference date is rejected; only a stored date loads.
    defaults.set(Value(date.timeIntervalSinceReferenceDate()), keys::lastMeasuredOxygenDate);
    EXPECT_FALSE(loadLastMeasuredOxygenDate()) << "a number is not a date";
    saveLastMeasuredOxygenDate(date);
    saveLastMeasuredOxygenDate(std::nullopt);
    EXPECT_FALSE(defaults.object(keys::lastMeasuredOxygenDate));
}

TEST_F(WatchValueStoreTest, ShouldShowWatchNewTrackIsTrueUntilTheTextSaysOtherwise) {
    // Absent gives "true", the text "false" is returned as is, and a boolean false is ignored,
    // falling back to "true".
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "true");
    defaults.set(Value("false"), keys::shouldShowWatchNewTrack);
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "false");
    defaults.set(Value(false), keys::shouldShowWatchNewTrack);
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "true") << "only a text counts";
}

TEST_F(WatchValueStoreTest, SentEventIdsNeedAnArrayOfTextsOnly) {
    // Duplicates collapse in the set, one non-text element empties the whole result, and a single
    // text that is not in an array also reads as empty.
    EXPECT_TRUE(loadSentEventIds().empty());
    defaults.set(Value(Array{Value("awAppLogsViewed"), Value("o2ValuesFirstSeen"), Value("awAppLogsViewed")}),
                 keys::idsOnesSentEvent);
    EXPECT_EQ(loadSentEventIds(), (std::set<std::string>{"awAppLogsViewed", "o2ValuesFirstSeen"}));
    defaults.set(Value(Array{Value("awAppLogsViewed"), Value(5)}), keys::idsOnesSentEvent);
    EXPECT_TRUE(loadSentEventIds().empty());
    defaults.set(Value("awAppLogsViewed"), keys::idsOnesSentEvent);
    EXPECT_TRUE(loadSentEventIds().empty());
}

TEST_F(WatchValueStoreTest, SettingsReadFalseAndZeroWhenAbsent) {
    // Absent keys read as false through boolValue and 0.0 through doubleValue.
    EXPECT_FALSE(defaults.boolValue(keys::isWatchFaceSet));
    EXPECT_FALSE(defaults.boolValue(keys::isWatchEveryNewValue));
    EXPECT_FALSE(defaults.boolValue(keys::isWatchDangerousValueSwitcher));
    EXPECT_EQ(defaults.doubleValue(keys::iswatchDangerousValueOxygen), 0.0);
}

} // namespace
} // namespace watch
