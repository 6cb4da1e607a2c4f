// Plays the phone platform for the widget extension: stores demo app-group data as the phone
// app would, or starts the widget bundle, asks its widgets' providers for their entries and
// prints them with the views the widgets show them in and the links of those views.

#include "DemoData.h"
#include "EntryText.h"
#include "WidgetPictures.h"
#include "WidgetRequest.h"
#include "WidgetViewText.h"

#include "cli/CommandLine.h"
#include "cli/DataDirectory.h"

#include "dispatch/Dispatch.h"
#include "foundation/Clock.h"
#include "foundation/Escaping.h"
#include "foundation/ISO8601.h"
#include "foundation/TemporaryFolder.h"
#include "foundation/UserDefaults.h"
#include "intents/Archiver.h"
#include "pellora/IntentHandler.h"
#include "widget/KavelinWidgets.h"
#include "widgetkit/WidgetBundle.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace widgetextension;
using widgetkit::WidgetFamily;

constexpr cli::Program program{
    "KavelinWidgetExtension",
    "usage: KavelinWidgetExtension [--data-dir DIR] [--ios VERSION] [--rendering-mode MODE] [COMMAND]\n"
    "       KavelinWidgetExtension [--data-dir DIR] --draw FOLDER\n"
    "  views\n"
    "      show every widget in each state and family it offers, from the built-in demo stored in\n"
    "      a data folder of its own (the default command)\n"
    "  timelines [--member ID]\n"
    "      ask the three widgets for their entries in every state they are in and print them\n"
    "      with their views\n"
    "  request KIND FAMILY [--member ID] snapshot|timeline\n"
    "      answer one widget request and print the entry field by field and its view; KIND is\n"
    "      OxygenWidget, HeartRateWidget or PulseOxygenWidget, FAMILY one the widget offers\n"
    "      (systemSmall, ...); without --member the configuration names no member\n"
    "  write-demo [FILE]\n"
    "      store the demo data of FILE (JSON), or the built-in demo, in the app-group suite\n"
    "  --data-dir DIR\n"
    "      where the app-group suite lives (default: the data directory)\n"
    "  --ios VERSION\n"
    "      the system's major version the views are shown on, 15 to 26 (default 18)\n"
    "  --rendering-mode MODE\n"
    "      how the system draws the widgets: fullColor (default), accented or vibrant\n"
    "  --draw FOLDER\n"
    "      draw every widget as PNG pictures into FOLDER: each state, family, system version\n"
    "      (16, 17, 18) and rendering mode, and a contact sheet of them all; from the built-in\n"
    "      demo, or with --data-dir from what that data directory stores (each stored member)\n"};

// Whom a configuration names when no member is given.
enum class WithoutMember { intentsDefault, none };

// The configuration the platform hands the providers: the given member or else the default that
// the intents extension offers when a widget is added, or no member at all. It goes through the
// archive the platform keeps it in.
std::shared_ptr<widget::SelectFamilyMemberIntent> configuration(const std::optional<std::string>& memberId,
                                                                WithoutMember withoutMember) {
    widget::SelectFamilyMemberIntent intent;
    if (memberId) {
        intent.setFamilyMember(std::make_shared<widget::FamilyMemberIntent>(*memberId, *memberId));
    } else if (withoutMember == WithoutMember::intentsDefault) {
        auto extension = std::make_shared<pellora::IntentHandler>();
        auto handler =
            std::dynamic_pointer_cast<widget::SelectFamilyMemberIntentHandling>(extension->handler(intent));
        if (handler && handler->respondsToSelector(widget::defaultFamilyMemberSelector))
            intent.setFamilyMember(handler->defaultFamilyMember(intent));
    }
    const auto archive = intents::archivedData(intent, intents::RequiringSecureCoding::yes);
    if (!archive)
        return std::make_shared<widget::SelectFamilyMemberIntent>();
    auto stored = intents::unarchivedObject<widget::SelectFamilyMemberIntent>(
        *archive, intents::RequiringSecureCoding::yes);
    return stored ? stored : std::make_shared<widget::SelectFamilyMemberIntent>();
}

// Asks one widget for a placeholder, a snapshot and a timeline per family it offers, then lets
// the queues run and prints the answers in the order asked, each entry with its view.
void showWidget(const widgetkit::WidgetConfiguration& widget, const widget::SelectFamilyMemberIntent& intent,
                const Display& display) {
    const auto& families = widget.settings().supportedFamilies;
    std::vector<std::optional<std::string>> answers;
    const auto placeholder = widget.placeholder({});
    std::string placeholderText = "  placeholder: " + entryText(placeholder) + "\n";
    for (const auto family : families)
        placeholderText += viewText(widget, placeholder, family, display, "    ");
    for (const auto family : families) {
        const widgetkit::TimelineProviderContext context{family, 0, 0, false};
        const auto familyName = std::string(widgetkit::name(family));
        const auto snapshot = answers.size();
        answers.emplace_back();
        widget.getSnapshot(intent, context, [&, snapshot, family, familyName](widgetkit::AnyEntry entry) {
            answers[snapshot] = "  snapshot (" + familyName + "): " + entryText(entry) + "\n" +
                                viewText(widget, entry, family, display, "    ");
        });
        const auto timeline = answers.size();
        answers.emplace_back();
        widget.getTimeline(
            intent, context,
            [&, timeline, family, familyName](widgetkit::Timeline<widgetkit::AnyEntry> result) {
                std::string text = "  timeline (" + familyName + "): policy " + result.policy.description() +
                                   ", " + std::to_string(result.entries.size()) + " entry\n";
                for (const auto& entry : result.entries)
                    text +=
                        "    " + entryText(entry) + "\n" + viewText(widget, entry, family, display, "      ");
                answers[timeline] = text;
            });
    }
    dispatch::drain();
    std::cout << widget.settings().kind << '\n' << settingsText(widget.settings(), "  ") << placeholderText;
    for (const auto& answer : answers)
        std::cout << answer.value_or("  (no answer)\n");
}

void showConfiguration(const widget::SelectFamilyMemberIntent& intent) {
    if (const auto member = intent.familyMember()) {
        const auto identifier = member->identifier();
        std::cout << "configuration: familyMember "
                  << (identifier ? foundation::escapedText(*identifier) : "(no identifier)") << ' '
                  << foundation::quotedText(member->displayString()) << '\n';
    } else {
        std::cout << "configuration: no familyMember\n";
    }
}

// A member the configuration names that is not stored is not an error: the widgets show the
// first stored member instead. Say so, since the entries alone would not tell.
void noteMissingMember(const std::string& memberId) {
    const auto members = widget::loadFamilyMemberModels();
    for (const auto& member : members)
        if (member.id == memberId)
            return;
    std::cerr << program.name << ": member " << foundation::quotedText(memberId) << " is not stored; ";
    if (members.empty())
        std::cerr << "no member is stored either\n";
    else
        std::cerr << "the widgets show the first stored member, "
                  << foundation::escapedText(members.front().id) << ' '
                  << foundation::quotedText(members.front().name) << ", instead\n";
}

// A data directory that is not a folder fails the command: the widgets would show no member and
// hide why. Its status, or nothing when the folder can be used.
std::optional<int> unusableDataDirectory() {
    if (const auto problem = cli::dataDirectoryProblem(foundation::UserDefaults::dataDirectory()))
        return program.fail(*problem, 1);
    return std::nullopt;
}

int showTimelines(const std::optional<std::string>& memberId, const Display& display) {
    if (const auto status = unusableDataDirectory())
        return *status;
    if (memberId)
        noteMissingMember(*memberId);
    const auto intent = configuration(memberId, WithoutMember::intentsDefault);
    showConfiguration(*intent);
    const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display.iOSMajorVersion);
    for (const auto& widget : extension.widgets())
        showWidget(widget, *intent, display);
    return 0;
}

// Runs body with the built-in demo stored in a data folder of the run's own, removed afterwards.
int withBuiltInDemo(const std::function<int(const DemoData&)>& body) {
    auto made = foundation::TemporaryFolder::make("kavelin-widget-views");
    if (const auto* error = std::get_if<foundation::FileError>(&made))
        return program.fail("cannot make a data folder for the demo: " + error->description(), 1);
    const auto& folder = std::get<foundation::TemporaryFolder>(made);
    foundation::UserDefaults::setDataDirectory(folder.path());
    const auto demo = builtInDemoData();
    if (const auto written = writeDemoData(demo); !written)
        return program.fail("cannot store the demo: " + written.error->description(), 1);
    dispatch::drain();
    return body(demo);
}

// A widget's snapshot entry in a family for each member, configured as the platform configures a
// widget for that member; nothing for a member the provider did not answer for.
std::vector<std::optional<widgetkit::AnyEntry>> memberSnapshots(const widgetkit::WidgetConfiguration& widget,
                                                                WidgetFamily family,
                                                                const std::vector<std::string>& memberIds) {
    const widgetkit::TimelineProviderContext context{family, 0, 0, false};
    std::vector<std::optional<widgetkit::AnyEntry>> snapshots(memberIds.size());
    for (std::size_t slot = 0; slot < memberIds.size(); ++slot)
        widget.getSnapshot(*configuration(memberIds[slot], WithoutMember::none), context,
                           [&snapshots, slot](widgetkit::AnyEntry entry) { snapshots[slot] = entry; });
    dispatch::drain();
    return snapshots;
}

// A widget's entries for the built-in demo in a family: the placeholder entry, then the last
// member (no data, onboarding presented: an empty entry) and the first member (values: a normal
// one), each with the label it is printed under and the state it shows.
struct DemoEntry {
    std::string label;
    std::string state;
    std::optional<widgetkit::AnyEntry> entry;
};

std::vector<DemoEntry> demoEntries(const widgetkit::WidgetConfiguration& widget, WidgetFamily family,
                                   const DemoData& demo) {
    const widgetkit::TimelineProviderContext context{family, 0, 0, false};
    const std::string empty = demo.familyMembers->back().id, normal = demo.familyMembers->front().id;
    auto snapshots = memberSnapshots(widget, family, {empty, normal});
    return {{"placeholder", "placeholder", widget.placeholder(context)},
            {"member " + empty, "empty", std::move(snapshots[0])},
            {"member " + normal, "normal", std::move(snapshots[1])}};
}

// Every widget in each of its states, in each family it offers, from the built-in demo.
int showViews(const Display& display) {
    return withBuiltInDemo([&](const DemoData& demo) {
        const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display.iOSMajorVersion);
        std::cout << "widgets on iOS " << display.iOSMajorVersion << ", rendering mode "
                  << widgetkit::name(display.renderingMode) << ", built-in demo\n";
        for (const auto& widget : extension.widgets()) {
            std::cout << widget.settings().kind << '\n' << settingsText(widget.settings(), "  ");
            for (const auto family : widget.settings().supportedFamilies) {
                for (const auto& [label, state, entry] : demoEntries(widget, family, demo)) {
                    std::cout << "  " << widgetkit::name(family) << ", " << label << ": ";
                    if (entry)
                        std::cout << entryText(*entry) << '\n'
                                  << viewText(widget, *entry, family, display, "    ");
                    else
                        std::cout << "(no answer)\n";
                }
            }
        }
        return 0;
    });
}

// Pictures of every widget from the built-in demo, in every state, family, drawn system version
// and rendering mode, as seen at the demo's moment; the normal state once more with a photo.
int drawDemo(const std::filesystem::path& folder) {
    const foundation::ScopedClock clock(*foundation::dateFromISO8601(std::string(builtInDemoDrawnAt)));
    return withBuiltInDemo([&](const DemoData& demo) {
        const auto entries = [&demo](const widgetkit::WidgetConfiguration& widget, WidgetFamily family) {
            std::vector<StateEntry> shown;
            for (auto& [label, state, entry] : demoEntries(widget, family, demo))
                if (entry)
                    shown.push_back({state, *entry});
            return withStandInPhotos(std::move(shown));
        };
        if (auto error = drawWidgets(widget::KavelinWidgets{}, entries, folder))
            return program.fail(*error, 1);
        return 0;
    });
}

// Pictures of every widget as it shows what the data directory stores, now: the placeholder, then
// each stored member in the stored order, as "memberN-STATE" (N counted from 1), so that members
// in the same state keep pictures of their own.
int drawStored(const std::filesystem::path& folder) {
    if (const auto status = unusableDataDirectory())
        return *status;
    std::vector<std::string> memberIds;
    for (const auto& member : widget::loadFamilyMemberModels())
        memberIds.push_back(member.id);
    const auto entries = [&memberIds](const widgetkit::WidgetConfiguration& widget, WidgetFamily family) {
        std::vector<StateEntry> shown{{"placeholder", widget.placeholder({family, 0, 0, false})}};
        auto snapshots = memberSnapshots(widget, family, memberIds);
        for (std::size_t i = 0; i < snapshots.size(); ++i) {
            if (!snapshots[i])
                continue;
            const auto fields = entryFields(*snapshots[i]);
            const auto state = fields && !fields->empty() ? fields->front().second : "unknown";
            shown.push_back({"member" + std::to_string(i + 1) + "-" + state, std::move(*snapshots[i])});
        }
        return shown;
    };
    if (auto error = drawWidgets(widget::KavelinWidgets{}, entries, folder))
        return program.fail(*error, 1);
    return 0;
}

int answerRequest(std::span<const std::string> operands, const std::optional<std::string>& memberId,
                  const Display& display) {
    const auto parsed = parseWidgetRequest(operands, memberId);
    if (const auto* error = std::get_if<WidgetRequestError>(&parsed))
        return program.usageError(error->message);
    const auto& request = std::get<WidgetRequest>(parsed);
    // The lock-screen families exist from iOS 16 on: the widget offers them only there.
    const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display.iOSMajorVersion);
    const auto& offered = extension.widget(request.kind)->settings().supportedFamilies;
    if (std::find(offered.begin(), offered.end(), request.family) == offered.end())
        return program.usageError(request.kind + " does not offer the family " +
                                  std::string(widgetkit::name(request.family)) + " on iOS " +
                                  std::to_string(display.iOSMajorVersion));
    if (const auto status = unusableDataDirectory())
        return *status;
    if (request.memberId)
        noteMissingMember(*request.memberId);
    const auto intent = configuration(request.memberId, WithoutMember::none);
    std::cout << "request: " << request.kind << ' ' << widgetkit::name(request.family) << ' '
              << (request.type == RequestType::snapshot ? "snapshot" : "timeline") << '\n';
    showConfiguration(*intent);
    const auto answer = answerWidgetRequest(request, *intent, extension, display);
    if (!answer) {
        return program.fail("the provider gave no answer", 1);
    }
    std::cout << *answer;
    return 0;
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

int writeDemo(const std::optional<std::string>& file) {
    DemoDataResult result = file ? readDemoData(*file) : DemoDataResult(builtInDemoData());
    if (const auto* error = std::get_if<DemoDataError>(&result))
        return program.fail(error->message, cli::badInputStatus);
    const auto& demo = std::get<DemoData>(result);
    if (const auto status = unusableDataDirectory())
        return *status;
    writeDemoData(demo);
    dispatch::drain();
    // "stored" only when it was: a failed write is one line per file and reason, and status 1.
    if (const auto failures = foundation::UserDefaults::writeFailures(); !failures.empty()) {
        for (const auto& failure : failures)
            program.fail("could not store the demo: " + failure.description(), 1);
        return 1;
    }
    const auto members = demo.familyMembers ? demo.familyMembers->size() : 0;
    const auto models = demo.widgetModels ? demo.widgetModels->size() : 0;
    std::cout << "stored " << counted(members, "family member", "family members") << " and "
              << counted(models, "widget model", "widget models") << " in "
              << foundation::UserDefaults::dataDirectory().string() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return program.run([&] {
        constexpr cli::Option options[] = {{"--data-dir", true, false},
                                           {"--member", true},
                                           {"--ios", true},
                                           {"--rendering-mode", true},
                                           {"--draw", true, false}};
        auto parsed = program.arguments(argc, argv, options);
        if (const auto* status = std::get_if<int>(&parsed))
            return *status;
        const auto& arguments = std::get<cli::Arguments>(parsed);
        if (const auto directory = arguments.value("--data-dir"))
            foundation::UserDefaults::setDataDirectory(*directory);
        Display display;
        if (const auto version = arguments.value("--ios")) {
            const auto major = iOSMajorVersionNamed(*version);
            if (!major)
                return program.usageError("--ios takes a major version from 15 to 26, not " +
                                          foundation::quotedText(*version));
            display.iOSMajorVersion = *major;
        }
        if (const auto mode = arguments.value("--rendering-mode")) {
            const auto renderingMode = renderingModeNamed(*mode);
            if (!renderingMode)
                return program.usageError("--rendering-mode takes fullColor, accented or vibrant, not " +
                                          foundation::quotedText(*mode));
            display.renderingMode = *renderingMode;
        }
        const auto member = arguments.value("--member");
        const auto& operands = arguments.operands;
        if (const auto folder = arguments.value("--draw")) {
            // The pictures cover every version and mode, of every stored member.
            for (const char* option : {"--member", "--ios", "--rendering-mode"})
                if (arguments.has(option))
                    return program.usageError(std::string("--draw takes no ") + option);
            if (!operands.empty())
                return program.usageError("--draw takes no command " +
                                          foundation::quotedText(operands.front()));
            return arguments.has("--data-dir") ? drawStored(*folder) : drawDemo(*folder);
        }
        const std::string command = operands.empty() ? "views" : operands.front();
        const auto rest = std::span<const std::string>(operands).subspan(operands.empty() ? 0 : 1);
        if (command == "views") {
            if (member)
                return program.usageError("views takes no --member");
            if (!rest.empty())
                return program.usageError("views takes no argument " + foundation::quotedText(rest.front()));
            return showViews(display);
        }
        if (command == "timelines") {
            if (!rest.empty())
                return program.usageError("timelines takes no argument " +
                                          foundation::quotedText(rest.front()));
            return showTimelines(member, display);
        }
        if (command == "request")
            return answerRequest(rest, member, display);
        if (command == "write-demo") {
            if (member)
                return program.usageError("write-demo takes no --member");
            if (rest.size() > 1)
                return program.usageError("write-demo takes one file, not " +
                                          foundation::quotedText(rest[1]) + " as well");
            return writeDemo(rest.empty() ? std::nullopt : std::optional<std::string>(rest.front()));
        }
        return program.usageError("unknown command " + foundation::quotedText(command));
    });
}
