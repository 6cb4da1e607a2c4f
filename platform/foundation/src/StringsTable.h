#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace foundation::detail {

// A string table in the platform's text form, UTF-8:
//     /* comment */  // comment
//     "key" = "text";
// with the escapes \" \\ \n \t \r and \UXXXX (four hex digits; a surrogate pair gives one
// character). A later entry for a key replaces an earlier one.
using StringsTable = std::map<std::string, std::string, std::less<>>;

struct StringsTableError {
    int line = 0;
    std::string reason;
};

// The table, or where and why the text is not one. Any bytes give one or the other.
std::variant<StringsTable, StringsTableError> parseStringsTable(std::string_view text);

} // namespace foundation::detail
