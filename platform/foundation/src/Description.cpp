/*
 * Renders a Value or a Dictionary as indented text. Dictionaries appear in braces with one "key =
 * value;" line per entry. Arrays appear in parentheses with comma-separated items, data appears as
 * hex in angle brackets, and booleans appear as 1 or 0. appendValue dispatches on the value's type
 * and recurses through appendArray and appendDictionary, passing the nesting depth so that each
 * level indents four spaces further. Keys and strings appear bare when every byte is in a small
 * plain set; otherwise they are quoted and escaped by appendEscaped.
 */
#include "foundation/Description.h"

#include "foundation/Escaping.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <string_view>

namespace foundation {

namespace {

constexpr std::string_view indentUnit = "    ";

// Empty text is quoted so that it still shows. For example "a-b.c" stays bare, while "a b" is
// quoted because of the space.
bool needsQuotes(const std::string& text) {
    if (text.empty())
        return true;
    // Every byte of a multi-byte UTF-8 character is outside the plain set, so any non-ASCII text
    // is quoted.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
        if (!plain)
            return true;
    }
    return false;
}

void appendText(std::string& out, const std::string& text) {
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += '"';
    appendEscaped(out, text, Quotes::escape);
    out += '"';
}

void appendReal(std::string& out, double number) {
    if (std::isnan(number)) {
        out += "nan";
        return;
    }
    if (std::isinf(number)) {
        out += number < 0 ? "-inf" : "inf";
        return;
    }
    // Shortest text that reads back as the same number; whole numbers print without a point.
    char buffer[64];
    // to_chars without a precision gives the shortest round-trip form, so 0.1 prints as 0.1 and
    // not as 0.1000000000000000055.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

void appendDate(std::string& out, Date date) {
    // Flooring moves negative fractions down, so -0.5 seconds prints as the last second before
    // 1970 rather than as 1970 itself.
    const double seconds = std::floor(date.timeIntervalSince1970());
    // Dates outside the accepted range, and NaN or infinite dates, print as plain seconds since
    // the reference date, not since 1970.
    if (!std::isfinite(seconds) || seconds < -62135596800.0 || seconds > 253402300799.0) {
        appendReal(out, date.timeIntervalSinceReferenceDate());
        return;
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &parts);
    out += buffer;
}

void appendValue(std::string& out, const Value& value, int depth);

void appendIndent(std::string& out, int depth) {
    for (int i = 0; i < depth; ++i)
        out += indentUnit;
}

// Entries sit one level deeper than the brace, and the closing brace returns to the caller's
// depth. For example {a = 1} at depth 0 gives "{", "    a = 1;" and "}" on three lines.
void appendDictionary(std::string& out, const Dictionary& dictionary, int depth) {
    out += "{\n";
    for (const auto& [key, entry] : dictionary) {
        appendIndent(out, depth + 1);
        appendText(out, key);
        out += " = ";
        appendValue(out, entry, depth + 1);
        out += ";\n";
    }
    appendIndent(out, depth);
    out += '}';
}

void appendArray(std::string& out, const Array& array, int depth) {
    out += "(\n";
    for (std::size_t i = 0; i < array.size(); ++i) {
        appendIndent(out, depth + 1);
        appendValue(out, array[i], depth + 1);
        // Only the last item is left without a comma.
        if (i + 1 < array.size())
            out += ',';
        out += '\n';
    }
    appendIndent(out, depth);
    out += ')';
}

void appendValue(std::string& out, const Value& value, int depth) {
    static constexpr char hex[] = "0123456789abcdef";
    switch (value.type()) {
    case Value::Type::string:
        appendText(out, *value.string());
        break;
    case Value::Type::integer:
        out += std::to_string(*value.exactInteger<std::int64_t>());
        break;
    case Value::Type::unsignedInteger:
        out += std::to_string(*value.exactInteger<std::uint64_t>());
        break;
    case Value::Type::real:
        appendReal(out, *value.real());
        break;
    case Value::Type::boolean:
        out += *value.boolean() ? '1' : '0';
        break;
    case Value::Type::date:
        appendDate(out, *value.date());
        break;
    case Value::Type::data: {
        out += '<';
        const Data& bytes = *value.data();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A space goes after every fourth byte, so six bytes 01 to 06 print as <01020304
            // 0506>.
            if (i > 0 && i % 4 == 0)
                out += ' ';
            // Writes the high four bits as a hex digit, then the low four.
            out += hex[bytes[i] >> 4];
            out += hex[bytes[i] & 0xF];
        }
        out += '>';
        break;
    }
    case Value::Type::array:
        appendArray(out, *value.array(), depth);
        break;
    case Value::Type::dictionary:
        appendDictionary(out, *value.dictionary(), depth);
        break;
    }
}

} // namespace

std::string description(const Value& value) {
    std::string out;
    appendValue(out, value, 0);
    return out;
}

std::string description(const Dictionary& dictionary) {
    std::string out;
    appendDictionary(out, dictionary, 0);
    return out;
}

} // namespace foundation
