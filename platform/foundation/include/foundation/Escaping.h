#pragma once

#include <string>
#include <string_view>

namespace foundation {

// Text from outside (a file, a peer, the command line) made safe to print on one line while it
// still reads as what it holds. Printable characters and valid UTF-8 stay as they are; a
// backslash reads \\, a newline \n, a tab \t, a carriage return \r, any other control character
// (C0, DEL, C1) \u001b, and each byte that is not part of valid UTF-8 \xff. Every printer and
// every message that shows outside text goes through here, so the same text always reads the
// same.
enum class Quotes { escape, keep };

// Appends text escaped as above; with Quotes::escape a double quote reads \" as well.
void appendEscaped(std::string& out, std::string_view text, Quotes quotes = Quotes::escape);

// The text escaped, without quotes: "line\nbreak" for a value that follows a label.
std::string escapedText(std::string_view text);

// The text escaped in double quotes: "say \"97\"\nnow".
std::string quotedText(std::string_view text);

} // namespace foundation
