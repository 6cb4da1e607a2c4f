#include "IntakeFixture.h"

#include "foundation/UUID.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace watch {
namespace {

using foundation::Value;
using testing::at;
using testing::oxygenSample;

class ValueNotificationsTest : public testing::IntakeTest {
protected:
    void SetUp() override {
        IntakeTest::SetUp();
        saveLastMeasuredOxygenDate(at(0));
    }
};

struct AlertCase {
    const char* name;
    bool everyNewValue;
    bool dangerousValue;
    std::optional<double> limitSetting; // "iswatchDangerousValueOxygen"; absent when not stored
    double fraction;
    std::optional<std::string> body;
};

class AlertChoice : public ValueNotificationsTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertChoice, NotifiesTheNewestSampleAsTheSettingsSay) {
    const AlertCase& c = GetParam();
    defaults().set(Value(c.everyNewValue), keys::isWatchEveryNewValue);
    defaults().set(Value(c.dangerousValue), keys::isWatchDangerousValueSwitcher);
    if (c.limitSetting)
        defaults().set(Value(*c.limitSetting), keys::iswatchDangerousValueOxygen);

    alertOnOxygenSaturationSamples({oxygenSample(c.fraction, 5)});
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

INSTANTIATE_TEST_SUITE_P(
    Settings, AlertChoice,
    ::testing::Values(
        AlertCase{"DefaultLimitAbsentBelow", false, true, std::nullopt, 0.93, dropped + "0.93 % or lower"},
        AlertCase{"DefaultLimitAbsentAtLimit", false, true, std::nullopt, 0.94, std::nullopt},
        AlertCase{"DefaultLimitZeroBelow", false, true, 0.0, 0.93, dropped + "0.93 % or lower"},
        AlertCase{"DefaultLimitZeroAtLimit", false, true, 0.0, 0.94, std::nullopt},
        AlertCase{"Limit90Below", false, true, 90.0, 0.89, dropped + "0.89 % or lower"},
        AlertCase{"Limit90AtLimitIsStrict", false, true, 90.0, 0.90, std::nullopt},
        AlertCase{"Limit90Above", false, true, 90.0, 0.95, std::nullopt},
        AlertCase{"EveryValueWinsOverTheLimit", true, true, 90.0, 0.85, isToday + "0.85 % today"},
        AlertCase{"EveryValueWithoutLimitTest", true, false, std::nullopt, 0.99, isToday + "0.99 % today"},
        AlertCase{"EveryValueHundredPercentIsSilent", true, true, std::nullopt, 1.0, std::nullopt},
        AlertCase{"BothOff", false, false, std::nullopt, 0.50, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValueNotificationsTest, AValueNotificationFiresOnceFiveSecondsLaterWithTheDefaultSound) {
    defaults().set(Value(true), keys::isWatchDangerousValueSwitcher);
    alertOnOxygenSaturationSamples({oxygenSample(0.90, 5)});
    dispatch::drain();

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
    alertOnOxygenSaturationSamples({oxygenSample(0.91, 9), oxygenSample(0.92, 8), oxygenSample(0.93, 7),
                                    oxygenSample(0.94, 6), oxygenSample(0.95, 5)});
    dispatch::drain();
    EXPECT_EQ(valueNotificationBodies(), std::vector<std::string>{isToday + "0.91 % today"});
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(9));
}

TEST_F(ValueNotificationsTest, NothingHappensForASampleNotLaterThanTheLastMeasuredDate) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    for (double minutes : {0.0, -5.0}) {
        alertOnOxygenSaturationSamples({oxygenSample(0.80, minutes)});
        dispatch::drain();
        EXPECT_TRUE(valueNotificationBodies().empty());
        EXPECT_EQ(loadLastMeasuredOxygenDate(), at(0));
    }
}

TEST_F(ValueNotificationsTest, WithoutAStoredDateNowIsTheLastMeasuredDate) {
    saveLastMeasuredOxygenDate(std::nullopt);
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    alertOnOxygenSaturationSamples({oxygenSample(0.90, 29)}); // the clock stands at 10:30
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), std::nullopt);

    defaults().set(Value("not a date"), keys::lastMeasuredOxygenDate);
    alertOnOxygenSaturationSamples({oxygenSample(0.90, 31)});
    dispatch::drain();
    EXPECT_EQ(valueNotificationBodies().size(), 1u);
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(31));
}

TEST_F(ValueNotificationsTest, TheAlertStepWaitsForAChangeOfTheBloodOxygenListAndItsDate) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    std::atomic<bool> alerted{false};
    std::thread delivery;
    StorageService::withOxygenSaturationsLocked([&] {
        delivery = std::thread([&] {
            alertOnOxygenSaturationSamples({oxygenSample(0.90, 5)});
            alerted = true;
        });
        // What a manual entry at 10:10 does while holding the list: the delivery must not read
        // the date before this write, nor write its older date after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(alerted);
        saveLastMeasuredOxygenDate(at(10));
    });
    delivery.join();
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(10));
}

TEST_F(ValueNotificationsTest, AManualValueMovesTheDateSoAnOlderSampleIsSilent) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    session.companion().setAppInstalled(false);
    store->addOxygenSaturation({"manual", at(10), 97, OxygenSaturation::noCalculatedValue});
    alertOnOxygenSaturationSamples({oxygenSample(0.85, 5)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(10));
}

TEST_F(ValueNotificationsTest, RefusedAuthorisationAddsNothingAndOnlyAnErrorIsPrinted) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    center.setAuthorizationAnswer(false);
    alertOnOxygenSaturationSamples({oxygenSample(0.90, 5)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_TRUE(consoleLines().empty());

    center.setAuthorizationAnswer(false, usernotifications::UNError{"Notifications are not allowed"});
    alertOnOxygenSaturationSamples({oxygenSample(0.90, 6)});
    dispatch::drain();
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(consoleLines(), std::vector<std::string>{"Notifications are not allowed"});
}

TEST_F(ValueNotificationsTest, AFailedAdditionGivesAConsoleLine) {
    center.setAddError(usernotifications::UNError{"Too many requests"});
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
    for (const auto& answer : {Answer{true, std::nullopt, {"All set!"}}, Answer{false, "Denied", {"Denied"}},
                               Answer{false, std::nullopt, {}}}) {
        foundation::ScopedConsoleCapture lines;
        center.setAuthorizationAnswer(answer.granted,
                                      answer.error ? std::optional(usernotifications::UNError{*answer.error})
                                                   : std::nullopt);
        scheduleRepeatingReminder();
        dispatch::drain();
        EXPECT_EQ(lines.lines(), answer.lines);
        auto pending = center.pendingNotificationRequests();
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
