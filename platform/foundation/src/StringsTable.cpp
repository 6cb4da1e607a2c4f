/*
 * Parses the table text into a key-to-text map in one forward pass. parse loops over skipping
 * blanks and comments, a quoted key, "=", a quoted value and ";". quoted decodes escapes, using
 * hex4 and appendUtf8 for \U sequences. A helper that fails stores the line and reason in error_
 * through fail and returns false or nothing, and parse then returns that error. Only advance
 * counts newlines, so every step that moves pos_ directly must not pass over one.
 */
#include "StringsTable.h"

#include <cstdint>
#include <optional>

namespace foundation::detail {
namespace {

// Encodes one code point as one to four UTF-8 bytes chosen by its range; e.g. 0xE9 gives 0xC0|3 =
// 0xC3 then 0x80|0x29 = 0xA9. Callers pass at most 0x10FFFF, the largest value a surrogate pair
// can build.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view text)
        : text_(text) {}

    std::variant<StringsTable, StringsTableError> parse() {
        StringsTable table;
        // A UTF-8 byte order mark at the very start is skipped.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        while (true) {
            if (!skipBlanksAndComments())
                return error_;
            // Reaching the end right after blanks and comments is the only way to succeed, so
            // empty text gives an empty table.
            if (pos_ == text_.size())
                return table;
            auto key = quoted();
            if (!key)
                return error_;
            if (!skipBlanksAndComments() || !expect('='))
                return error_;
            if (!skipBlanksAndComments())
                return error_;
            auto value = quoted();
            if (!value)
                return error_;
            if (!skipBlanksAndComments() || !expect(';'))
                return error_;
            table.insert_or_assign(std::move(*key), std::move(*value));
        }
    }

private:
    bool fail(std::string reason) {
        error_ = {line_, std::move(reason)};
        return false;
    }

    // Returns '\0' past the end, which is why callers also test pos_ to tell the end from a real
    // NUL byte in the text.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    // Requires pos_ < text_.size().
    void advance() {
        if (text_[pos_] == '\n')
            ++line_;
        ++pos_;
    }

    bool skipBlanksAndComments() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
            } else if (c == '/' && peek(1) == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    advance();
            } else if (c == '/' && peek(1) == '*') {
                // An unclosed block comment is reported at the line where it began, not where the
                // text ran out.
                const int start = line_;
                pos_ += 2;
                while (pos_ < text_.size() && !(text_[pos_] == '*' && peek(1) == '/'))
                    advance();
                if (pos_ >= text_.size()) {
                    line_ = start;
                    return fail("comment not closed");
                }
                pos_ += 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool expect(char wanted) {
        if (peek() != wanted || pos_ >= text_.size())
            return fail(std::string("expected '") + wanted + "'");
        advance();
        return true;
    }

    // Reads exactly four hex digits of either case, e.g. "00e9" gives 0xE9. On a non-digit it
    // returns nothing and leaves pos_ after the digits already read.
    std::optional<std::uint32_t> hex4() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(digit);
            ++pos_;
        }
        return value;
    }

    std::optional<std::string> quoted() {
        if (peek() != '"' || pos_ >= text_.size()) {
            fail("expected a quoted text");
            return std::nullopt;
        }
        // An unclosed quote is reported at its opening line.
        const int start = line_;
        advance();
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) {
                line_ = start;
                fail("quoted text not closed");
                return std::nullopt;
            }
            const char c = text_[pos_];
            if (c == '"') {
                advance();
                return out;
            }
            if (c != '\\') {
                out += c;
                advance();
                continue;
            }
            // The backslash is stepped over directly; if it is the last byte, the loop returns to
            // the end check and reports the text as not closed.
            ++pos_;
            const char e = peek();
            if (pos_ >= text_.size())
                continue; // reported as not closed above
            ++pos_;
            // An unknown escape keeps the character after the backslash and drops the backslash,
            // so \q gives q.
            switch (e) {
            case '"':
            case '\\':
            case '\'':
                out += e;
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'U':
            case 'u': {
                auto unit = hex4();
                if (!unit) {
                    fail("\\U needs four hex digits");
                    return std::nullopt;
                }
                std::uint32_t c32 = *unit;
                if (c32 >= 0xD800 && c32 < 0xDC00 && peek() == '\\' && (peek(1) == 'U' || peek(1) == 'u')) {
                    const auto save = pos_;
                    pos_ += 2;
                    auto low = hex4();
                    if (low && *low >= 0xDC00 && *low < 0xE000)
                        c32 = 0x10000 + ((c32 - 0xD800) << 10) + (*low - 0xDC00);
                    else
                        pos_ = save;
                }
                // Any surrogate left unpaired becomes U+FFFD.
                if (c32 >= 0xD800 && c32 < 0xE000)
                    c32 = 0xFFFD;
                appendUtf8(out, c32);
                break;
            }
            // The escaped newline was passed with ++pos_, so the line count is kept here by hand.
            case '\n':
                ++line_;
                out += '\n';
                break;
            default:
                out += e;
                break;
            }
        }
    }

    // A view only: the text must outlive the parser.
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    StringsTableError error_;
};

} // namespace

std::variant<StringsTable, StringsTableError> parseStringsTable(std::string_view text) {
    return Parser(text).parse();
}

} // namespace foundation::detail
