// Plays the phone platform for the widget extension: stores demo app-group data as the phone
// app would, or asks the three widgets' timeline providers for their entries and prints them.

#include "DemoData.h"
#include "EntryText.h"
#include "WidgetRequest.h"

#include "dispatch/Dispatch.h"
#include "foundation/UserDefaults.h"
#include "intents/Archiver.h"
#include "pellora/IntentHandler.h"
#include "widget/TimelineProviders.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace widgetextension;
using widgetkit::WidgetFamily;

constexpr const char* usage =
    "usage: KavelinWidgetExtension [--data-dir DIR] [COMMAND]\n"
    "  timelines [--member ID]\n"
    "      ask the three widgets for their entries in every state they are in and print them\n"
    "      (the default command)\n"
    "  request KIND FAMILY [--member ID] snapshot|timeline\n"
    "      answer one widget request and print the entry field by field; KIND is OxygenWidget,\n"
    "      HeartRateWidget or PulseOxygenWidget, FAMILY one the widget offers (systemSmall, ...);\n"
    "      without --member the configuration names no member\n"
    "  write-demo [FILE]\n"
    "      store the demo data of FILE (JSON), or the built-in demo, in the app-group suite\n";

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

// Asks one provider for a placeholder, a snapshot and a timeline per family, then lets the
// queues run and prints the answers in the order asked.
template <class Provider>
void showWidget(const char* kind, const Provider& provider, const widget::SelectFamilyMemberIntent& intent,
                const std::vector<WidgetFamily>& families) {
    using Entry = typename Provider::Entry;
    std::vector<std::string> lines;
    std::vector<std::optional<std::string>> answers;
    lines.push_back(std::string("  placeholder: ") + entryText(provider.placeholder({})));
    for (const auto family : families) {
        const widgetkit::TimelineProviderContext context{family, 0, 0, false};
        const auto snapshot = answers.size();
        answers.emplace_back();
        provider.getSnapshot(intent, context, [&answers, snapshot, family](Entry entry) {
            answers[snapshot] =
                "  snapshot (" + std::string(widgetkit::name(family)) + "): " + entryText(entry);
        });
        const auto timeline = answers.size();
        answers.emplace_back();
        provider.getTimeline(intent, context,
                             [&answers, timeline, family](widgetkit::Timeline<Entry> result) {
                                 std::string text = "  timeline (" + std::string(widgetkit::name(family)) +
                                                    "): policy " + result.policy.description() + ", " +
                                                    std::to_string(result.entries.size()) + " entry";
                                 for (const auto& entry : result.entries)
                                     text += "\n    " + entryText(entry);
                                 answers[timeline] = text;
                             });
    }
    dispatch::drain();
    std::cout << kind << '\n';
    for (const auto& line : lines)
        std::cout << line << '\n';
    for (const auto& answer : answers)
        std::cout << answer.value_or("  (no answer)") << '\n';
}

void showConfiguration(const widget::SelectFamilyMemberIntent& intent) {
    if (const auto member = intent.familyMember()) {
        std::cout << "configuration: familyMember " << member->identifier().value_or("(no identifier)")
                  << " \"" << member->displayString() << "\"\n";
    } else {
        std::cout << "configuration: no familyMember\n";
    }
}

const std::vector<WidgetFamily>& familiesOf(std::string_view kind) {
    for (const auto& widget : widgetDescriptions())
        if (widget.kind == kind)
            return widget.families;
    static const std::vector<WidgetFamily> none;
    return none;
}

int showTimelines(const std::optional<std::string>& memberId) {
    const auto intent = configuration(memberId, WithoutMember::intentsDefault);
    showConfiguration(*intent);
    showWidget("OxygenWidget", widget::OxygenTimelineProvider{}, *intent, familiesOf(oxygenWidgetKind));
    showWidget("HeartRateWidget", widget::HeartRateTimelineProvider{}, *intent,
               familiesOf(heartRateWidgetKind));
    showWidget("PulseOxygenWidget", widget::PulseOxygenTimelineProvider{}, *intent,
               familiesOf(pulseOxygenWidgetKind));
    return 0;
}

int answerRequest(const std::vector<std::string>& args) {
    const auto parsed = parseWidgetRequest(args);
    if (const auto* error = std::get_if<WidgetRequestError>(&parsed)) {
        std::cerr << "KavelinWidgetExtension: " << error->message << '\n';
        return 2;
    }
    const auto& request = std::get<WidgetRequest>(parsed);
    const auto intent = configuration(request.memberId, WithoutMember::none);
    std::cout << "request: " << request.kind << ' ' << widgetkit::name(request.family) << ' '
              << (request.type == RequestType::snapshot ? "snapshot" : "timeline") << '\n';
    showConfiguration(*intent);
    const auto answer = answerWidgetRequest(request, *intent);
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
    if (i < args.size() && args[i] == "--data-dir") {
        if (i + 1 >= args.size()) {
            std::cerr << usage;
            return 2;
        }
        foundation::UserDefaults::setDataDirectory(args[i + 1]);
        i += 2;
    }
    const std::string command = i < args.size() ? args[i++] : "timelines";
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
        return showTimelines(member);
    }
    if (command == "request")
        return answerRequest(
            std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i), args.end()));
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
