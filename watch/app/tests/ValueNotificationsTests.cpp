/*
 * Tests the value notifications the health intake sends after each blood-oxygen delivery. It
 * checks which settings and values give which body and the shape of the request. Only a delivery's
 * newest sample counts, and only when it is later than the stored last-measured date. It also
 * covers a missing or malformed date, one delivery on two threads, a manual value, refused
 * authorisation and the repeating reminder. deliver hands samples straight to the intake's oxygen
 * handler, and dispatch::drain lets the queued notification work finish before its records are
 * read.
 */
#include "IntakeFixture.h"

#include "foundation/UUID.h"

#include <atomic>
#include <thread>

namespace watch {
namespace {

using foundation::Value;
using testing::at;
using testing::oxygenSample;

// The alert step runs at the end of every blood-oxygen delivery of the intake.
class ValueNotificationsTest : public testing::IntakeTest {
protected:
    void SetUp() override {
        IntakeTest::SetUp();
        // The date is stored before the intake is made, so only samples later than at(0) count as
        // new.
        saveLastMeasuredOxygenDate(at(0));
        intake = HealthIntake::make(*store);
    }
    void deliver(const QuantitySamples& samples) { intake->handleOxygenSaturationSamples(samples); }

    std::shared_ptr<HealthIntake> intake;
};

// fraction is the sample's value out of 1, so 0.93 reads as 93% in the body.
struct AlertCase {
    const char* name;
    bool everyNewValue;
    bool dangerousValue;
    std::optional<double> limitSetting; // "iswatchDangerousValueOxygen"; absent when not stored
    double fraction;
    std::optional<std::string> body;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const AlertCase& c, std::ostream* out) {
    *out << c.name;
}

class AlertChoice : public ValueNotificationsTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertChoice, NotifiesTheNewestSampleAsTheSettingsSay) {
    const AlertCase& c = GetParam();
    defaults().set(Value(c.everyNewValue), keys::isWatchEveryNewValue);
    defaults().set(Value(c.dangerousValue), keys::isWatchDangerousValueSwitcher);
    // Without a limit in the case the key stays unset, which tests the default.
    if (c.limitSetting)
        defaults().set(Value(*c.limitSetting), keys::iswatchDangerousValueOxygen);

    // The sample at(5) is later than the stored at(0), so every case gets past the date check.
    deliver({oxygenSample(c.fraction, 5)});
    dispatch::drain();

    auto bodies = valueNotificationBodies();
    if (c.body)
        EXPECT_EQ(bodies, std::vector<std::string>{*c.body});
    else
        EXPECT_TRUE(bodies.empty()) << bodies.front();
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(5))
        << "a newer sample moves the date whether it notifies or not";
}

const std::string dropped = "Your blood oxygen level has dropped to ";
const std::string isToday = "Your blood oxygen level is ";

// An absent or zero limit acts like 94, and the check is strict: 0.93 alerts but 0.94 does not,
// and with 90, 0.89 alerts but 0.90 does not. Every-new-value wins over the limit with the "today"
// body, except at 100%. A value that rounds, such as 0.57, reads as 57%, and -0.5 fits no record
// and stays silent.
INSTANTIATE_TEST_SUITE_P(
    Settings, AlertChoice,
    ::testing::Values(
        AlertCase{"DefaultLimitAbsentBelow", false, true, std::nullopt, 0.93, dropped + "93% or lower"},
        AlertCase{"DefaultLimitAbsentAtLimit", false, true, std::nullopt, 0.94, std::nullopt},
        AlertCase{"DefaultLimitZeroBelow", false, true, 0.0, 0.93, dropped + "93% or lower"},
        AlertCase{"DefaultLimitZeroAtLimit", false, true, 0.0, 0.94, std::nullopt},
        AlertCase{"Limit90Below", false, true, 90.0, 0.89, dropped + "89% or lower"},
        AlertCase{"Limit90AtLimitIsStrict", false, true, 90.0, 0.90, std::nullopt},
        AlertCase{"Limit90Above", false, true, 90.0, 0.95, std::nullopt},
        AlertCase{"EveryValueWinsOverTheLimit", true, true, 90.0, 0.85, isToday + "85% today"},
        AlertCase{"EveryValueWithoutLimitTest", true, false, std::nullopt, 0.99, isToday + "99% today"},
        AlertCase{"EveryValueHundredPercentIsSilent", true, true, std::nullopt, 1.0, std::nullopt},
        AlertCase{"BothOff", false, false, std::nullopt, 0.50, std::nullopt},
        AlertCase{"TheValueReadsAsTheRoundedRecord", false, true, std::nullopt, 0.57,
                  dropped + "57% or lower"},
        AlertCase{"AValueNoRecordCanHoldIsSilent", false, true, std::nullopt, -0.5, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValueNotificationsTest, AValueNotificationFiresOnceFiveSecondsLaterWithTheDefaultSound) {
    defaults().set(Value(true), keys::isWatchDangerousValueSwitcher);
    deliver({oxygenSample(0.90, 5)});
    dispatch::drain();

    // The first entry is the authorisation request and the second the addition; the identifier
    // must parse as a UUID, and the trigger fires once after 5 seconds.
    auto record = center.takeRecord();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].kind, usernotifications::UNUserNotificationCenter::Event::Kind::authorizationRequest);
    EXPECT_EQ(record[0].options, 7u);
    const auto& request = *record[1].request;
    EXPECT_TRUE(foundation::UUID::fromString(request.identifier)) << request.identifier;
    EXPECT_EQ(request.content.title, "");
    EXPECT_EQ(request.content.subtitle, "");
    EXPECT_EQ(request.content.sound, usernotifications::UNNotificationSound::defaultSound());
    ASSERT_TRUE(request.trigger);
    EXPECT_EQ(request.trigger->timeInterval, 5);
    EXPECT_FALSE(request.trigger->repeats);
}

TEST_F(ValueNotificationsTest, ADeliveryNotifiesAtMostOnceAboutItsNewestSample) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    // The newest sample is the first one, at(9), so only 91% is notified and the date moves to
    // at(9).
    deliver({oxygenSample(0.91, 9), oxygenSample(0.92, 8), oxygenSample(0.93, 7), oxygenSample(0.94, 6),
             oxygenSample(0.95, 5)});
    dispatch::drain();
    EXPECT_EQ(valueNotificationBodies(), std::vector<std::string>{isToday + "91% today"});
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(9));
}

TEST_F(ValueNotificationsTest, NothingHappensForASampleNotLaterThanTheLastMeasuredDate) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    // A sample at exactly the stored date, or earlier, does nothing and leaves the date at at(0);
    // the check is strictly later.
    for (double minutes : {0.0, -5.0}) {
        deliver({oxygenSample(0.80, minutes)});
        dispatch::drain();
        EXPECT_TRUE(valueNotificationBodies().empty());
        EXPECT_EQ(loadLastMeasuredOxygenDate(), at(0));
    }
}

// Without a stored date (or with something else than a date under the key) a delivery only
// stores its newest sample's date: nothing is new yet.
TEST_F(ValueNotificationsTest, WithoutAStoredDateADeliveryOnlyMarksItsNewestSample) {
    saveLastMeasuredOxygenDate(std::nullopt);
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    deliver({oxygenSample(0.90, 35), oxygenSample(0.91, 31)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(35));

    defaults().set(Value("not a date"), keys::lastMeasuredOxygenDate);
    deliver({oxygenSample(0.90, 40)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(40));

    // Now that at(40) is stored, at(41) is later and notifies.
    deliver({oxygenSample(0.90, 41)});
    dispatch::drain();
    EXPECT_EQ(valueNotificationBodies().size(), 1u);
}

// One sample delivered on two threads at once (two intakes, or two queries of one type): the
// date is read and moved in the step that takes the delivery, so one notification.
TEST_F(ValueNotificationsTest, OneSampleDeliveredOnTwoThreadsAtOnceNotifiesOnce) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    // Twenty rounds make it likely that the two deliveries really overlap; each round's sample
    // at(round) is later than the date the round before stored.
    constexpr int rounds = 20;
    for (int round = 1; round <= rounds; ++round) {
        const QuantitySamples delivery{oxygenSample(0.90, round)};
        std::atomic<bool> go{false};
        auto race = [&] {
            // Both threads spin until go is set, so their deliveries start at nearly the same
            // moment.
            while (!go)
                std::this_thread::yield();
            deliver(delivery);
        };
        std::thread first(race);
        std::thread second(race);
        go = true;
        first.join();
        second.join();
        dispatch::drain();
        EXPECT_EQ(valueNotificationBodies().size(), 1u) << "round " << round;
        EXPECT_EQ(loadLastMeasuredOxygenDate(), at(round));
    }
}

TEST_F(ValueNotificationsTest, AManualValueMovesTheDateSoAnOlderSampleIsSilent) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    session.companion().setAppInstalled(false);
    // The manual value at(10) moves the date, so the sample at(5) is older and stays silent.
    store->addOxygenSaturation({"manual", at(10), 97, OxygenSaturation::noCalculatedValue});
    deliver({oxygenSample(0.85, 5)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(10));
}

TEST_F(ValueNotificationsTest, RefusedAuthorisationAddsNothingAndOnlyAnErrorIsPrinted) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    // A refusal with no error prints nothing; a refusal carrying an error prints only its text.
    center.setAuthorizationAnswer(false);
    deliver({oxygenSample(0.90, 5)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_TRUE(consoleLines().empty());

    center.setAuthorizationAnswer(false, usernotifications::UNError{"Notifications are not allowed"});
    deliver({oxygenSample(0.90, 6)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(consoleLines(), std::vector<std::string>{"Notifications are not allowed"});
}

TEST_F(ValueNotificationsTest, AFailedAdditionGivesAConsoleLine) {
    center.setAddError(usernotifications::UNError{"Too many requests"});
    // Called directly, without a delivery, so only the addition's failure is tested.
    scheduleValueNotification(usernotifications::UNNotificationSound::defaultSound(), "X", "body");
    dispatch::drain();
    EXPECT_EQ(consoleLines(), std::vector<std::string>{"Too many requests"});
}

TEST_F(ValueNotificationsTest, TheReminderIsSilentRepeatsEveryTenMinutesAndIsAddedWhateverTheAnswer) {
    struct Answer {
        bool granted;
        std::optional<std::string> error;
        std::vector<std::string> lines;
    };
    // Each answer pairs what is granted with the console lines expected: "All set!" when granted,
    // the error text when denied with one, and nothing when denied without.
    for (const auto& answer : {Answer{true, std::nullopt, {"All set!"}}, Answer{false, "Denied", {"Denied"}},
                               Answer{false, std::nullopt, {}}}) {
        // A fresh capture for each answer, so each answer's lines are checked on their own.
        foundation::ScopedConsoleCapture lines;
        center.setAuthorizationAnswer(answer.granted,
                                      answer.error ? std::optional(usernotifications::UNError{*answer.error})
                                                   : std::nullopt);
        scheduleRepeatingReminder();
        dispatch::drain();
        EXPECT_EQ(lines.lines(), answer.lines);
        auto pending = center.pendingNotificationRequests();
        // Scheduling under the fixed "IDNotification" identifier each time leaves a single pending
        // reminder that repeats every 600 seconds without sound.
        ASSERT_EQ(pending.size(), 1u) << "one reminder, requested again under the same identifier";
        EXPECT_EQ(pending[0].identifier, "IDNotification");
        EXPECT_EQ(pending[0].content.title, "");
        EXPECT_EQ(pending[0].content.subtitle, "");
        EXPECT_EQ(pending[0].content.body, "");
        EXPECT_FALSE(pending[0].content.sound);
        EXPECT_EQ(pending[0].trigger->timeInterval, 600);
        EXPECT_TRUE(pending[0].trigger->repeats);
    }
}

} // namespace
} // namespace watch
