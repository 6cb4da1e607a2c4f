#include "Report.h"

#include "ComplicationSteps.h"

#include "watch/core/WatchValueStore.h"

#include "analyticsclient/ClientRecord.h"
#include "clockkit/CLKWatchFaceLibrary.h"
#include "foundation/Description.h"
#include "foundation/Escaping.h"
#include "foundation/UUID.h"
#include "foundation/UserDefaults.h"
#include "healthkit/HKHealthStore.h"
#include "usernotifications/UNUserNotificationCenter.h"
#include "watchkit/WKExtension.h"
#include "watchkit/WKInterfaceNavigation.h"
#include "watchkit/WKInterfaceObject.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace watchhost {

using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;

std::string dateText(foundation::Date date) {
    return foundation::description(Value(date));
}

std::string Stage::withNewUuidsNamed(const std::string& text) {
    static const std::regex uuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    std::string result;
    auto last = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), uuid), end; match != end; ++match) {
        result.append(last, text.cbegin() + match->position());
        const std::string found = match->str();
        if (scenarioUuids.contains(found)) {
            result += found;
        } else {
            auto [name, added] = newUuidNames.try_emplace(found, "");
            if (added)
                name->second = "<new UUID " + std::to_string(newUuidNames.size()) + ">";
            result += name->second;
        }
        last = text.cbegin() + match->position() + match->length();
    }
    result.append(last, text.cend());
    return result;
}

namespace {

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string paddedRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string seconds(double interval) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", interval);
    return text;
}

// The columns between a record's date and its id.
std::string valueColumns(const watch::OxygenSaturation& record) {
    return padded(std::to_string(record.value), 3) + " %  " +
           paddedRight(foundation::escapedText(record.calculatedValue), 7) + "  ";
}

std::string valueColumns(const watch::HeartRate& record) {
    return padded(std::to_string(record.value), 3) + " bpm  ";
}

template <class Record>
void printList(Stage& stage, const std::string& heading, const std::optional<std::vector<Record>>& list) {
    std::ostream& out = stage.out;
    if (!list) {
        out << heading << ": none\n";
        return;
    }
    const std::size_t count = list->size();
    out << heading << ": " << count << (count == 1 ? " record" : " records")
        << (count > 1 ? ", newest first" : "") << "\n";
    for (const auto& record : *list)
        out << "  " << dateText(record.date) << "  " << valueColumns(record)
            << stage.withNewUuidsNamed(foundation::escapedText(record.id)) << "\n";
}

// The stored lists, printed as lists rather than as coded data.
struct StoredList {
    const char* key;
    void (*print)(Stage& stage, const std::string& heading);
};

const StoredList storedLists[] = {
    {watch::keys::watchOxygenSaturationsData,
     [](Stage& stage, const std::string& heading) {
         printList(stage, heading, watch::loadWatchOxygenSaturations());
     }},
    {watch::keys::watchHeartRateData,
     [](Stage& stage, const std::string& heading) {
         printList(stage, heading, watch::loadWatchHeartRates());
     }},
};

const StoredList* storedList(const std::string& key) {
    for (const auto& list : storedLists)
        if (key == list.key)
            return &list;
    return nullptr;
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
    std::string text = foundation::UUID::fromString(request.identifier)
                           ? "<new UUID>"
                           : foundation::quotedText(request.identifier);
    if (request.trigger)
        text += request.trigger->repeats ? " every " + seconds(request.trigger->timeInterval)
                                         : " once after " + seconds(request.trigger->timeInterval);
    text += ": title " + foundation::quotedText(request.content.title) + ", subtitle " +
            foundation::quotedText(request.content.subtitle) + ", body " +
            foundation::quotedText(request.content.body) + ", " +
            (request.content.sound ? "sound " + request.content.sound->name : std::string("no sound"));
    return text;
}

// A screen's heading without the note that it is not active.
std::string_view withoutActivity(std::string_view heading) {
    constexpr std::string_view notActive = ", not active";
    if (heading.ends_with(notActive))
        heading.remove_suffix(notActive.size());
    return heading;
}

} // namespace

Report::Report(Stage& stage)
    : stage_(stage)
    , settings_(UserDefaults::standard().dictionaryRepresentation()) {}

void Report::afterStep() {
    std::ostream& out = stage_.out;
    EventLog& log = stage_.log;
    for (const auto& line : log.take(&EventLog::console))
        out << "console: " << line << "\n";

    const Dictionary now = UserDefaults::standard().dictionaryRepresentation();
    std::set<std::string> keys;
    for (const auto& [key, value] : settings_)
        keys.insert(key);
    for (const auto& [key, value] : now)
        keys.insert(key);
    std::optional<std::string> lastMeasured;
    for (const auto& key : keys) {
        auto before = settings_.find(key);
        auto after = now.find(key);
        if (before != settings_.end() && after != now.end() && before->second == after->second)
            continue;
        if (key == watch::keys::lastMeasuredOxygenDate) {
            lastMeasured = after == now.end() ? "none" : foundation::description(after->second);
            continue;
        }
        if (after == now.end())
            out << "removed " << key << "\n";
        else if (const StoredList* list = storedList(key))
            list->print(stage_, "stored " + key);
        else
            out << "stored " << key << " = " << foundation::description(after->second) << "\n";
    }
    if (lastMeasured)
        out << "last measured: " << *lastMeasured << "\n";
    settings_ = now;

    for (const auto& sent : stage_.session().companion().takeReceived())
        out << "sent to phone ("
            << (sent.kind == watchconnectivity::WCCompanion::Kind::userInfo ? "user info" : "message")
            << "): " << stage_.withNewUuidsNamed(foundation::description(sent.dictionary)) << "\n";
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
    interface();
    printComplicationReloads(out);
}

void Report::interface() {
    if (!stage_.store)
        return;
    std::ostream& out = stage_.out;
    const auto state = watchkit::WKExtension::shared().applicationState();
    if (state != shownState_) {
        out << "application state: " << watchkit::description(state) << "\n";
        shownState_ = state;
    }
    auto& navigation = watchkit::WKInterfaceNavigation::shared();
    for (const auto& line : navigation.takeRecord())
        out << "interface: " << line << "\n";
    for (const auto& line : clockkit::CLKWatchFaceLibrary::takeRecord())
        out << "watch-face library: " << line << "\n";
    // What the screen in front shows is compared whole; the record of element changes only
    // needs emptying.
    watchkit::WKInterfaceObject::takeRecord();
    auto shown = navigation.describeFront();
    if (shown != shownScreen_) {
        // The same screen showing the same, only made active or not: its heading says so, and
        // its unchanged elements are not printed again.
        const bool onlyActivity =
            !shownScreen_.empty() && !shown.empty() &&
            withoutActivity(shown.front()) == withoutActivity(shownScreen_.front()) &&
            std::equal(shown.begin() + 1, shown.end(), shownScreen_.begin() + 1, shownScreen_.end());
        for (std::size_t line = 0; line < (onlyActivity ? 1 : shown.size()); ++line)
            out << shown[line] << "\n";
        shownScreen_ = std::move(shown);
    }
    for (const auto& line : analyticsclient::takeClientRecord())
        out << "analytics: " << line << "\n";
}

void Report::atEnd() {
    std::ostream& out = stage_.out;
    out << "== end ==\n";
    for (const auto& list : storedLists)
        list.print(stage_, list.key);
    auto date = watch::loadLastMeasuredOxygenDate();
    out << watch::keys::lastMeasuredOxygenDate << ": " << (date ? dateText(*date) : "none") << "\n";
    out << "settings:\n";
    for (const auto& [key, value] : UserDefaults::standard().dictionaryRepresentation()) {
        if (key == watch::keys::lastMeasuredOxygenDate || storedList(key))
            continue;
        out << "  " << key << " = " << foundation::description(value) << "\n";
    }
}

} // namespace watchhost
