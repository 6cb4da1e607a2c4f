/*
 * Percent-encoding for URL parts. A URLCharacterSet is a 128-bit mask of ASCII bytes kept as they
 * are, with presets for query, path, host and fragment, and adding and removing return edited
 * copies. Encoding writes each byte outside the set as % plus two uppercase hex digits; decoding
 * reverses that byte for byte.
 */
#include "foundation/PercentEncoding.h"

namespace foundation {

namespace {

constexpr std::string_view alphaDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view unreserved = "-._~";
constexpr std::string_view subDelimiters = "!$&'()*+,;=";

// Each character's code is its bit index in the mask.
std::bitset<128> characters(std::initializer_list<std::string_view> groups) {
    std::bitset<128> set;
    for (const auto group : groups)
        for (const char c : group)
            set.set(static_cast<unsigned char>(c));
    return set;
}

// Takes both cases and returns -1 for anything that is not a hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

URLCharacterSet URLCharacterSet::urlQueryAllowed() {
    URLCharacterSet set;
    set.allowed_ = characters({alphaDigits, unreserved, subDelimiters, ":@/?"});
    return set;
}

URLCharacterSet URLCharacterSet::urlPathAllowed() {
    URLCharacterSet set;
    set.allowed_ = characters({alphaDigits, unreserved, subDelimiters, ":@/"});
    return set;
}

URLCharacterSet URLCharacterSet::urlHostAllowed() {
    URLCharacterSet set;
    set.allowed_ = characters({alphaDigits, unreserved, subDelimiters});
    return set;
}

URLCharacterSet URLCharacterSet::urlFragmentAllowed() {
    return urlQueryAllowed();
}

URLCharacterSet URLCharacterSet::removing(std::string_view removed) const {
    URLCharacterSet set = *this;
    // Bytes of 128 and up are skipped, since the mask has no bit for them.
    for (const char c : removed)
        if (static_cast<unsigned char>(c) < 128)
            set.allowed_.reset(static_cast<unsigned char>(c));
    return set;
}

URLCharacterSet URLCharacterSet::adding(std::string_view added) const {
    URLCharacterSet set = *this;
    for (const char c : added)
        if (static_cast<unsigned char>(c) < 128)
            set.allowed_.set(static_cast<unsigned char>(c));
    return set;
}

bool URLCharacterSet::contains(char c) const {
    const auto byte = static_cast<unsigned char>(c);
    // A byte of 128 or more is never contained, so every byte of a multi-byte UTF-8 sequence is
    // encoded.
    return byte < 128 && allowed_.test(byte);
}

std::string addingPercentEncoding(std::string_view text, const URLCharacterSet& allowed) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        if (allowed.contains(c)) {
            encoded += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            // A space, 0x20, becomes "%20"; the byte 0xC3 becomes "%C3".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

std::optional<std::string> removingPercentEncoding(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // A "%" needs two characters after it: in "a%2", i is 1 and 1 + 2 reaches the size 3, so
        // the text is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Decoded bytes are not checked as UTF-8, and "%00" puts a NUL into the result.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

bool isPercentEncoded(std::string_view text, const URLCharacterSet& allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // A well-formed escape passes although "%" itself is outside the set; "%zz" or a
            // trailing "%4" fails.
            if (i + 2 >= text.size() || hexDigit(text[i + 1]) < 0 || hexDigit(text[i + 2]) < 0)
                return false;
            i += 2;
        } else if (!allowed.contains(text[i])) {
            return false;
        }
    }
    return true;
}

} // namespace foundation
