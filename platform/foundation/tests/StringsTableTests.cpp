/*
 * Checks parseStringsTable, which turns the text of a strings table into either a StringsTable of
 * key-value pairs or a StringsTableError holding a line number and a reason. The tests cover
 * comments, escapes and repeated keys, each kind of malformed input with the line it is reported
 * on, and texts that hold no entries.
 */
#include "StringsTable.h"

#include <gtest/gtest.h>

namespace foundation::detail {
namespace {

TEST(StringsTable, ReadsEntriesCommentsAndEscapes) {
    // The leading bytes and both kinds of comment are skipped, the repeated key "a" keeps its last
    // value, \U2082 becomes its UTF-8 bytes, and a \U surrogate half with no partner becomes the
    // replacement character, followed by the x.
    const auto parsed = parseStringsTable("\xEF\xBB\xBF/* header\n spans lines */\n"
                                          "\"a\" = \"one\";  // note\n"
                                          "\"b\"=\"two \\\"quoted\\\"\";\n"
                                          "\"a\" = \"again\";\n"
                                          "\"sub\" = \"\\U2082\";\n"
                                          "\"lone\" = \"\\UD83Dx\";\n");
    const auto* table = std::get_if<StringsTable>(&parsed);
    ASSERT_TRUE(table);
    EXPECT_EQ(
        *table,
        (StringsTable{
            {"a", "again"}, {"b", "two \"quoted\""}, {"sub", "\xE2\x82\x82"}, {"lone", "\xEF\xBF\xBDx"}}));
}

TEST(StringsTable, AnythingElseIsAnErrorWithItsLine) {
    // Each case is a text, the expected error line and the reason. An unclosed comment is reported
    // on the line where it opens, not where the text ends. The last string is built with its
    // length so it keeps the NUL, which is read as part of the key; parsing only stops at the
    // missing ';'.
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"\"a\" = \"one\"", 1, "expected ';'"},
        {"\"a\" \"one\";", 1, "expected '='"},
        {"\n\n\"a\" = \"one", 3, "quoted text not closed"},
        {"a = \"one\";", 1, "expected a quoted text"},
        {"\"a\" = one;", 1, "expected a quoted text"},
        {"/* open\n", 1, "comment not closed"},
        {"\"a\" = \"\\U12\";", 1, "\\U needs four hex digits"},
        {"\"a\" = \"x\\", 1, "quoted text not closed"},
        {std::string("\"a\0\" = \"b\"", 10), 1, "expected ';'"},
    };
    for (const auto& [text, line, reason] : cases) {
        const auto parsed = parseStringsTable(text);
        const auto* error = std::get_if<StringsTableError>(&parsed);
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->line, line) << text;
        EXPECT_EQ(error->reason, reason) << text;
    }
}

TEST(StringsTable, AnEmptyTextIsAnEmptyTable) {
    for (const char* text : {"", "  \n", "// only a comment", "/**/"}) {
        const auto parsed = parseStringsTable(text);
        ASSERT_TRUE(std::holds_alternative<StringsTable>(parsed)) << text;
        EXPECT_TRUE(std::get<StringsTable>(parsed).empty());
    }
}

} // namespace
} // namespace foundation::detail
