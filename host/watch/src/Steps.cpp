/*
 * Maps each step kind a scenario names to a reader that checks the step's fields and returns the
 * action that plays it. A reader runs when the step is read and records any problem in the Fields
 * it is given. The action it returns captures the read values by copy and the stage by reference,
 * so it sees the stage as it is when it plays, not as it was when read. stepKind looks a name up
 * in one table, which also says whether the extension must be launched before the step plays.
 */
#include "Steps.h"

#include "ComplicationSteps.h"
#include "InterfaceSteps.h"
#include "Report.h"

#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchValueStore.h"

#include "foundation/Calendar.h"
#include "foundation/Clock.h"
#include "foundation/Escaping.h"
#include "foundation/ISO8601.h"
#include "foundation/UUID.h"
#include "healthkit/HKHealthStore.h"

#include <algorithm>

namespace watchhost {

using foundation::Dictionary;
using foundation::Value;
using nlohmann::json;
using watchconnectivity::WCSession;
using watchconnectivity::WCSessionActivationState;

namespace {

// All three fields are read before any check, so a wrong value under any of them is recorded by
// its own reader.
StepAction readClock(Fields& fields, Stage& stage) {
    auto date = fields.date("date");
    auto advance = fields.number("advance");
    auto timeZone = fields.text("timeZone");
    // A present but wrong field also leaves its reader empty; the error() guard adds the "give"
    // message only when no reader reported a problem.
    if (!date && !advance && !timeZone && !fields.error())
        fields.fail("date", "give \"date\", \"advance\" or \"timeZone\"");
    // A step with both is refused, so the action never sets a date and then moves it on in the
    // same play.
    if (date && advance)
        fields.fail("advance", "give \"date\" or \"advance\", not both");
    // The clock stays within the dates the program can write: years 1 to 9999.
    if (advance && !date &&
        !foundation::isInYears1To9999(foundation::Date::now().addingTimeInterval(*advance)))
        fields.fail("advance", "the clock would move to a date outside the years 1 to 9999");
    // An unknown zone is refused while reading, so the action only ever sets a zone the calendar
    // knows.
    if (timeZone && !foundation::Calendar::knowsTimeZone(*timeZone))
        fields.fail("timeZone", "unknown time zone " + foundation::quotedText(*timeZone));
    // The action applies the time zone first, then the date, then the advance, and always ends by
    // printing the clock, even when only the zone changed.
    return [&stage, date, advance, timeZone] {
        if (timeZone) {
            foundation::Calendar::setCurrentTimeZone(*timeZone);
            stage.out << "time zone: " << *timeZone << "\n";
        }
        if (date)
            foundation::Clock::set(*date);
        if (advance) {
            // When the clock is not pinned it is pinned to the present moment first, so the
            // advance moves on from the time the step plays: an advance of 300 leaves the clock
            // five minutes after that moment.
            if (!foundation::Clock::isPinned())
                foundation::Clock::set(foundation::Date::now());
            foundation::Clock::advance(*advance);
        }
        stage.out << "clock: " << dateText(foundation::Date::now()) << "\n";
    };
}

// Any name other than these three gives nothing, which readSession turns into a problem on
// "activation".
std::optional<WCSessionActivationState> activationState(const std::string& name) {
    if (name == "notActivated")
        return WCSessionActivationState::notActivated;
    if (name == "inactive")
        return WCSessionActivationState::inactive;
    if (name == "activated")
        return WCSessionActivationState::activated;
    return std::nullopt;
}

// Each field is optional; the action changes only what was given and then prints the whole session
// state.
StepAction readSession(Fields& fields, Stage& stage) {
    auto supported = fields.boolean("supported");
    auto installed = fields.boolean("companionAppInstalled");
    auto reachable = fields.boolean("reachable");
    auto activationName = fields.text("activation");
    auto activationError = fields.text("activationError");
    std::optional<WCSessionActivationState> activation;
    if (activationName) {
        activation = activationState(*activationName);
        if (!activation)
            fields.fail("activation", "expected \"notActivated\", \"inactive\" or \"activated\"");
    }
    // A non-null store means the extension has already launched; the activation error only shapes
    // the activation at launch, so it is refused afterwards.
    if (activationError && stage.store)
        fields.fail("activationError", "only before the extension is launched");
    // A step with only an activation error ends the launch's activation as activated with that
    // error, since the state defaults through value_or.
    return [&stage, supported, installed, reachable, activation, activationError] {
        auto& companion = stage.session().companion();
        if (supported)
            WCSession::setSupported(*supported);
        if (installed)
            companion.setAppInstalled(*installed);
        if (reachable)
            companion.setReachable(*reachable);
        if (!stage.store) {
            // Before launch these decide how the activation at launch ends.
            if (activation || activationError)
                companion.setActivationOutcome(
                    activation.value_or(WCSessionActivationState::activated),
                    activationError ? std::optional(watchconnectivity::WCError{*activationError})
                                    : std::nullopt);
        } else if (activation) {
            // After launch only the state can change, and it is set directly on the running
            // session; with no state given the session is left as it is.
            stage.session().setActivationState(*activation);
        }
        auto flag = [](bool on) { return on ? "yes" : "no"; };
        // The activation state is printed as its integer value, not its name.
        stage.out << "session: supported " << flag(WCSession::isSupported()) << ", companion app installed "
                  << flag(companion.isAppInstalled()) << ", reachable " << flag(companion.isReachable())
                  << ", activation state " << static_cast<int>(stage.session().activationState()) << "\n";
    };
}

// The launch itself comes from the kind's startsExtension flag, so this reader only refuses a
// second launch and returns an empty action.
StepAction readLaunch(Fields& fields, Stage& stage) {
    if (stage.store)
        fields.fail("step", "the extension is already running");
    return {};
}

// true points the store's data source at the stage's screen through a weak_ptr, false sets an
// empty weak_ptr, and an absent field leaves the source as it was. The kind is marked to start the
// extension first, so the action reaches stage.store after launch.
StepAction readScreens(Fields& fields, Stage& stage) {
    auto oxygen = fields.boolean("oxygenSaturation");
    auto heartRate = fields.boolean("heartRate");
    return [&stage, oxygen, heartRate] {
        if (oxygen)
            stage.store->setOxygenSaturationDataSource(
                *oxygen ? std::weak_ptr<watch::OxygenSaturationDataSource>(stage.oxygenScreen)
                        : std::weak_ptr<watch::OxygenSaturationDataSource>());
        if (heartRate)
            stage.store->setHeartRateDataSource(
                *heartRate ? std::weak_ptr<watch::HeartRateDataSource>(stage.heartRateScreen)
                           : std::weak_ptr<watch::HeartRateDataSource>());
    };
}

// Both lists may be given; oxygen samples are made first, in percent, then heart-rate samples in
// count/min, and all go to the health store in one add.
StepAction readHealthSamples(Fields& fields, Stage&) {
    auto oxygen = fields.samples("oxygenSaturation");
    auto heartRate = fields.samples("heartRate");
    if (!oxygen && !heartRate && !fields.error())
        fields.fail("oxygenSaturation", "give samples under \"oxygenSaturation\" or \"heartRate\"");
    return [oxygen, heartRate] {
        healthkit::HKSamples samples;
        auto add = [&](const std::optional<std::vector<SampleField>>& given, const char* type,
                       const healthkit::HKUnit& unit) {
            // An absent list reads as empty, so a step with only one kind adds only that kind.
            for (const auto& sample : given.value_or(std::vector<SampleField>{}))
                samples.push_back(std::make_shared<healthkit::HKQuantitySample>(
                    *healthkit::HKQuantityType::quantityTypeForIdentifier(type),
                    healthkit::HKQuantity(unit, sample.value), sample.uuid,
                    sample.date.value_or(foundation::Date::now()), healthkit::HKDevice{sample.device}));
        };
        add(oxygen, healthkit::HKQuantityTypeIdentifierOxygenSaturation, healthkit::HKUnit::percentUnit());
        add(heartRate, healthkit::HKQuantityTypeIdentifierHeartRate,
            *healthkit::HKUnit::unitFromString("count/min"));
        // One add for the whole step lets both kinds arrive together, as the "healthSamples" step
        // in the scenario hands them over.
        healthkit::HKHealthStore::add(samples);
    };
}

// The phone sending a dictionary one way or the other.
template <void (watchconnectivity::WCCompanion::*send)(Dictionary)>
StepAction readPhoneDictionary(Fields& fields, Stage& stage) {
    // The field is required, so a step without it records a problem and the action, which
    // dereferences data, never runs.
    auto data = fields.dictionary("data", true);
    return [&stage, data] { (stage.session().companion().*send)(*data); };
}

// With neither reply nor error the action removes any handler an earlier step set before sending
// the request.
StepAction readForceLoadRequest(Fields& fields, Stage& stage) {
    auto reply = fields.dictionary("reply", false);
    auto error = fields.text("error");
    if (reply && error)
        fields.fail("error", "give \"reply\" or \"error\", not both");
    return [&stage, reply, error] {
        auto& companion = stage.session().companion();
        if (reply || error) {
            // The handler ignores the message and gives the same answer each time it is asked;
            // exactly one of reply and error is set.
            companion.setMessageHandler([reply, error](const Dictionary&) {
                return watchconnectivity::WCCompanion::Answer{
                    reply, error ? std::optional(watchconnectivity::WCError{*error}) : std::nullopt};
            });
        } else {
            companion.setMessageHandler(nullptr);
        }
        stage.store->watchConnectivityService().requestForceLoadData();
    };
}

// A reading entered on the watch: the value, an optional id and date.
template <class Record> StepAction readManualReading(Fields& fields, Stage& stage) {
    // The value is a required whole number from 0 to 65535, so it is present whenever the action
    // runs.
    auto value = fields.reading("value");
    auto id = fields.text("id");
    auto date = fields.date("date");
    return [&stage, value, id, date] {
        // A missing id becomes a fresh UUID text and a missing date the clock's time, both taken
        // at play time, so two steps without an id get different ids.
        const std::string recordId = id.value_or(foundation::UUID().uuidString());
        const foundation::Date when = date.value_or(foundation::Date::now());
        // The record kind is chosen at compile time; an oxygen reading entered by hand carries
        // noCalculatedValue.
        if constexpr (std::is_same_v<Record, watch::OxygenSaturation>)
            stage.store->addOxygenSaturation(
                {recordId, when, *value, watch::OxygenSaturation::noCalculatedValue});
        else
            stage.store->addHeartRate({recordId, when, *value});
    };
}

// Both ids may be given in one step; they travel together in one user-info dictionary sent from
// the phone's side.
StepAction readRemove(Fields& fields, Stage& stage) {
    auto oxygen = fields.text("oxygenSaturation");
    auto heartRate = fields.text("heartRate");
    if (!oxygen && !heartRate && !fields.error())
        fields.fail("oxygenSaturation", "give the id under \"oxygenSaturation\" or \"heartRate\"");
    return [&stage, oxygen, heartRate] {
        Dictionary removal;
        if (oxygen)
            removal[watch::WatchConnectivityService::Keys::removeOxygenKey] = Value(*oxygen);
        if (heartRate)
            removal[watch::WatchConnectivityService::Keys::removeHeartRateKey] = Value(*heartRate);
        stage.session().companion().transferUserInfo(std::move(removal));
    };
}

// The third member is startsExtension: false kinds such as clock, session and model can prepare
// the stage before the extension runs, and true kinds launch it first.
const StepKind kinds[] = {
    {"clock", readClock, false},
    {"session", readSession, false},
    {"complications", readComplications, false},
    {"complicationRequest", readComplicationRequest, false},
    {"launch", readLaunch, true},
    {"screens", readScreens, true},
    {"healthSamples", readHealthSamples, true},
    {"userInfo", readPhoneDictionary<&watchconnectivity::WCCompanion::transferUserInfo>, true},
    {"applicationContext", readPhoneDictionary<&watchconnectivity::WCCompanion::updateApplicationContext>,
     true},
    {"forceLoadRequest", readForceLoadRequest, true},
    {"manualOxygenSaturation", readManualReading<watch::OxygenSaturation>, true},
    {"manualHeartRate", readManualReading<watch::HeartRate>, true},
    {"remove", readRemove, true},
    {"model", readModel, false},
    {"keychain", readKeychain, false},
    {"locale", readLocale, false},
    {"application", readApplication, true},
    {"tap", readTap, true},
    {"picker", readPicker, true},
    {"swipe", readSwipe, true},
    {"back", readBack, true},
    {"open", readOpen, true},
    {"complicationLaunch", readComplicationLaunch, true},
    {"watchFaceAnswer", readWatchFaceAnswer, true},
};

} // namespace

// A linear search by name over the table; an unknown name gives nullptr.
const StepKind* stepKind(std::string_view name) {
    auto found = std::ranges::find(kinds, name, &StepKind::name);
    return found == std::end(kinds) ? nullptr : &*found;
}

} // namespace watchhost
