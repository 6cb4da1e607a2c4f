#include "cli/JsonInput.h"

#include <gtest/gtest.h>

#include <string>

namespace cli {
namespace {

using namespace std::string_literals;

// The parser stops at a NUL as at the end of the text: what follows must not go unread.
TEST(JsonInputTest, TextIsReadToItsLastByte) {
    const struct {
        std::string text;
        std::string reason; // how the reason starts; empty: the text is the document
        std::string ending; // how it ends
    } cases[] = {
        {R"({"a": [1, 2]})", "", ""},
        {"[1, 2]\n  \n", "", ""},
        {"{\"a\": true}\0garbage"s, "a NUL byte at byte offset 11", ""},
        {"{\"a\": true}\0"s, "a NUL byte at byte offset 11", ""},
        {"[1, \0 2]"s, "a NUL byte at byte offset 4", ""},
        {"[1, 2] x", "parse error at line 1, column 8: ", "expected end of input (byte offset 7)"},
        {"[1, 2]\n[3]", "parse error at line 2, column 1: ", "expected end of input (byte offset 7)"},
        // Escaped for one line, as the program prints it.
        {"\"\xff\"", "parse error at line 1, column 2: ", "last read: '\"\\xff' (byte offset 1)"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseJsonInput(c.text);
        if (c.reason.empty()) {
            ASSERT_TRUE(std::holds_alternative<nlohmann::json>(parsed)) << std::get<std::string>(parsed);
            EXPECT_EQ(std::get<nlohmann::json>(parsed), nlohmann::json::parse(c.text));
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.reason;
            const auto& reason = std::get<std::string>(parsed);
            EXPECT_TRUE(reason.starts_with(c.reason) && reason.ends_with(c.ending)) << reason;
        }
    }
}

TEST(JsonInputTest, TheProgramsOwnParserRefusesWhatItRefuses) {
    const auto refusing = [](std::string_view text) -> nlohmann::json {
        if (text == "1e-400")
            throw nlohmann::json::out_of_range::create(406, "number underflow parsing '1e-400'", nullptr);
        return nlohmann::json::parse(text);
    };
    EXPECT_EQ(std::get<std::string>(parseJsonInput("1e-400", refusing)), "number underflow parsing '1e-400'");
    EXPECT_EQ(std::get<std::string>(parseJsonInput("1e-400\0"s, refusing)), "a NUL byte at byte offset 6");
    EXPECT_EQ(std::get<nlohmann::json>(parseJsonInput("[7]", refusing)), nlohmann::json::array({7}));
}

} // namespace
} // namespace cli
