#include "foundation/Escaping.h"

#include <gtest/gtest.h>

#include <string>

namespace foundation {
namespace {

using namespace std::string_literals;

// The last rows are sequences that look like UTF-8 but are not valid: cut short, overlong, a
// surrogate, or past the last code point. Each byte of such a sequence is escaped on its own.
TEST(Escaping, OneLineThatReadsAsTheText) {
    struct Case {
        const char* what;
        std::string text;
        const char* quotedForm;
        const char* escapedForm;
    };
    for (const Case& c : {
             Case{"plain", "Anna 97%", "\"Anna 97%\"", "Anna 97%"},
             Case{"empty", "", "\"\"", ""},
             Case{"quotes and backslashes", "say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\"",
                  "say \"hi\" \\\\o/"},
             Case{"line breaks and tabs", "a\nb\r\tc", "\"a\\nb\\r\\tc\"", "a\\nb\\r\\tc"},
             Case{"NUL", "a\0b"s, "\"a\\u0000b\"", "a\\u0000b"},
             Case{"escape and DEL", "\x1b[31m\x7f", "\"\\u001b[31m\\u007f\"", "\\u001b[31m\\u007f"},
             Case{"C1 control, encoded", "a\xc2\x85z", "\"a\\u0085z\"", "a\\u0085z"},
             Case{"valid UTF-8 stays", "caf\xc3\xa9 \xe2\x9d\xa4\xef\xb8\x8f \xf0\x9f\x92\x93",
                  "\"caf\xc3\xa9 \xe2\x9d\xa4\xef\xb8\x8f \xf0\x9f\x92\x93\"",
                  "caf\xc3\xa9 \xe2\x9d\xa4\xef\xb8\x8f \xf0\x9f\x92\x93"},
             Case{"stray bytes", "a\xff\xfe", "\"a\\xff\\xfe\"", "a\\xff\\xfe"},
             Case{"cut sequence", "caf\xc3", "\"caf\\xc3\"", "caf\\xc3"},
             Case{"cut sequence before text",
                  "\xe2\x9d"
                  "ab",
                  "\"\\xe2\\x9dab\"", "\\xe2\\x9dab"},
             Case{"overlong slash", "\xc0\xaf", "\"\\xc0\\xaf\"", "\\xc0\\xaf"},
             Case{"surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\"", "\\xed\\xa0\\x80"},
             Case{"past U+10FFFF", "\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\"", "\\xf4\\x90\\x80\\x80"},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quotedText(c.text), c.quotedForm);
        EXPECT_EQ(escapedText(c.text), c.escapedForm);
    }
}

// Each single byte from 0 to 255 goes through quotedText, and every output byte must fall in 0x20
// to 0x7E. A lone byte of 0x80 or more is never valid UTF-8, so it must come out as a \x escape.
TEST(Escaping, EveryByteGivesPrintableText) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        for (const char c : quotedText(text)) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u >= 0x20 && u < 0x7F) << "byte " << byte;
        }
    }
}

} // namespace
} // namespace foundation
