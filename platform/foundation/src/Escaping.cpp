/*
 * Escapes text for display while keeping valid UTF-8. Each valid sequence is decoded to a code
 * point. Backslash, newline, tab, carriage return and C0 and C1 control characters become
 * backslash escapes, and other valid sequences are copied unchanged. A byte that does not start a
 * valid sequence is written as \x and two hex digits, and the scan moves on one byte. Double
 * quotes are escaped only when asked: quotedText asks and wraps the result in quotes, while
 * escapedText keeps them.
 */
#include "foundation/Escaping.h"

#include <cstdint>

namespace foundation {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when it is not one:
// overlong forms, surrogates and code points past U+10FFFF are not valid.
std::size_t validSequenceLength(std::string_view bytes, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is invalid.
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits; for example C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // The minimum catches the overlong forms that the lead check lets through; for example E0 80
    // 80 decodes to 0, below 0x800.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    out += prefix;
    // Prints exactly the given number of digits, most significant first, so the value 7 with two
    // digits gives "07".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hexDigits[(value >> shift) & 0xF];
}

} // namespace

void appendEscaped(std::string& out, std::string_view text, Quotes quotes) {
    out.reserve(out.size() + text.size());
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = validSequenceLength(text, codePoint);
        if (length == 0) {
            appendHex(out, "\\x", static_cast<std::uint8_t>(text.front()), 2);
            text.remove_prefix(1);
            continue;
        }
        switch (codePoint) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += quotes == Quotes::escape ? "\\\"" : "\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0))
                appendHex(out, "\\u", static_cast<unsigned>(codePoint), 4);
            else
                out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
}

std::string escapedText(std::string_view text) {
    std::string out;
    appendEscaped(out, text, Quotes::keep);
    return out;
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    appendEscaped(out, text, Quotes::escape);
    out += '"';
    return out;
}

} // namespace foundation
