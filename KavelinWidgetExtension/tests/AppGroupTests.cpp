/*
 * Tests how the app-group readers treat what is stored: missing keys, values of the wrong form,
 * lists and maps with one bad element, optional fields, XML from another encoder, the onboarding
 * flag's notification and reads from several threads. Each test stores values through the fixture
 * and checks loadFamilyMemberModels, loadWidgetModels and the accessors. Unreadable values read as
 * nothing and warn on the console, and the tests capture that output to count the warnings.
 */
#include "AppGroupFixture.h"

#include "foundation/Console.h"
#include "foundation/NotificationCenter.h"

#include <atomic>
#include <thread>

namespace widget::tests {
namespace {

using foundation::Array;
using foundation::Data;
using foundation::Date;
using foundation::Dictionary;
using foundation::Value;

// A member as the phone app encodes it: a dictionary with id and name texts.
Dictionary member(const char* id, const char* name) {
    return {{"id", Value(id)}, {"name", Value(name)}};
}

// Every model field present, each with the type the reader expects; tests remove or retype one
// field at a time.
Dictionary fullModel() {
    return {{"name", Value("Anna")},
            {"oxygen", Value("97")},
            {"heartRate", Value("72")},
            {"image", Value(Data{1, 2, 3})},
            {"oxygenTime", Value(Date::fromTimeIntervalSince1970(1'797'000'000))},
            {"heartRateTime", Value(Date::fromTimeIntervalSince1970(1'797'000'060))}};
}

TEST_F(AppGroupTest, storedValuesOfAnotherFormReadAsNothing) {
    // None of these five stored forms is data holding a property list of the expected root: a
    // text, a plain array, bytes that do not parse, empty data and a list whose root is a number.
    const struct {
        const char* what;
        Value stored;
    } cases[] = {
        {"a text, not data", Value("[]")},
        {"a plain array, not data", Value(Array{Value(member("a1", "Anna"))})},
        {"data that is no property list", Value(Data{'n', 'o', 'p', 'e'})},
        {"empty data", Value(Data{})},
        {"a property list of another root", Value(foundation::encodePropertyList(Value(7)))},
    };
    // Each read of a new value warns once; a second read of the same one does not.
    const auto warning = [](const std::string& key) {
        // The expected warning names the suite's file path and the key.
        return "warning: unreadable value of user defaults file " + suite()->filePath().string() + ", key " +
               key + "; it reads as nothing stored and will be kept aside before a write replaces it";
    };
    for (const auto& c : cases) {
        // Each case goes under the members key first and under the models key later, so the two
        // warnings come in that order.
        storeValue(familyMemberModelsKey, c.stored);
        std::vector<std::string> lines;
        {
            foundation::ScopedConsoleCapture capture;
            EXPECT_TRUE(loadFamilyMemberModels().empty()) << c.what;
            EXPECT_TRUE(loadFamilyMemberModels().empty()) << c.what;
            storeValue(pulseOxygenWidgetModelsKey, c.stored);
            EXPECT_TRUE(loadWidgetModels().empty()) << c.what;
            EXPECT_TRUE(loadWidgetModels().empty()) << c.what;
            // The lines are taken inside the scope, before the capture ends.
            lines = capture.lines();
        }
        EXPECT_EQ(lines, (std::vector<std::string>{warning(familyMemberModelsKey),
                                                   warning(pulseOxygenWidgetModelsKey)}))
            << c.what;
    }
    // Each reader refuses the other's form.
    storeMembers({{"a1", "Anna"}});
    // The members' stored data, an array, goes under the models key, and a dictionary list goes
    // under the members key; each reader must refuse the form it gets.
    storeValue(pulseOxygenWidgetModelsKey, *suite()->object(familyMemberModelsKey));
    storeValue(familyMemberModelsKey,
               foundation::encodePropertyList(Dictionary{{"a1", Value(Dictionary{})}}));
    EXPECT_TRUE(loadFamilyMemberModels().empty());
    EXPECT_TRUE(loadWidgetModels().empty());
}

TEST_F(AppGroupTest, missingKeysReadAsEmptyAndDefaults) {
    {
        foundation::ScopedConsoleCapture capture;
        EXPECT_TRUE(loadFamilyMemberModels().empty());
        EXPECT_TRUE(loadWidgetModels().empty());
        EXPECT_EQ(capture.lines(), std::vector<std::string>{}) << "nothing stored is no warning";
    }
    EXPECT_FALSE(isOnboardingPresented());
    // With nothing stored, the flag reads false and the selected id reads empty.
    EXPECT_EQ(idSelectedFamilyMember(), "");
}

TEST_F(AppGroupTest, memberListIsAllOrNothing) {
    struct Case {
        const char* what;
        Array members;
        size_t expected;
    };
    // Each case stores its list alone, replacing the one before, and checks only the count read
    // back.
    const Case cases[] = {
        {"two members in stored order", {Value(member("b2", "Ben")), Value(member("a1", "Anna"))}, 2},
        {"extra keys are ignored",
         {Value(Dictionary{{"id", Value("a1")}, {"name", Value("Anna")}, {"age", Value(3)}})},
         1},
        {"one member without a name empties the list",
         {Value(member("a1", "Anna")), Value(Dictionary{{"id", Value("b2")}})},
         0},
        {"an id that is a number empties the list",
         {Value(Dictionary{{"id", Value(5)}, {"name", Value("Ben")}})},
         0},
        {"an element that is no dictionary empties the list", {Value(member("a1", "Anna")), Value("b2")}, 0},
        {"an empty list", {}, 0},
    };
    // One bad element empties the whole list, not just itself; an extra key alone does not.
    for (const auto& c : cases) {
        storePropertyList(familyMemberModelsKey, c.members);
        EXPECT_EQ(loadFamilyMemberModels().size(), c.expected) << c.what;
    }
    // The order read back is the stored one, not sorted by id.
    storePropertyList(familyMemberModelsKey, Array{Value(member("b2", "Ben")), Value(member("a1", "Anna"))});
    EXPECT_EQ(loadFamilyMemberModels(),
              (std::vector<FamilyMemberIntentModel>{{"b2", "Ben"}, {"a1", "Anna"}}));
}

TEST_F(AppGroupTest, modelMapIsAllOrNothing) {
    // without and with both copy fullModel, so each case differs from a valid model in one key.
    auto without = [](const char* key) {
        auto m = fullModel();
        m.erase(key);
        return m;
    };
    auto with = [](const char* key, Value value) {
        auto m = fullModel();
        m[key] = std::move(value);
        return m;
    };
    struct Case {
        const char* what;
        Dictionary broken;
    };
    const Case cases[] = {
        {"no oxygen", without("oxygen")},
        {"no heartRate", without("heartRate")},
        {"no name", without("name")},
        {"oxygen as a number", with("oxygen", Value(97))},
        {"image as a text", with("image", Value("photo"))},
        {"oxygenTime as a text", with("oxygenTime", Value("yesterday"))},
        {"heartRateTime as a number", with("heartRateTime", Value(1.5))},
    };
    for (const auto& c : cases) {
        // A valid a1 beside a broken b2 still leaves the whole map empty.
        storePropertyList(pulseOxygenWidgetModelsKey,
                          Dictionary{{"a1", Value(Dictionary{{"value", Value(fullModel())}})},
                                     {"b2", Value(Dictionary{{"value", Value(c.broken)}})}});
        EXPECT_TRUE(loadWidgetModels().empty()) << c.what;
    }
    storePropertyList(pulseOxygenWidgetModelsKey, Dictionary{{"a1", Value("not a box")}});
    EXPECT_TRUE(loadWidgetModels().empty()) << "an entry that is no dictionary";
}

TEST_F(AppGroupTest, optionalFieldsAndEmptyBoxes) {
    auto partial = fullModel();
    partial.erase("heartRateTime");
    partial.erase("image");
    partial["unknown"] = Value(true);
    // b2 is an empty box and c3 is a box holding only an unknown key.
    storePropertyList(pulseOxygenWidgetModelsKey,
                      Dictionary{{"a1", Value(Dictionary{{"value", Value(partial)}})},
                                 {"b2", Value(Dictionary{})},
                                 {"c3", Value(Dictionary{{"other", Value(1)}})}});
    // A box without a value key counts as an entry with no value, so all three ids are kept;
    // unknown keys inside a model are ignored.
    const auto models = loadWidgetModels();
    ASSERT_EQ(models.size(), 3u);
    const auto& a1 = models.at("a1").value;
    ASSERT_TRUE(a1);
    // The one time left is read back, and the removed time and image read as absent.
    EXPECT_EQ(a1->oxygenTime, Date::fromTimeIntervalSince1970(1'797'000'000));
    EXPECT_FALSE(a1->heartRateTime);
    EXPECT_FALSE(a1->image);
    EXPECT_FALSE(models.at("b2").value);
    EXPECT_FALSE(models.at("c3").value);
}

TEST_F(AppGroupTest, modelsRoundTripThroughTheirCodedForm) {
    // An empty heart-rate text and a missing heart-rate time must come back as they went in,
    // beside a box with no value.
    PulseOxygenWidgetModel full{Data{0xFF, 0xD8}, "Anna", "97 %", "", Date::fromTimeIntervalSince1970(10),
                                std::nullopt};
    const WidgetModels models{{"a1", Box<PulseOxygenWidgetModel>{full}},
                              {"b2", Box<PulseOxygenWidgetModel>{}}};
    storeModels(models);
    EXPECT_EQ(loadWidgetModels(), models);
    // A box without a value does not write the key.
    EXPECT_EQ(Box<PulseOxygenWidgetModel>{}.encoded(), Value(Dictionary{}));
}

// Written by Python's plistlib in its XML form, as another encoder would leave the suite.
constexpr const char* plistlibMembers = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
	<dict>
		<key>extra</key>
		<integer>1</integer>
		<key>id</key>
		<string>a1</string>
		<key>name</key>
		<string>Anna</string>
	</dict>
	<dict>
		<key>id</key>
		<string>b2</string>
		<key>name</key>
		<string>Ben</string>
	</dict>
</array>
</plist>
)";

// The models map another encoder would write: a1 has no heart-rate time and carries an unknown
// note key, and b2 is an empty dictionary.
constexpr const char* plistlibModels = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>a1</key>
	<dict>
		<key>value</key>
		<dict>
			<key>heartRate</key>
			<string>72</string>
			<key>image</key>
			<data>
			AQID
			</data>
			<key>name</key>
			<string>Anna</string>
			<key>note</key>
			<string>x</string>
			<key>oxygen</key>
			<string>97</string>
			<key>oxygenTime</key>
			<date>2026-12-16T08:30:00Z</date>
		</dict>
	</dict>
	<key>b2</key>
	<dict/>
</dict>
</plist>
)";

// Both keys hold XML text as data; members come back in file order with the extra key dropped.
TEST_F(AppGroupTest, readsXmlWrittenByAnotherEncoder) {
    storeValue(familyMemberModelsKey, toData(plistlibMembers));
    storeValue(pulseOxygenWidgetModelsKey, toData(plistlibModels));
    EXPECT_EQ(loadFamilyMemberModels(),
              (std::vector<FamilyMemberIntentModel>{{"a1", "Anna"}, {"b2", "Ben"}}));
    const auto models = loadWidgetModels();
    ASSERT_EQ(models.size(), 2u);
    const PulseOxygenWidgetModel expected{
        Data{1, 2, 3}, "Anna", "97", "72", Date::fromTimeIntervalSince1970(1'797'409'800), std::nullopt};
    EXPECT_EQ(models.at("a1").value, expected);
    EXPECT_FALSE(models.at("b2").value);
}

TEST_F(AppGroupTest, accessorsReadWhatIsStored) {
    storeValue(isOnboardingPresentedKey, Value(true));
    storeValue(idSelectedFamilyMemberKey, Value("b2"));
    EXPECT_TRUE(isOnboardingPresented());
    EXPECT_EQ(idSelectedFamilyMember(), "b2");
    storeValue(idSelectedFamilyMemberKey, Value(12));
    EXPECT_EQ(idSelectedFamilyMember(), "") << "a value of another type reads as none";
}

TEST_F(AppGroupTest, writingTheOnboardingFlagPostsOnceOnTheMainQueueAfterStoring) {
    std::vector<bool> seen;
    bool onMain = true;
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(shortcutsChangedName(), [&](const foundation::Notification&) {
        // Records, for each post, whether it ran on the main thread and the flag as stored at that
        // moment; a true seen first shows the value was stored before the post.
        onMain = onMain && dispatch::isMainThread();
        seen.push_back(suite()->boolValue(isOnboardingPresentedKey));
    });

    setIsOnboardingPresented(true);
    EXPECT_TRUE(seen.empty()) << "posted asynchronously";
    dispatch::drain();
    // Setting the selected member posts nothing, so seen ends up with only the two flag writes.
    setIdSelectedFamilyMember("a1");
    dispatch::drain();
    // Written from another thread, as an extension's thread might; still posted on the main queue.
    std::thread writer([] { setIsOnboardingPresented(!isOnboardingPresented()); });
    // The drain after the join runs whatever the writer thread queued.
    writer.join();
    dispatch::drain();
    center.removeObserver(observer);

    // true comes from the first write, then false from the thread's toggle.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(idSelectedFamilyMember(), "a1");
    EXPECT_EQ(shortcutsChangedName(), "shortcutsChanged");
}

TEST_F(AppGroupTest, readersAreSafeFromManyThreads) {
    // Four threads read 50 times each; any read that sees other than two members, or a set flag,
    // counts as wrong.
    storeMembers({{"a1", "Anna"}, {"b2", "Ben"}});
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                // Onboarding is never set in this test, so any true read is wrong.
                if (loadFamilyMemberModels().size() != 2)
                    ++wrong;
                if (isOnboardingPresented())
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace widget::tests
