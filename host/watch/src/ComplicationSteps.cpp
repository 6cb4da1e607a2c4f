/*
 * Turns the scenario's complication steps into deferred actions, and prints what the shared
 * CLKComplicationServer answers. Each reader checks its JSON fields first and records any fault
 * with fields.fail. It then returns a StepAction that captures the checked values and runs later,
 * writing to stage.out. The requests table maps each request name to a function that asks the
 * server and prints its answer through printAnswer, printEntry and printTemplate.
 * printComplicationReloads drains the server's reload records, so each reload is reported once.
 */
#include "ComplicationSteps.h"
#include "foundation/Escaping.h"

#include "Report.h"

#include "watch/app/ComplicationController.h"

#include "clockkit/CLKComplicationServer.h"
#include "clockkit/CLKTemplateOutline.h"

#include <algorithm>
#include <iterator>

namespace watchhost {

using clockkit::CLKComplication;
using clockkit::CLKComplicationServer;
using nlohmann::json;

namespace {

// The one message for any malformed "active" value, whether it is not an array or one of its items
// is bad.
constexpr const char* complicationsExpected =
    "expected a list of {\"family\", \"identifier\"} objects or null";

// {"family": "graphicCorner", "identifier": "Oxygen_Saturation"}, nothing else.
std::optional<CLKComplication> complicationFrom(const json& item) {
    // The item must have exactly two members, so an object that also carries, say, a "note" key is
    // rejected.
    if (!item.is_object() || item.size() != 2)
        return std::nullopt;
    const auto family = item.find("family");
    const auto identifier = item.find("identifier");
    if (family == item.end() || !family->is_string() || identifier == item.end() || !identifier->is_string())
        return std::nullopt;
    // An unknown family name rejects the item. The identifier is taken as any string, unchecked.
    const auto known = clockkit::familyNamed(family->get<std::string>());
    if (!known)
        return std::nullopt;
    return CLKComplication{*known, identifier->get<std::string>()};
}

std::string complicationText(const CLKComplication& complication) {
    return std::string(clockkit::familyName(complication.family)) + " " + complication.identifier;
}

// A missing template prints "no template". Otherwise the outline is indented by two.
void printTemplate(std::ostream& out, const std::shared_ptr<const clockkit::CLKComplicationTemplate>& made) {
    if (made)
        out << clockkit::outline(*made, 2);
    else
        out << "  no template\n";
}

// A null entry prints "no entry". Otherwise it prints the entry's date, then its template at the
// same indent.
void printEntry(std::ostream& out,
                const std::shared_ptr<const clockkit::CLKComplicationTimelineEntry>& entry) {
    if (!entry) {
        out << "  no entry\n";
        return;
    }
    out << "  entry dated " << dateText(entry->date) << "\n";
    printTemplate(out, entry->complicationTemplate);
}

// What a request step asks, and how its answer is printed.
struct Request {
    std::string_view name;
    void (*ask)(std::ostream& out, const CLKComplication& complication, foundation::Date after, int limit);
};

// An empty answer prints "no answer", and any other answer is handed to print.
template <class Answer, class Print>
void printAnswer(std::ostream& out, const std::optional<Answer>& answer, Print print) {
    if (!answer)
        out << "  no answer\n";
    else
        print(out, *answer);
}

const Request requests[] = {
    {"currentEntry",
     [](std::ostream& out, const CLKComplication& complication, foundation::Date, int) {
         printAnswer(out, CLKComplicationServer::shared().currentTimelineEntry(complication), printEntry);
     }},
    {"sampleTemplate",
     [](std::ostream& out, const CLKComplication& complication, foundation::Date, int) {
         printAnswer(out, CLKComplicationServer::shared().localizableSampleTemplate(complication),
                     printTemplate);
     }},
    {"timeline",
     [](std::ostream& out, const CLKComplication& complication, foundation::Date after, int limit) {
         // A null list and an empty list both print "no entries". Each entry is copied into a
         // shared_ptr so that printEntry can print it.
         printAnswer(out, CLKComplicationServer::shared().timelineEntries(complication, after, limit),
                     [](std::ostream& out, const auto& entries) {
                         if (!entries || entries->empty())
                             out << "  no entries\n";
                         else
                             for (const auto& entry : *entries)
                                 printEntry(out,
                                            std::make_shared<clockkit::CLKComplicationTimelineEntry>(entry));
                     });
     }},
};

} // namespace

// A missing "active" field fails. A null "active" means no active complications: the server is
// given nullopt and " none" is printed. An empty array gives an empty list and nothing after the
// colon. Reading stops at the first malformed item.
StepAction readComplications(Fields& fields, Stage& stage) {
    const json* active = fields.find("active");
    std::optional<std::vector<CLKComplication>> complications;
    if (!active) {
        fields.fail("active", "missing");
    } else if (!active->is_null()) {
        if (!active->is_array()) {
            fields.fail("active", complicationsExpected);
        } else {
            complications.emplace();
            for (const auto& item : *active) {
                auto complication = complicationFrom(item);
                if (!complication) {
                    fields.fail("active", complicationsExpected);
                    break;
                }
                complications->push_back(std::move(*complication));
            }
        }
    }
    // stage is captured by reference, so it must outlive the action. The list is captured by copy
    // as it stood when reading ended.
    return [&stage, complications] {
        CLKComplicationServer::shared().setActiveComplications(complications);
        stage.out << "active complications:";
        const char* separator = " ";
        for (const auto& complication : complications.value_or(std::vector<CLKComplication>{})) {
            stage.out << separator << complicationText(complication);
            separator = ", ";
        }
        stage.out << (complications ? "\n" : " none\n");
    };
}

// Reads a request: "family", "identifier" and "request" are required, "after" is a date, and
// "limit" is a whole number from 0 to 1000.
StepAction readComplicationRequest(Fields& fields, Stage& stage) {
    auto familyName = fields.text("family", true);
    auto identifier = fields.text("identifier", true);
    auto requestName = fields.text("request", true);
    auto after = fields.date("after");
    auto limit = fields.wholeNumber("limit", 0, 1000);
    std::optional<clockkit::CLKComplicationFamily> family;
    if (familyName) {
        family = clockkit::familyNamed(*familyName);
        if (!family)
            fields.fail("family", "unknown family " + foundation::quotedText(*familyName));
    }
    const Request* request = nullptr;
    if (requestName) {
        auto found = std::ranges::find(requests, *requestName, &Request::name);
        if (found == std::end(requests))
            fields.fail("request", "expected \"currentEntry\", \"sampleTemplate\" or \"timeline\"");
        else
            request = &*found;
    }
    const bool timeline = request && request->name == "timeline";
    // These two checks run only when no field has failed yet, so a step reports its first fault
    // only.
    if (timeline && !after && !fields.error())
        fields.fail("after", "missing");
    // An optional counts as given even when it holds 0, so {"limit": 0} on a currentEntry request
    // fails. When both fields are given, the message names "after".
    if (!timeline && (after || limit) && !fields.error())
        fields.fail(after ? "after" : "limit", "only a timeline request takes it");
    // An empty action is returned when family, identifier or request could not be read or found,
    // and fields already holds the reason.
    if (!family || !identifier || !request)
        return {};
    const CLKComplication complication{*family, *identifier};
    const foundation::Date from = after.value_or(foundation::Date());
    // An absent limit becomes 100 and a given one is used as it is. For example, "limit": 0 asks
    // for zero entries.
    const int count = limit ? static_cast<int>(*limit) : 100;
    return [&stage, complication, request, from, count] {
        stage.out << "complication " << complicationText(complication) << ", " << request->name << ":\n";
        request->ask(stage.out, complication, from, count);
    };
}

// The server is handed a factory that makes a new ComplicationController each time it is called.
void registerComplicationDataSource() {
    CLKComplicationServer::shared().registerDataSource(
        [] { return std::make_shared<watch::ComplicationController>(); });
}

// Both records are taken, so each call empties them. The entries are walked alongside the reloads:
// an entry is printed under a reload only when the next unprinted entry is for that same
// complication. Otherwise only the reload line is printed, and that entry waits for a later
// reload.
void printComplicationReloads(std::ostream& out) {
    auto& server = CLKComplicationServer::shared();
    const auto entries = server.takeReloadedEntries();
    auto next = entries.begin();
    for (const auto& complication : server.takeReloadedTimelines()) {
        out << "complication reload: " << complicationText(complication) << "\n";
        // Each reload was answered at once, so the answers come in the order of the reloads.
        if (next != entries.end() && next->complication == complication)
            printEntry(out, (next++)->entry);
    }
}

} // namespace watchhost
