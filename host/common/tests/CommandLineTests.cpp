/*
 * Tests parseArguments and Program against a small table of three options: one that needs a
 * non-empty value, one whose value may be empty, and a flag. Some tables list arguments with the
 * options and operands they must yield. Another lists arguments with the exact usage error each
 * must produce. A last test captures stdout and stderr to check what Program prints and the status
 * it returns for help, usage errors and thrown failures.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace cli {
namespace {

// --data-dir forbids an empty value, --member keeps the default that allows one, and --fresh takes
// none.
constexpr Option options[] = {{"--data-dir", true, false}, {"--member", true}, {"--fresh", false}};

// The vector converts to the span parseArguments takes and lives for the whole call.
std::variant<Arguments, UsageError> parse(std::vector<std::string> args) {
    return parseArguments(args, options);
}

// "--member -" shows that a lone dash counts as a value, and "--" makes "--fresh" and "-h"
// operands. The case with "--help" and "--unknown" shows help overriding the usage error.
TEST(CommandLineTest, readsOptionsAnywhereAndKeepsOperandsInOrder) {
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string, std::less<>> options;
        std::vector<std::string> operands;
        bool help;
    } cases[] = {
        {{}, {}, {}, false},
        {{"--data-dir", "d", "timelines"}, {{"--data-dir", "d"}}, {"timelines"}, false},
        {{"timelines", "--member", "ben-2"}, {{"--member", "ben-2"}}, {"timelines"}, false},
        {{"--data-dir=d", "--fresh", "a.json"}, {{"--data-dir", "d"}, {"--fresh", ""}}, {"a.json"}, false},
        {{"--member", "", "x"}, {{"--member", ""}}, {"x"}, false},
        {{"--member", "-"}, {{"--member", "-"}}, {}, false},
        {{"-", "--", "--fresh", "-h"}, {}, {"-", "--fresh", "-h"}, false},
        {{"x", "--help", "--unknown"}, {}, {"x"}, true},
        {{"-h"}, {}, {}, true},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        // The error message is streamed only if the assertion fails, when the result is a
        // UsageError.
        ASSERT_TRUE(std::holds_alternative<Arguments>(result)) << std::get<UsageError>(result).message;
        const auto& arguments = std::get<Arguments>(result);
        EXPECT_EQ(arguments.options, c.options);
        EXPECT_EQ(arguments.operands, c.operands);
        EXPECT_EQ(arguments.help, c.help);
    }
}

// Each case needs one specific message, which is the first error in argument order; "-x" shows
// single-dash options are checked like long ones.
TEST(CommandLineTest, usageErrorsNameTheOption) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--verbose"}, "unknown option --verbose"},
        {{"timelines", "--membr", "x"}, "unknown option --membr"},
        {{"-x"}, "unknown option -x"},
        {{"--color=always"}, "unknown option --color"},
        // What the user typed is echoed escaped: the message stays one readable line.
        {{"--col\xffor\n=x"}, "unknown option --col\\xffor\\n"},
        {{"--data-dir"}, "option --data-dir needs a value"},
        {{"--data-dir", "--fresh"}, "option --data-dir needs a value"},
        {{"--member", "--data-dir=d"}, "option --member needs a value"},
        {{"--data-dir", ""}, "option --data-dir needs a value"},
        {{"--data-dir="}, "option --data-dir needs a value"},
        {{"--fresh=yes"}, "option --fresh takes no value"},
        {{"--member", "a", "x", "--member=b"}, "option --member given twice"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << c.message;
        EXPECT_EQ(std::get<UsageError>(result).message, c.message);
    }
}

// stdout and stderr stay captured across all calls, so the final checks see the output of every
// call in order.
TEST(CommandLineTest, programsAnswerHelpAndErrorsWithOneLineAndAStatus) {
    const Program program{"demo", "usage: demo [--fresh]\n"};
    // The program name is put in front because arguments skips argv[0]; nullopt means parsing
    // succeeded and the program would go on.
    const auto statusOf = [&](std::vector<const char*> argv) {
        argv.insert(argv.begin(), "demo");
        const auto result = program.arguments(static_cast<int>(argv.size()), argv.data(), options);
        return std::holds_alternative<int>(result) ? std::optional<int>(std::get<int>(result)) : std::nullopt;
    };
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(statusOf({"--help"}), 0);
    EXPECT_EQ(statusOf({"--nope"}), 2);
    EXPECT_EQ(statusOf({"--fresh"}), std::nullopt);
    // A std::exception thrown by the body becomes status 1 and a stderr line of its what() text.
    EXPECT_EQ(program.run([]() -> int { throw std::runtime_error("filesystem error: is a directory"); }), 1);
    EXPECT_EQ(program.run([] { return 3; }), 3);
    // Only the help call writes to stdout; run returning 3 and parsing "--fresh" write nothing, so
    // stderr holds exactly two lines.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "usage: demo [--fresh]\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "demo: unknown option --nope (see demo --help)\n"
                                                        "demo: filesystem error: is a directory\n");
}

} // namespace
} // namespace cli
