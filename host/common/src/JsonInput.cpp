/*
 * Turns the text of an input file into a JSON document or a one-line reason it is not valid. It
 * first rejects any NUL byte, then calls the given parser. It turns the parser's exception into a
 * message without the library's tag, escaped, with a zero-based byte offset when the parser gave
 * one.
 */
#include "cli/JsonInput.h"

#include "foundation/Escaping.h"
#include "foundation/JSONNesting.h"

namespace cli {

std::variant<nlohmann::json, std::string> parseJsonInput(std::string_view text, const JsonParser& parse) {
    // Done before parsing because the parser would stop at the NUL and leave the rest unread;
    // "{\"a\": true}" followed by a NUL gives offset 11.
    if (const auto at = foundation::jsonNulByte(text))
        return "a NUL byte at byte offset " + std::to_string(*at);
    try {
        // Only nlohmann exceptions are caught; anything else the parser throws reaches the caller.
        return parse(text);
    } catch (const nlohmann::json::exception& error) {
        // The library's tag ("[json.exception.parse_error.101] ") means nothing to a user.
        std::string_view reason = error.what();
        // The tag is stripped only when the text opens with '[' and a "] " follows; other messages
        // are kept whole.
        if (reason.starts_with('[') && reason.find("] ") != std::string_view::npos)
            reason.remove_prefix(reason.find("] ") + 2);
        std::string message = foundation::escapedText(reason);
        // The library counts the bytes it read, the one that failed included.
        if (const auto* parseError = dynamic_cast<const nlohmann::json::parse_error*>(&error);
            parseError && parseError->byte > 0)
            message += " (byte offset " + std::to_string(parseError->byte - 1) + ")";
        return message;
    }
}

// The default parser is nlohmann's own parse with no further checks.
std::variant<nlohmann::json, std::string> parseJsonInput(std::string_view text) {
    return parseJsonInput(text, [](std::string_view json) { return nlohmann::json::parse(json); });
}

} // namespace cli
