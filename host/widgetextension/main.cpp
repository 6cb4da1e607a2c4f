// Plays the phone platform for the widget extension: stores demo app-group data as the phone
// app would, or starts the widget bundle, asks its widgets' providers for their entries and
// prints them with the views the widgets show them in and the links of those views.

#include "DemoData.h"
#include "EntryText.h"
#include "WidgetRequest.h"
#include "WidgetViewText.h"

#include "dispatch/Dispatch.h"
#include "foundation/UserDefaults.h"
#include "intents/Archiver.h"
#include "pellora/IntentHandler.h"
#include "widget/KavelinWidgets.h"
#include "widgetkit/WidgetBundle.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace widgetextension;
using widgetkit::WidgetFamily;

constexpr const char* usage =
    "usage: KavelinWidgetExtension [--data-dir DIR] [--ios VERSION] [--rendering-mode MODE] [COMMAND]\n"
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
    "  --ios VERSION\n"
    "      the system's major version the views are shown on, 15 to 26 (default 18)\n"
    "  --rendering-mode MODE\n"
    "      how the system draws the widgets: fullColor (default), accented or vibrant\n";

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
        std::cout << "configuration: familyMember " << member->identifier().value_or("(no identifier)")
                  << " \"" << member->displayString() << "\"\n";
    } else {
        std::cout << "configuration: no familyMember\n";
    }
}

int showTimelines(const std::optional<std::string>& memberId, const Display& display) {
    const auto intent = configuration(memberId, WithoutMember::intentsDefault);
    showConfiguration(*intent);
    const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display.iOSMajorVersion);
    for (const auto& widget : extension.widgets())
        showWidget(widget, *intent, display);
    return 0;
}

// Every widget in each of its states, in each family it offers: the placeholder entry, then
// the built-in demo's first member (values) and last member (no data, onboarding presented),
// stored in a data folder of the run's own that is removed afterwards.
int showViews(const Display& display) {
    auto pattern = (std::filesystem::temp_directory_path() / "kavelin-widget-views-XXXXXX").string();
    char* folder = mkdtemp(pattern.data());
    if (!folder) {
        std::cerr << "KavelinWidgetExtension: cannot make a data folder for the demo: "
                  << std::strerror(errno) << '\n';
        return 1;
    }
    foundation::UserDefaults::setDataDirectory(folder);
    const auto demo = builtInDemoData();
    writeDemoData(demo);
    dispatch::drain();
    const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display.iOSMajorVersion);
    // The last member has no data (an empty entry), the first has values (a normal one).
    const std::string shownMembers[] = {demo.familyMembers->back().id, demo.familyMembers->front().id};
    std::cout << "widgets on iOS " << display.iOSMajorVersion << ", rendering mode "
              << widgetkit::name(display.renderingMode) << ", built-in demo\n";
    for (const auto& widget : extension.widgets()) {
        std::cout << widget.settings().kind << '\n' << settingsText(widget.settings(), "  ");
        for (const auto family : widget.settings().supportedFamilies) {
            const widgetkit::TimelineProviderContext context{family, 0, 0, false};
            std::vector<std::pair<std::string, std::optional<widgetkit::AnyEntry>>> entries{
                {"placeholder", widget.placeholder(context)}};
            for (const auto& member : shownMembers) {
                const auto slot = entries.size();
                entries.emplace_back("member " + member, std::nullopt);
                widget.getSnapshot(
                    *configuration(member, WithoutMember::none), context,
                    [&entries, slot](widgetkit::AnyEntry entry) { entries[slot].second = entry; });
            }
            dispatch::drain();
            for (const auto& [label, entry] : entries) {
                std::cout << "  " << widgetkit::name(family) << ", " << label << ": ";
                if (entry)
                    std::cout << entryText(*entry) << '\n'
                              << viewText(widget, *entry, family, display, "    ");
                else
                    std::cout << "(no answer)\n";
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

int answerRequest(const std::vector<std::string>& args, const Display& display) {
    const auto parsed = parseWidgetRequest(args);
    if (const auto* error = std::get_if<WidgetRequestError>(&parsed)) {
        std::cerr << "KavelinWidgetExtension: " << error->message << '\n';
        return 2;
    }
    const auto& request = std::get<WidgetRequest>(parsed);
    // The lock-screen families exist from iOS 16 on: the widget offers them only there.
    const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display.iOSMajorVersion);
    const auto* widget = extension.widget(request.kind);
    const auto& offered = widget->settings().supportedFamilies;
    if (std::find(offered.begin(), offered.end(), request.family) == offered.end()) {
        std::cerr << "KavelinWidgetExtension: " << request.kind << " does not offer the family "
                  << widgetkit::name(request.family) << " on iOS " << display.iOSMajorVersion << '\n';
        return 2;
    }
    const auto intent = configuration(request.memberId, WithoutMember::none);
    std::cout << "request: " << request.kind << ' ' << widgetkit::name(request.family) << ' '
              << (request.type == RequestType::snapshot ? "snapshot" : "timeline") << '\n';
    showConfiguration(*intent);
    const auto answer = answerWidgetRequest(request, *intent, extension, display);
    if (!answer) {
        std::cerr << "KavelinWidgetExtension: the provider gave no answer\n";
        return 1;
    }
    std::cout << *answer;
    return 0;
}

int writeDemo(const std::optional<std::string>& file) {
    DemoDataResult result = file ? readDemoData(*file) : DemoDataResult(builtInDemoData());
    if (const auto* error = std::get_if<DemoDataError>(&result)) {
        std::cerr << "KavelinWidgetExtension: " << error->message << '\n';
        return 1;
    }
    const auto& demo = std::get<DemoData>(result);
    writeDemoData(demo);
    dispatch::drain();
    const auto members = demo.familyMembers ? demo.familyMembers->size() : 0;
    const auto models = demo.widgetModels ? demo.widgetModels->size() : 0;
    std::cout << "stored " << members << " family members and " << models << " widget models in "
              << foundation::UserDefaults::dataDirectory().string() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t i = 0;
    Display display;
    // The options come before the command.
    while (i < args.size() && args[i].starts_with("--") && args[i] != "--help") {
        const auto& option = args[i];
        if (option != "--data-dir" && option != "--ios" && option != "--rendering-mode") {
            std::cerr << "KavelinWidgetExtension: unknown option " << option << '\n' << usage;
            return 2;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "KavelinWidgetExtension: " << option << " needs a value\n" << usage;
            return 2;
        }
        const auto& value = args[i + 1];
        if (option == "--data-dir") {
            foundation::UserDefaults::setDataDirectory(value);
        } else if (option == "--ios") {
            const auto version = iOSMajorVersionNamed(value);
            if (!version) {
                std::cerr << "KavelinWidgetExtension: --ios takes a major version from 15 to 26, not \""
                          << value << "\"\n";
                return 2;
            }
            display.iOSMajorVersion = *version;
        } else {
            const auto mode = renderingModeNamed(value);
            if (!mode) {
                std::cerr
                    << "KavelinWidgetExtension: --rendering-mode takes fullColor, accented or vibrant, not \""
                    << value << "\"\n";
                return 2;
            }
            display.renderingMode = *mode;
        }
        i += 2;
    }
    const std::string command = i < args.size() ? args[i++] : "views";
    if (command == "views") {
        if (i != args.size()) {
            std::cerr << usage;
            return 2;
        }
        return showViews(display);
    }
    if (command == "timelines") {
        std::optional<std::string> member;
        if (i + 1 < args.size() && args[i] == "--member") {
            member = args[i + 1];
            i += 2;
        }
        if (i != args.size()) {
            std::cerr << usage;
            return 2;
        }
        return showTimelines(member, display);
    }
    if (command == "request")
        return answerRequest(
            std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i), args.end()), display);
    if (command == "write-demo") {
        std::optional<std::string> file;
        if (i < args.size())
            file = args[i++];
        if (i != args.size()) {
            std::cerr << usage;
            return 2;
        }
        return writeDemo(file);
    }
    std::cerr << usage;
    return command == "--help" || command == "-h" ? 0 : 2;
}
