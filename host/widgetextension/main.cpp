// Plays the phone platform for the widget extension: stores demo app-group data as the phone
// app would, or asks the three widgets' timeline providers for their entries and prints them.

#include "DemoData.h"
#include "EntryText.h"
#include "WidgetRequest.h"

#include "cli/CommandLine.h"

#include "dispatch/Dispatch.h"
#include "foundation/UserDefaults.h"
#include "intents/Archiver.h"
#include "pellora/IntentHandler.h"
#include "widget/TimelineProviders.h"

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
    "usage: KavelinWidgetExtension [--data-dir DIR] [COMMAND]\n"
    "  timelines [--member ID]\n"
    "      ask the three widgets for their entries in every state they are in and print them\n"
    "      (the default command)\n"
    "  request KIND FAMILY [--member ID] snapshot|timeline\n"
    "      answer one widget request and print the entry field by field; KIND is OxygenWidget,\n"
    "      HeartRateWidget or PulseOxygenWidget, FAMILY one the widget offers (systemSmall, ...);\n"
    "      without --member the configuration names no member\n"
    "  write-demo [FILE]\n"
    "      store the demo data of FILE (JSON), or the built-in demo, in the app-group suite\n"
    "  --data-dir DIR\n"
    "      where the app-group suite lives (default: the data directory)\n"};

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

// A member the configuration names that is not stored is not an error: the widgets show the
// first stored member instead. Say so, since the entries alone would not tell.
void noteMissingMember(const std::string& memberId) {
    const auto members = widget::loadFamilyMemberModels();
    for (const auto& member : members)
        if (member.id == memberId)
            return;
    std::cerr << program.name << ": member \"" << memberId << "\" is not stored; ";
    if (members.empty())
        std::cerr << "no member is stored either\n";
    else
        std::cerr << "the widgets show the first stored member, " << members.front().id << " \""
                  << members.front().name << "\", instead\n";
}

int showTimelines(const std::optional<std::string>& memberId) {
    if (memberId)
        noteMissingMember(*memberId);
    const auto intent = configuration(memberId, WithoutMember::intentsDefault);
    showConfiguration(*intent);
    showWidget("OxygenWidget", widget::OxygenTimelineProvider{}, *intent, familiesOf(oxygenWidgetKind));
    showWidget("HeartRateWidget", widget::HeartRateTimelineProvider{}, *intent,
               familiesOf(heartRateWidgetKind));
    showWidget("PulseOxygenWidget", widget::PulseOxygenTimelineProvider{}, *intent,
               familiesOf(pulseOxygenWidgetKind));
    return 0;
}

int answerRequest(std::span<const std::string> operands, const std::optional<std::string>& memberId) {
    const auto parsed = parseWidgetRequest(operands, memberId);
    if (const auto* error = std::get_if<WidgetRequestError>(&parsed))
        return program.usageError(error->message);
    const auto& request = std::get<WidgetRequest>(parsed);
    const auto intent = configuration(request.memberId, WithoutMember::none);
    std::cout << "request: " << request.kind << ' ' << widgetkit::name(request.family) << ' '
              << (request.type == RequestType::snapshot ? "snapshot" : "timeline") << '\n';
    showConfiguration(*intent);
    const auto answer = answerWidgetRequest(request, *intent);
    if (!answer) {
        return program.fail("the provider gave no answer", 1);
    }
    std::cout << *answer;
    return 0;
}

int writeDemo(const std::optional<std::string>& file) {
    DemoDataResult result = file ? readDemoData(*file) : DemoDataResult(builtInDemoData());
    if (const auto* error = std::get_if<DemoDataError>(&result))
        return program.fail(error->message, cli::badInputStatus);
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
    return program.run([&] {
        constexpr cli::Option options[] = {{"--data-dir", true, false}, {"--member", true}};
        auto parsed = program.arguments(argc, argv, options);
        if (const auto* status = std::get_if<int>(&parsed))
            return *status;
        const auto& arguments = std::get<cli::Arguments>(parsed);
        if (const auto directory = arguments.value("--data-dir"))
            foundation::UserDefaults::setDataDirectory(*directory);
        const auto member = arguments.value("--member");
        const auto& operands = arguments.operands;
        const std::string command = operands.empty() ? "timelines" : operands.front();
        const auto rest = std::span<const std::string>(operands).subspan(operands.empty() ? 0 : 1);
        if (command == "timelines") {
            if (!rest.empty())
                return program.usageError("timelines takes no argument \"" + rest.front() + "\"");
            return showTimelines(member);
        }
        if (command == "request")
            return answerRequest(rest, member);
        if (command == "write-demo") {
            if (member)
                return program.usageError("write-demo takes no --member");
            if (rest.size() > 1)
                return program.usageError("write-demo takes one file, not \"" + rest[1] + "\" as well");
            return writeDemo(rest.empty() ? std::nullopt : std::optional<std::string>(rest.front()));
        }
        return program.usageError("unknown command \"" + command + "\"");
    });
}
