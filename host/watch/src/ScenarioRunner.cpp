#include "ScenarioRunner.h"

#include "ScenarioValue.h"

#include "watch/app/NewTrackInterfaceController.h"
#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKComplicationServer.h"
#include "dispatch/Dispatch.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/Description.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UUID.h"
#include "foundation/UserDefaults.h"
#include "healthkit/HKHealthStore.h"
#include "usernotifications/UNUserNotificationCenter.h"
#include "watchconnectivity/WCSession.h"
#include "watchkit/WKInterfaceObject.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>

namespace watchhost {

using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;
using nlohmann::json;
using watchconnectivity::WCSession;
using watchconnectivity::WCSessionActivationState;

namespace {

// Where what happens during a step is collected until the step's report. Lines arrive from the
// session's queue, the main queue and global queues.
class EventLog {
public:
    void add(std::vector<std::string> EventLog::*list, std::string line) {
        std::lock_guard lock(mutex_);
        (this->*list).push_back(std::move(line));
    }
    std::vector<std::string> take(std::vector<std::string> EventLog::*list) {
        std::lock_guard lock(mutex_);
        return std::exchange(this->*list, {});
    }

    std::vector<std::string> console;
    std::vector<std::string> notifications;
    std::vector<std::string> screenCalls;

private:
    std::mutex mutex_;
};

// Stands in for the screen that shows a list; it only reports what it is told.
class Screen final : public watch::OxygenSaturationDataSource, public watch::HeartRateDataSource {
public:
    Screen(EventLog& log, std::string name)
        : log_(log)
        , name_(std::move(name)) {}
    void remove(std::size_t at) override { say("remove(at: " + std::to_string(at) + ")"); }
    void insertNewest() override { say("insertNewest()"); }
    void reload() override { say("reload()"); }

private:
    void say(const std::string& call) {
        log_.add(&EventLog::screenCalls, "screen " + name_ + ": " + call +
                                             (dispatch::isMainThread() ? "" : " (off the main thread)"));
    }
    EventLog& log_;
    std::string name_;
};

std::string dateText(foundation::Date date) {
    return foundation::description(Value(date));
}

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string paddedRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string recordCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records") +
           (count > 1 ? ", newest first" : "");
}

void printOxygenList(std::ostream& out, const std::string& heading) {
    auto list = watch::loadWatchOxygenSaturations();
    if (!list) {
        out << heading << ": none\n";
        return;
    }
    out << heading << ": " << recordCount(list->size()) << "\n";
    for (const auto& record : *list)
        out << "  " << dateText(record.date) << "  " << padded(std::to_string(record.value), 3) << " %  "
            << paddedRight(record.calculatedValue, 7) << "  " << record.id << "\n";
}

void printHeartRateList(std::ostream& out, const std::string& heading) {
    auto list = watch::loadWatchHeartRates();
    if (!list) {
        out << heading << ": none\n";
        return;
    }
    out << heading << ": " << recordCount(list->size()) << "\n";
    for (const auto& record : *list)
        out << "  " << dateText(record.date) << "  " << padded(std::to_string(record.value), 3) << " bpm  "
            << record.id << "\n";
}

std::string quotedText(const std::string& text) {
    return "\"" + text + "\"";
}

std::string seconds(double interval) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", interval);
    return text;
}

std::string authorizationOptionsText(std::uint32_t options) {
    std::string names;
    auto add = [&](std::uint32_t bit, const char* name) {
        if (options & bit)
            names += (names.empty() ? "" : ", ") + std::string(name);
    };
    add(usernotifications::UNAuthorizationOptionAlert, "alert");
    add(usernotifications::UNAuthorizationOptionSound, "sound");
    add(usernotifications::UNAuthorizationOptionBadge, "badge");
    return std::to_string(options) + " (" + (names.empty() ? "none" : names) + ")";
}

// A request as the notification centre was given it. A UUID identifier is new on every run,
// so it is named rather than printed.
std::string notificationRequestText(const usernotifications::UNNotificationRequest& request) {
    std::string text =
        foundation::UUID::fromString(request.identifier) ? "<new UUID>" : quotedText(request.identifier);
    if (request.trigger)
        text += request.trigger->repeats ? " every " + seconds(request.trigger->timeInterval)
                                         : " once after " + seconds(request.trigger->timeInterval);
    text += ": title " + quotedText(request.content.title) + ", subtitle " +
            quotedText(request.content.subtitle) + ", body " + quotedText(request.content.body) + ", " +
            (request.content.sound ? "sound " + request.content.sound->name : std::string("no sound"));
    return text;
}

// A malformed step: which field, and what is wrong with it.
struct StepError {
    std::string field;
    std::string problem;
};

// Reads the fields of one step, remembering the first problem and which fields were known.
class Fields {
public:
    explicit Fields(const json& step)
        : step_(step) {}

    const json* find(const char* name) {
        known_.insert(name);
        auto found = step_.find(name);
        return found == step_.end() ? nullptr : &*found;
    }
    std::optional<bool> boolean(const char* name) {
        const json* field = find(name);
        if (!field)
            return std::nullopt;
        if (!field->is_boolean())
            return fail(name, "expected true or false"), std::nullopt;
        return field->get<bool>();
    }
    std::optional<std::string> text(const char* name, bool required = false) {
        const json* field = find(name);
        if (!field) {
            if (required)
                fail(name, "missing");
            return std::nullopt;
        }
        if (!field->is_string())
            return fail(name, "expected a text"), std::nullopt;
        return field->get<std::string>();
    }
    std::optional<double> number(const char* name) {
        const json* field = find(name);
        if (!field)
            return std::nullopt;
        if (!field->is_number())
            return fail(name, "expected a number"), std::nullopt;
        return field->get<double>();
    }
    std::optional<Dictionary> dictionary(const char* name, bool required) {
        const json* field = find(name);
        if (!field) {
            if (required)
                fail(name, "missing");
            return std::nullopt;
        }
        if (!field->is_object())
            return fail(name, "expected an object"), std::nullopt;
        std::string problem;
        auto value = valueFromJson(*field, problem);
        if (!value)
            return fail(name, problem), std::nullopt;
        // A lone "$date" or "$data" object is a date or data, not a dictionary.
        if (!value->dictionary())
            return fail(name, "expected an object, not a date or data value"), std::nullopt;
        return *value->dictionary();
    }
    std::optional<foundation::Date> date(const char* name) {
        auto given = text(name);
        if (!given)
            return std::nullopt;
        auto date = foundation::dateFromISO8601(*given);
        if (!date)
            fail(name, "expected a date of the form 2026-12-16T09:30:00Z");
        return date;
    }
    std::optional<std::uint16_t> reading(const char* name) {
        const json* field = find(name);
        if (!field)
            return fail(name, "missing"), std::nullopt;
        std::optional<std::uint16_t> number;
        if (field->is_number_unsigned())
            number = Value(field->get<std::uint64_t>()).exactInteger<std::uint16_t>();
        else if (field->is_number_integer())
            number = Value(field->get<std::int64_t>()).exactInteger<std::uint16_t>();
        if (!number)
            fail(name, "expected a whole number from 0 to 65535");
        return number;
    }

    // A list of health-store samples: objects with "value" (a number), optional "id" (a UUID
    // text), "date" (a date text) and "device" (a text; "local" is this watch).
    struct Sample {
        double value;
        foundation::UUID uuid;
        std::optional<foundation::Date> date;
        std::string device;
    };
    std::optional<std::vector<Sample>> samples(const char* name) {
        const json* field = find(name);
        if (!field)
            return std::nullopt;
        if (!field->is_array())
            return fail(name, "expected a list of samples"), std::nullopt;
        std::vector<Sample> result;
        for (const auto& item : *field) {
            const std::string where = std::string(name) + "[" + std::to_string(result.size()) + "]";
            if (!item.is_object())
                return fail(where, "expected an object"), std::nullopt;
            Fields sample(item);
            sample.known_.erase("step");
            const json* value = sample.find("value");
            if (!value || !value->is_number() || !std::isfinite(value->get<double>()))
                return fail(where + ".value", "expected a number"), std::nullopt;
            Sample parsed{value->get<double>(), foundation::UUID(), std::nullopt,
                          healthkit::HKDevice::localDevice().name};
            if (auto id = sample.text("id")) {
                auto uuid = foundation::UUID::fromString(*id);
                if (!uuid)
                    return fail(where + ".id", "expected a UUID text"), std::nullopt;
                parsed.uuid = *uuid;
            }
            parsed.date = sample.date("date");
            if (auto device = sample.text("device"))
                parsed.device = *device;
            if (auto error = sample.error())
                return fail(where + "." + error->field, error->problem), std::nullopt;
            result.push_back(parsed);
        }
        return result;
    }

    void fail(const std::string& field, const std::string& problem) {
        if (!error_)
            error_ = StepError{field, problem};
    }
    // The first problem, including a field that no reader asked for.
    std::optional<StepError> error() {
        if (!error_)
            for (const auto& [key, value] : step_.items())
                if (!known_.contains(key))
                    return StepError{key, "unknown field"};
        return error_;
    }

private:
    const json& step_;
    std::set<std::string> known_{"step"};
    std::optional<StepError> error_;
};

std::optional<WCSessionActivationState> activationState(const std::string& name) {
    if (name == "notActivated")
        return WCSessionActivationState::notActivated;
    if (name == "inactive")
        return WCSessionActivationState::inactive;
    if (name == "activated")
        return WCSessionActivationState::activated;
    return std::nullopt;
}

constexpr const char* listKeys[] = {watch::keys::watchOxygenSaturationsData, watch::keys::watchHeartRateData};

} // namespace

struct ScenarioRunner::State {
    explicit State(std::ostream& stream)
        : out(stream) {}

    std::ostream& out;
    EventLog log;
    watch::StorageService* store = nullptr;
    std::shared_ptr<Screen> oxygenScreen = std::make_shared<Screen>(log, "oxygenSaturation");
    std::shared_ptr<Screen> heartRateScreen = std::make_shared<Screen>(log, "heartRate");
    std::shared_ptr<watch::NewTrackInterfaceController> mainScreen;
    bool showMainScreen = false;
    foundation::NotificationCenter::ObserverId observer = 0;
    Dictionary snapshot = UserDefaults::standard().dictionaryRepresentation();

    WCSession& session() { return WCSession::defaultSession(); }

    void launch() {
        out << "== launch ==\n";
        store = &watch::StorageService::shared();
        store->setOxygenSaturationDataSource(oxygenScreen);
        store->setHeartRateDataSource(heartRateScreen);
        dispatch::drain();
        report();
    }

    // Everything that happened since the last report, by kind, in the order it happened.
    void report() {
        for (const auto& line : log.take(&EventLog::console))
            out << "console: " << line << "\n";

        const Dictionary now = UserDefaults::standard().dictionaryRepresentation();
        std::set<std::string> keys;
        for (const auto& [key, value] : snapshot)
            keys.insert(key);
        for (const auto& [key, value] : now)
            keys.insert(key);
        std::optional<std::string> lastMeasured;
        for (const auto& key : keys) {
            auto before = snapshot.find(key);
            auto after = now.find(key);
            if (before != snapshot.end() && after != now.end() && before->second == after->second)
                continue;
            if (key == watch::keys::lastMeasuredOxygenDate) {
                lastMeasured = after == now.end() ? "none" : foundation::description(after->second);
                continue;
            }
            if (after == now.end()) {
                out << "removed " << key << "\n";
            } else if (key == watch::keys::watchOxygenSaturationsData) {
                printOxygenList(out, "stored " + key);
            } else if (key == watch::keys::watchHeartRateData) {
                printHeartRateList(out, "stored " + key);
            } else {
                out << "stored " << key << " = " << foundation::description(after->second) << "\n";
            }
        }
        if (lastMeasured)
            out << "last measured: " << *lastMeasured << "\n";
        snapshot = now;

        for (const auto& sent : session().companion().takeReceived())
            out << "sent to phone ("
                << (sent.kind == watchconnectivity::WCCompanion::Kind::userInfo ? "user info" : "message")
                << "): " << foundation::description(sent.dictionary) << "\n";
        for (const auto& line : log.take(&EventLog::notifications))
            out << "notification: " << line << "\n";
        for (const auto& line : healthkit::HKHealthStore::takeRecord())
            out << "health store: " << line << "\n";
        for (const auto& event :
             usernotifications::UNUserNotificationCenter::currentNotificationCenter().takeRecord()) {
            if (event.request)
                out << "local notification requested: " << notificationRequestText(*event.request) << "\n";
            else
                out << "local notification authorization asked: " << authorizationOptionsText(event.options)
                    << "\n";
        }
        for (const auto& line : log.take(&EventLog::screenCalls))
            out << line << "\n";
        // What the main screen shows, whenever it changed.
        if (!watchkit::WKInterfaceObject::takeRecord().empty() || std::exchange(showMainScreen, false))
            printMainScreen();
        for (const auto& complication : clockkit::CLKComplicationServer::shared().takeReloadedTimelines())
            out << "complication reload: " << complication.identifier << "\n";
    }

    void printMainScreen() {
        if (!mainScreen)
            return;
        out << "main screen (" << (mainScreen->isActive() ? "active" : "inactive") << "):\n";
        for (const auto& object : mainScreen->interfaceObjects()) {
            out << "  " << paddedRight(object->name(), 18);
            if (auto label = std::dynamic_pointer_cast<watchkit::WKInterfaceLabel>(object))
                out << quotedText(label->text()) << (label->isHidden() ? " (hidden)" : "");
            else
                out << (object->isHidden() ? "hidden" : "shown");
            out << "\n";
        }
    }

    void finish() {
        out << "== end ==\n";
        printOxygenList(out, watch::keys::watchOxygenSaturationsData);
        printHeartRateList(out, watch::keys::watchHeartRateData);
        auto date = watch::loadLastMeasuredOxygenDate();
        out << watch::keys::lastMeasuredOxygenDate << ": " << (date ? dateText(*date) : "none") << "\n";
        out << "settings:\n";
        for (const auto& [key, value] : UserDefaults::standard().dictionaryRepresentation()) {
            if (key == watch::keys::lastMeasuredOxygenDate || key == listKeys[0] || key == listKeys[1])
                continue;
            out << "  " << key << " = " << foundation::description(value) << "\n";
        }
    }
};

ScenarioRunner::ScenarioRunner(std::ostream& out)
    : state_(std::make_unique<State>(out)) {
    foundation::setConsoleSink(
        [this](const std::string& line) { state_->log.add(&EventLog::console, line); });
    state_->observer = foundation::NotificationCenter::defaultCenter().addObserver(
        watch::WatchConnectivityService::shouldShowWatchNewTrackNotification,
        [this](const foundation::Notification& notification) {
            state_->log.add(&EventLog::notifications,
                            notification.name + (dispatch::isMainThread() ? "" : " (off the main thread)"));
        });
}

ScenarioRunner::~ScenarioRunner() {
    dispatch::drain();
    foundation::NotificationCenter::defaultCenter().removeObserver(state_->observer);
    foundation::setConsoleSink({});
}

void ScenarioRunner::finish() {
    dispatch::drain();
    state_->finish();
}

std::optional<std::string> ScenarioRunner::apply(const json& step, std::size_t number) {
    const std::string where = "step " + std::to_string(number);
    if (!step.is_object())
        return where + ": expected an object with a \"step\" field";
    auto kindField = step.find("step");
    if (kindField == step.end())
        return where + ": field \"step\": missing";
    if (!kindField->is_string())
        return where + ": field \"step\": expected a text";
    const std::string kind = kindField->get<std::string>();

    State& s = *state_;
    Fields fields(step);
    std::function<void()> action;
    bool needsExtension = true;

    if (kind == "clock") {
        needsExtension = false;
        auto date = fields.date("date");
        auto advance = fields.number("advance");
        if (!date && !advance && !fields.error())
            fields.fail("date", "give \"date\" or \"advance\"");
        action = [&s, date, advance] {
            if (date)
                foundation::Clock::set(*date);
            if (advance) {
                if (!foundation::Clock::isPinned())
                    foundation::Clock::set(foundation::Date::now());
                foundation::Clock::advance(*advance);
            }
            s.out << "clock: " << dateText(foundation::Date::now()) << "\n";
        };
    } else if (kind == "session") {
        needsExtension = false;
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
        if (activationError && s.store)
            fields.fail("activationError", "only before the extension is launched");
        action = [&s, supported, installed, reachable, activation, activationError] {
            auto& companion = s.session().companion();
            if (supported)
                WCSession::setSupported(*supported);
            if (installed)
                companion.setAppInstalled(*installed);
            if (reachable)
                companion.setReachable(*reachable);
            if (!s.store) {
                // Before launch these decide how the activation at launch ends.
                if (activation || activationError)
                    companion.setActivationOutcome(
                        activation.value_or(WCSessionActivationState::activated),
                        activationError ? std::optional(watchconnectivity::WCError{*activationError})
                                        : std::nullopt);
            } else if (activation) {
                s.session().setActivationState(*activation);
            }
            auto flag = [](bool on) { return on ? "yes" : "no"; };
            s.out << "session: supported " << flag(WCSession::isSupported()) << ", companion app installed "
                  << flag(companion.isAppInstalled()) << ", reachable " << flag(companion.isReachable())
                  << ", activation state " << static_cast<int>(s.session().activationState()) << "\n";
        };
    } else if (kind == "complications") {
        needsExtension = false;
        const json* active = fields.find("active");
        std::optional<std::vector<clockkit::CLKComplication>> complications;
        if (!active) {
            fields.fail("active", "missing");
        } else if (!active->is_null()) {
            if (!active->is_array())
                fields.fail("active", "expected a list of texts or null");
            else {
                complications.emplace();
                for (const auto& identifier : *active) {
                    if (!identifier.is_string()) {
                        fields.fail("active", "expected a list of texts or null");
                        break;
                    }
                    complications->push_back({identifier.get<std::string>()});
                }
            }
        }
        action = [&s, complications] {
            clockkit::CLKComplicationServer::shared().setActiveComplications(complications);
            s.out << "active complications:";
            for (const auto& complication : complications.value_or(std::vector<clockkit::CLKComplication>{}))
                s.out << " " << complication.identifier;
            s.out << (complications ? "\n" : " none\n");
        };
    } else if (kind == "launch") {
        if (s.store)
            fields.fail("step", "the extension is already running");
        action = [] {};
    } else if (kind == "screens") {
        auto oxygen = fields.boolean("oxygenSaturation");
        auto heartRate = fields.boolean("heartRate");
        action = [&s, oxygen, heartRate] {
            if (oxygen)
                s.store->setOxygenSaturationDataSource(
                    *oxygen ? std::weak_ptr<watch::OxygenSaturationDataSource>(s.oxygenScreen)
                            : std::weak_ptr<watch::OxygenSaturationDataSource>());
            if (heartRate)
                s.store->setHeartRateDataSource(
                    *heartRate ? std::weak_ptr<watch::HeartRateDataSource>(s.heartRateScreen)
                               : std::weak_ptr<watch::HeartRateDataSource>());
        };
    } else if (kind == "mainScreen") {
        auto active = fields.boolean("active");
        if (!active && !fields.error())
            fields.fail("active", "missing");
        if (active && s.mainScreen && s.mainScreen->isActive() == *active)
            fields.fail("active",
                        *active ? "the main screen is already active" : "the main screen is not active");
        if (active && !*active && !s.mainScreen)
            fields.fail("active", "the main screen is not active");
        action = [&s, active] {
            if (!s.mainScreen)
                s.mainScreen = watch::NewTrackInterfaceController::instantiate();
            if (*active)
                s.mainScreen->activate();
            else
                s.mainScreen->deactivate();
            s.showMainScreen = true;
        };
    } else if (kind == "healthSamples") {
        auto oxygen = fields.samples("oxygenSaturation");
        auto heartRate = fields.samples("heartRate");
        if (!oxygen && !heartRate && !fields.error())
            fields.fail("oxygenSaturation", "give samples under \"oxygenSaturation\" or \"heartRate\"");
        action = [oxygen, heartRate] {
            healthkit::HKSamples samples;
            auto add = [&](const Fields::Sample& sample, const char* type, healthkit::HKUnit unit) {
                samples.push_back(std::make_shared<healthkit::HKQuantitySample>(
                    *healthkit::HKQuantityType::quantityTypeForIdentifier(type),
                    healthkit::HKQuantity(unit, sample.value), sample.uuid,
                    sample.date.value_or(foundation::Date::now()), healthkit::HKDevice{sample.device}));
            };
            for (const auto& sample : oxygen.value_or(std::vector<Fields::Sample>{}))
                add(sample, healthkit::HKQuantityTypeIdentifierOxygenSaturation,
                    healthkit::HKUnit::percentUnit());
            for (const auto& sample : heartRate.value_or(std::vector<Fields::Sample>{}))
                add(sample, healthkit::HKQuantityTypeIdentifierHeartRate,
                    *healthkit::HKUnit::unitFromString("count/min"));
            healthkit::HKHealthStore::add(samples);
        };
    } else if (kind == "userInfo" || kind == "applicationContext") {
        auto data = fields.dictionary("data", true);
        action = [&s, data, kind] {
            if (kind == "userInfo")
                s.session().companion().transferUserInfo(*data);
            else
                s.session().companion().updateApplicationContext(*data);
        };
    } else if (kind == "forceLoadRequest") {
        auto reply = fields.dictionary("reply", false);
        auto error = fields.text("error");
        if (reply && error)
            fields.fail("error", "give \"reply\" or \"error\", not both");
        action = [&s, reply, error] {
            auto& companion = s.session().companion();
            if (reply || error) {
                companion.setMessageHandler([reply, error](const Dictionary&) {
                    return watchconnectivity::WCCompanion::Answer{
                        reply, error ? std::optional(watchconnectivity::WCError{*error}) : std::nullopt};
                });
            } else {
                companion.setMessageHandler(nullptr);
            }
            s.store->watchConnectivityService().requestForceLoadData();
        };
    } else if (kind == "manualOxygenSaturation" || kind == "manualHeartRate") {
        auto value = fields.reading("value");
        auto id = fields.text("id");
        auto date = fields.date("date");
        action = [&s, kind, value, id, date] {
            const std::string recordId = id.value_or(foundation::UUID().uuidString());
            const foundation::Date when = date.value_or(foundation::Date::now());
            if (kind == "manualOxygenSaturation")
                s.store->addOxygenSaturation(
                    {recordId, when, *value, watch::OxygenSaturation::noCalculatedValue});
            else
                s.store->addHeartRate({recordId, when, *value});
        };
    } else if (kind == "remove") {
        auto oxygen = fields.text("oxygenSaturation");
        auto heartRate = fields.text("heartRate");
        if (!oxygen && !heartRate && !fields.error())
            fields.fail("oxygenSaturation", "give the id under \"oxygenSaturation\" or \"heartRate\"");
        action = [&s, oxygen, heartRate] {
            Dictionary removal;
            if (oxygen)
                removal[watch::WatchConnectivityService::Keys::removeOxygenKey] = Value(*oxygen);
            if (heartRate)
                removal[watch::WatchConnectivityService::Keys::removeHeartRateKey] = Value(*heartRate);
            s.session().companion().transferUserInfo(std::move(removal));
        };
    } else {
        return where + ": field \"step\": unknown kind \"" + kind + "\"";
    }

    if (auto error = fields.error())
        return where + " (" + kind + "): field \"" + error->field + "\": " + error->problem;

    if ((needsExtension || kind == "launch") && !s.store)
        s.launch();
    if (kind == "launch")
        return std::nullopt;
    s.out << "== " << where << ": " << kind << " ==\n";
    action();
    dispatch::drain();
    s.report();
    return std::nullopt;
}

} // namespace watchhost
