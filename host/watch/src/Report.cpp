/*
 * Builds the run's report. Stage::withNewUuidsNamed gives UUIDs the scenario did not supply stable
 * placeholder names. Report compares user defaults in memory and in the standard domain's file
 * against snapshots taken at the previous report: settings_ holds the in-memory dictionary and
 * stored_ holds the file's. afterStep prints one step's effects in a fixed order: console lines,
 * stored changes, messages to the phone, notifications, health store, local notifications, screen
 * calls, interface and complication reloads. Each record it prints is taken, so no line appears
 * twice. atEnd reads only the file.
 */
#include "Report.h"

#include "ComplicationSteps.h"

#include "watch/core/RecordCoding.h"
#include "watch/core/WatchValueStore.h"

#include "analyticsclient/ClientRecord.h"
#include "clockkit/CLKWatchFaceLibrary.h"
#include "foundation/Description.h"
#include "foundation/Escaping.h"
#include "foundation/Files.h"
#include "foundation/PropertyList.h"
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

// Dates are printed the way a date value is described, so they match dates inside described
// values.
std::string dateText(foundation::Date date) {
    return foundation::description(Value(date));
}

// UUIDs that are not among scenarioUuids are numbered in first-seen order across the whole run,
// because newUuidNames lives in the Stage. For example, unknown A, then B, then A again print as
// "<new UUID 1>", "<new UUID 2>", "<new UUID 1>".
std::string Stage::withNewUuidsNamed(const std::string& text) {
    static const std::regex uuid(
        "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    std::string result;
    auto last = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), uuid), end; match != end; ++match) {
        result.append(last, text.cbegin() + match->position());
        const std::string found = match->str();
        if (scenarioUuids.contains(found)) {
            result += found;
        } else {
            // A new UUID's number is the map's size just after its insertion.
            auto [name, added] = newUuidNames.try_emplace(found, "");
            if (added)
                name->second = "<new UUID " + std::to_string(newUuidNames.size()) + ">";
            result += name->second;
        }
        // Resumes copying after the match, so the text between UUIDs is kept as it was.
        last = text.cbegin() + match->position() + match->length();
    }
    result.append(last, text.cend());
    return result;
}

namespace {

// Pads on the left and leaves text at or over width unchanged. For example, padded("96", 3) gives
// " 96".
std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string paddedRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// %g drops trailing zeros, so 60 prints "60 s" and 1.5 prints "1.5 s".
std::string seconds(double interval) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", interval);
    return text;
}

// The columns between a record's date and its id.
std::string valueColumns(const watch::OxygenSaturation& record) {
    // The value is right-aligned to three characters, so 96 becomes " 96 %  ". The escaped
    // calculated value is then left-aligned to seven.
    return padded(std::to_string(record.value), 3) + " %  " +
           paddedRight(foundation::escapedText(record.calculatedValue), 7) + "  ";
}

std::string valueColumns(const watch::HeartRate& record) {
    return padded(std::to_string(record.value), 3) + " bpm  ";
}

// How a list is ordered, said as it is: the store keeps lists newest first, but a file written
// by someone else may not be.
template <class Record> std::string orderText(const std::vector<Record>& records) {
    // No order line is printed for fewer than two records. Both tests pass only when every date is
    // equal. For example, dates 09:00 then 08:00 are newest first.
    if (records.size() < 2)
        return "";
    const auto newer = [](const Record& a, const Record& b) { return a.date > b.date; };
    const auto older = [](const Record& a, const Record& b) { return a.date < b.date; };
    const bool newestFirst = std::is_sorted(records.begin(), records.end(), newer);
    const bool oldestFirst = std::is_sorted(records.begin(), records.end(), older);
    if (newestFirst && oldestFirst)
        return ", all of one date";
    if (newestFirst)
        return ", newest first";
    if (oldestFirst)
        return ", oldest first";
    return ", not in date order";
}

// A stored list as the file holds it: "none" for no list, or one that does not decode.
template <class Record> void printList(Stage& stage, const std::string& heading, const Value* stored) {
    std::ostream& out = stage.out;
    // An absent key, a value that is not data, and data that does not decode all print "none".
    const auto list = stored && stored->data() ? watch::decodeRecords<Record>(*stored->data()) : std::nullopt;
    if (!list) {
        out << heading << ": none\n";
        return;
    }
    const std::size_t count = list->size();
    // The count line is followed by one line per record, in stored order, with new UUIDs in ids
    // renamed.
    out << heading << ": " << count << (count == 1 ? " record" : " records") << orderText(*list) << "\n";
    for (const auto& record : *list)
        out << "  " << dateText(record.date) << "  " << valueColumns(record)
            << stage.withNewUuidsNamed(foundation::escapedText(record.id)) << "\n";
}

// The stored lists, printed as lists rather than as coded data.
struct StoredList {
    const char* key;
    void (*print)(Stage& stage, const std::string& heading, const Value* stored);
};

// Only these two keys are printed as record lists. Every other key is described as a plain value.
const StoredList storedLists[] = {
    {watch::keys::watchOxygenSaturationsData, printList<watch::OxygenSaturation>},
    {watch::keys::watchHeartRateData, printList<watch::HeartRate>},
};

const StoredList* storedList(const std::string& key) {
    for (const auto& list : storedLists)
        if (key == list.key)
            return &list;
    return nullptr;
}

// A null pointer when the key is absent, otherwise a pointer into contents.
const Value* valueIn(const Dictionary& contents, const std::string& key) {
    const auto found = contents.find(key);
    return found == contents.end() ? nullptr : &found->second;
}

// What the standard domain's file holds now, or why it cannot be read.
struct StoredContents {
    Dictionary contents;
    std::optional<std::string> error;
};

// A missing file reads as empty with no error. A read failure gives the error's description.
// Content that does not decode, or decodes to something other than a dictionary, gives a message
// naming the path.
StoredContents readStoredContents() {
    const auto path = UserDefaults::standard().filePath();
    const auto file = foundation::readStoredFile(path, foundation::fileLimits::userDefaults);
    if (file.missing)
        return {};
    if (!file)
        return {{}, file.error->description()};
    auto decoded = foundation::decodePropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()));
    if (!decoded || !decoded.value->dictionary())
        return {{}, path.string() + ": not a property-list dictionary"};
    return {std::move(*decoded.value->dictionary()), std::nullopt};
}

// Whether the file holds the value as the program has it: compared as the file would hold it,
// since a date can come back from the file a hair apart.
bool holds(const Value* stored, const Value* inMemory) {
    // Two nulls match and one null differs. The in-memory value is wrapped in a dictionary under
    // "value", encoded and decoded back, and only then compared.
    if (!stored || !inMemory)
        return stored == inMemory;
    const auto written = foundation::decodePropertyList(
        foundation::encodePropertyList(Value(Dictionary{{"value", *inMemory}})));
    const Value* asStored =
        written && written.value->dictionary() ? valueIn(*written.value->dictionary(), "value") : nullptr;
    return asStored && *asStored == *stored;
}

// Two absent values count as the same, and one absent value differs.
bool sameValue(const Value* a, const Value* b) {
    return a && b ? *a == *b : a == b;
}

// Why the file could not take a change: the latest failure to write it.
std::string writeFailureText() {
    // Searches from the newest failure for one on this file's path. Without one, the message names
    // only the path.
    const auto path = UserDefaults::standard().filePath();
    const auto failures = UserDefaults::writeFailures();
    for (auto failure = failures.rbegin(); failure != failures.rend(); ++failure)
        if (failure->path == path)
            return "could not write " + failure->description();
    return "could not write " + path.string();
}

// Names only the alert, sound and badge bits. Options with none of them print "(none)" after the
// number.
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
    // A UUID identifier is printed as an unnumbered "<new UUID>", unlike the numbered names of
    // withNewUuidsNamed.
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
    // Only a trailing ", not active" is removed, and any other heading is returned whole.
    constexpr std::string_view notActive = ", not active";
    if (heading.ends_with(notActive))
        heading.remove_suffix(notActive.size());
    return heading;
}

} // namespace

// The baseline for the first report is the in-memory defaults and the file as it stands. An
// unreadable or missing file gives an empty baseline.
Report::Report(Stage& stage)
    : stage_(stage)
    , settings_(UserDefaults::standard().dictionaryRepresentation())
    , stored_(readStoredContents().contents) {}

// The changes of a step as the file holds them: what the file took is "stored", what the
// program changed but the file did not take is "not stored", with the reason.
void Report::storedChanges() {
    std::ostream& out = stage_.out;
    // A read error is printed only when it differs from the last one, so a file that stays
    // unreadable is reported once.
    const auto file = readStoredContents();
    if (file.error && file.error != unreadable_)
        out << "cannot read " << *file.error << "\n";
    unreadable_ = file.error;
    const Dictionary now = UserDefaults::standard().dictionaryRepresentation();
    // The keys of all four dictionaries are joined, so a key removed from either side is still
    // compared.
    std::set<std::string> keys;
    for (const Dictionary* contents :
         std::initializer_list<const Dictionary*>{&settings_, &now, &stored_, &file.contents})
        for (const auto& [key, value] : *contents)
            keys.insert(key);
    std::optional<std::string> lastMeasured;
    std::vector<std::string> notStored;
    for (const auto& key : keys) {
        const Value* before = valueIn(stored_, key);
        const Value* after = valueIn(file.contents, key);
        const Value* changed = valueIn(now, key);
        // A key is "not stored" when it changed in memory since the last report but the file does
        // not hold the new value, even if the file changed in other ways.
        if (!sameValue(valueIn(settings_, key), changed) && !holds(after, changed))
            notStored.push_back(key);
        if (sameValue(before, after))
            continue;
        // The last-measured date is held back and printed after the other changes.
        if (key == watch::keys::lastMeasuredOxygenDate)
            lastMeasured = after ? foundation::description(*after) : "none";
        else if (!after)
            out << "removed " << key << "\n";
        else if (const StoredList* list = storedList(key))
            list->print(stage_, "stored " + key, after);
        else
            out << "stored " << key << " = " << foundation::description(*after) << "\n";
    }
    if (lastMeasured)
        out << "last measured: " << *lastMeasured << "\n";
    for (const auto& key : notStored)
        out << "not stored " << key << ": " << writeFailureText() << "\n";
    // Both snapshots move on, so the next report shows only what changed after this one.
    settings_ = now;
    stored_ = file.contents;
}

void Report::afterStep() {
    std::ostream& out = stage_.out;
    EventLog& log = stage_.log;
    for (const auto& line : log.take(&EventLog::console))
        out << "console: " << line << "\n";
    storedChanges();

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
    // While stage_.store is not set, nothing of the interface is printed and its records are left
    // untaken.
    if (!stage_.store)
        return;
    std::ostream& out = stage_.out;
    const auto state = watchkit::WKExtension::shared().applicationState();
    // The application state is printed only when it differs from the last state shown.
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
        // Otherwise the whole description is printed whenever any line differs.
        for (std::size_t line = 0; line < (onlyActivity ? 1 : shown.size()); ++line)
            out << shown[line] << "\n";
        shownScreen_ = std::move(shown);
    }
    for (const auto& line : analyticsclient::takeClientRecord())
        out << "analytics: " << line << "\n";
}

// What the file holds at the end, whatever the program kept in memory.
void Report::atEnd() {
    // Both lists and the last-measured date are always printed, as "none" when absent. The date
    // also prints "none" when it is not a date. The remaining keys follow in the dictionary's
    // order.
    std::ostream& out = stage_.out;
    out << "== end ==\n";
    const auto file = readStoredContents();
    if (file.error)
        out << "cannot read " << *file.error << "\n";
    for (const auto& list : storedLists)
        list.print(stage_, list.key, valueIn(file.contents, list.key));
    const Value* date = valueIn(file.contents, watch::keys::lastMeasuredOxygenDate);
    out << watch::keys::lastMeasuredOxygenDate << ": "
        << (date && date->date() ? dateText(*date->date()) : std::string("none")) << "\n";
    out << "settings:\n";
    for (const auto& [key, value] : file.contents) {
        if (key == watch::keys::lastMeasuredOxygenDate || storedList(key))
            continue;
        out << "  " << key << " = " << foundation::description(value) << "\n";
    }
}

} // namespace watchhost
