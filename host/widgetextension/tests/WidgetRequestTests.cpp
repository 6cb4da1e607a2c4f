/*
 * Tests how widget requests are read from arguments and how they are answered. The local parse
 * splits the arguments with cli::parseArguments, with --member as an option that takes a value. It
 * hands the operands and that value to parseWidgetRequest. Parser usage errors and request errors
 * come back as one WidgetRequestError type. WidgetRequestAnswerTest turns a parsed request plus an
 * optionally configured member into the text that answerWidgetRequest prints, over data stored in
 * a scoped data directory. Its TearDown drains the dispatch queue.
 */
#include "DemoData.h"
#include "WidgetRequest.h"

#include "cli/CommandLine.h"

#include "dispatch/Dispatch.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <regex>

namespace widgetextension {
namespace {

using widgetkit::WidgetFamily;

// The request's arguments as the program reads them: --member is an option like any other.
std::variant<WidgetRequest, WidgetRequestError> parse(std::vector<std::string> args) {
    // The true marks --member as taking a value, so "--member ben-2" consumes the next argument
    // wherever it stands among the operands.
    constexpr cli::Option options[] = {{"--member", true}};
    const auto parsed = cli::parseArguments(args, options);
    // Usage errors from the option parser, such as a missing value or a repeated option, are
    // turned into WidgetRequestError, so callers see one error type.
    if (const auto* error = std::get_if<cli::UsageError>(&parsed))
        return WidgetRequestError{error->message};
    const auto& arguments = std::get<cli::Arguments>(parsed);
    // An absent --member gives nullopt, while "--member" followed by an empty argument gives an
    // empty string; the third accepted case expects that empty string.
    return parseWidgetRequest(arguments.operands, arguments.value("--member"));
}

// Table-driven: each case pairs arguments with the kind, family, member and request type they must
// yield.
TEST(WidgetRequestTest, readsKindFamilyMemberAndType) {
    const struct {
        std::vector<std::string> args;
        std::string kind;
        WidgetFamily family;
        std::optional<std::string> member;
        RequestType type;
    } cases[] = {
        {{"OxygenWidget", "accessoryCircular", "snapshot"},
         "OxygenWidget",
         WidgetFamily::accessoryCircular,
         std::nullopt,
         RequestType::snapshot},
        {{"HeartRateWidget", "systemSmall", "--member", "ben-2", "timeline"},
         "HeartRateWidget",
         WidgetFamily::systemSmall,
         "ben-2",
         RequestType::timeline},
        {{"--member", "", "PulseOxygenWidget", "systemMedium", "timeline"},
         "PulseOxygenWidget",
         WidgetFamily::systemMedium,
         "",
         RequestType::timeline},
    };
    // The assertion stops at the first case that fails to parse and prints that parse error.
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<WidgetRequest>(result))
            << std::get<WidgetRequestError>(result).message;
        const auto& request = std::get<WidgetRequest>(result);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.family, c.family);
        EXPECT_EQ(request.memberId, c.member);
        EXPECT_EQ(request.type, c.type);
    }
}

// Kinds are matched case-sensitively, as the lowercase "oxygenwidget" case shows, and unprintable
// bytes are escaped in the message.
TEST(WidgetRequestTest, refusesWhatTheWidgetsDoNotOffer) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"ClockWidget", "systemSmall", "snapshot"},
         "unknown widget kind \"ClockWidget\" (kinds: OxygenWidget, HeartRateWidget, PulseOxygenWidget)"},
        {{"oxygenwidget", "systemSmall", "snapshot"}, "unknown widget kind \"oxygenwidget\""},
        {{"Oxygen\xc3\nWidget", "systemSmall", "snapshot"}, "unknown widget kind \"Oxygen\\xc3\\nWidget\""},
        {{"OxygenWidget", "small", "snapshot"},
         "unknown widget family \"small\" (OxygenWidget offers systemSmall, "
         "accessoryInline, accessoryRectangular, accessoryCircular)"},
        {{"OxygenWidget", "systemMedium", "snapshot"},
         "OxygenWidget does not offer the family systemMedium (it offers systemSmall,"},
        {{"HeartRateWidget", "accessoryInline", "timeline"},
         "HeartRateWidget does not offer the family accessoryInline (it offers systemSmall)"},
        {{"PulseOxygenWidget", "systemSmall", "timeline"},
         "PulseOxygenWidget does not offer the family systemSmall (it offers systemMedium)"},
        {{"OxygenWidget", "systemSmall", "placeholder"},
         "unknown request \"placeholder\" (snapshot or timeline)"},
        {{"OxygenWidget", "systemSmall"}, "a request needs a widget kind, a family and snapshot or timeline"},
        {{"OxygenWidget", "systemSmall", "snapshot", "extra"}, "a request needs"},
        {{"OxygenWidget", "systemSmall", "snapshot", "--member"}, "option --member needs a value"},
        {{"--member", "a", "--member", "b", "OxygenWidget", "systemSmall", "snapshot"},
         "option --member given twice"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<WidgetRequestError>(result)) << c.message;
        // rfind(message, 0) == 0 is a prefix test, so a case lists only the start of a long
        // message, e.g. "a request needs" for an extra operand.
        EXPECT_EQ(std::get<WidgetRequestError>(result).message.rfind(c.message, 0), 0u)
            << std::get<WidgetRequestError>(result).message;
    }
}

class WidgetRequestAnswerTest : public ::testing::Test {
protected:
    // Drains queued dispatch work before the fixture's members, the data directory among them, are
    // destroyed.
    void TearDown() override { dispatch::drain(); }

    std::string answer(std::vector<std::string> args, const std::optional<std::string>& configured) {
        // std::get throws if parsing failed, so only arguments that form a valid request may be
        // passed here.
        const auto request = std::get<WidgetRequest>(parse(std::move(args)));
        widget::SelectFamilyMemberIntent intent;
        // The configured string serves as both arguments of the member intent; nullopt leaves the
        // intent without a member.
        if (configured)
            intent.setFamilyMember(std::make_shared<widget::FamilyMemberIntent>(*configured, *configured));
        const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display_.iOSMajorVersion);
        // A missing answer becomes visible text, so the failing expectation prints it.
        return answerWidgetRequest(request, intent, extension, display_).value_or("(no answer)");
    }

    // Declared before display_, so it is constructed first and destroyed last.
    foundation::testing::ScopedDataDirectory dataDirectory_;
    Display display_;
};

TEST_F(WidgetRequestAnswerTest, printsTheEntryFieldByField) {
    // The drain lets any work queued by the write finish before the answers read the stored data.
    writeDemoData(builtInDemoData());
    dispatch::drain();
    const auto oxygen = answer({"OxygenWidget", "accessoryRectangular", "snapshot"}, "ben-2");
    // Only the start of the answer is compared; the links line is checked separately at its end.
    EXPECT_EQ(oxygen.rfind("entry:\n"
                           "  state: normal\n"
                           "  id: \"ben-2\"\n"
                           "  name: \"Ben\"\n"
                           "  image: none\n"
                           "  value: \"93\"\n"
                           "  date: 2026-12-15T21:05:00Z\n"
                           "  view (accessoryRectangular, iOS 18, fullColor):\n"
                           "    OxygenWidgetEntryView\n",
                           0),
              0u)
        << oxygen;
    // The lock-screen views carry no link.
    EXPECT_TRUE(oxygen.ends_with("  links: none\n")) << oxygen;
    // Ben has no heart-rate reading: the heart-rate widget shows the empty state, with the
    // selected member's id.
    const auto heartRate = answer({"HeartRateWidget", "systemSmall", "timeline"}, "ben-2");
    // A timeline answer starts with its reload policy and entry count, then numbers each entry.
    EXPECT_EQ(heartRate.rfind("policy: never\n"
                              "entries: 1\n"
                              "entry 1:\n"
                              "  state: empty\n"
                              "  id: \"anna-1\"\n"
                              "  name: \"\"\n",
                              0),
              0u)
        << heartRate;
    EXPECT_TRUE(heartRate.ends_with("  links: widget widget-deeplink:addHeartRate?user=anna-1\n"))
        << heartRate;
    // No member configured: the first stored one, Anna, with all the medium widget's fields.
    const std::regex medium("^policy: never\nentries: 1\nentry 1:\n"
                            "  state: normal\n  id: \"anna-1\"\n  name: \"Anna\"\n  image: none\n"
                            "  heartRatevalue: \"72\"\n  oxygenValue: \"97\"\n"
                            "  heartRateDate: 2026-12-16T08:31:00Z\n  oxygenDate: 2026-12-16T08:30:00Z\n"
                            "  date: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\n");
    // The regex accepts any timestamp for the entry's own date, while the reading dates come fixed
    // from the demo data.
    const auto text = answer({"PulseOxygenWidget", "systemMedium", "timeline"}, std::nullopt);
    EXPECT_TRUE(std::regex_search(text, medium)) << text;
    // Anna has no photo: her badge asks for one.
    EXPECT_TRUE(text.ends_with("  links: widget widget-deeplink:addPulseOxygen?user=anna-1, link "
                               "widget-deeplink:addPhoto?user=anna-1\n"))
        << text;
}

TEST_F(WidgetRequestAnswerTest, nothingStoredGivesThePlaceholder) {
    // Nothing is written to the data directory here, so even a configured member yields the
    // placeholder state.
    const auto text = answer({"OxygenWidget", "systemSmall", "snapshot"}, "anna-1");
    EXPECT_EQ(text.rfind("entry:\n  state: placeholder\n", 0), 0u) << text;
}

} // namespace
} // namespace widgetextension
