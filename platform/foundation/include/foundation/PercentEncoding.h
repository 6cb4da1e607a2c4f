#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The characters a part of a URL may hold as they are; every other byte is written as %XX.
// Only ASCII characters can be allowed: a byte of a multi-byte UTF-8 character is always
// encoded.
class URLCharacterSet {
public:
    // The characters allowed in a query: unreserved, sub-delimiters, ":", "@", "/" and "?".
    // "&", "=" and "+" are among them, so a text in a query can still split into items.
    static URLCharacterSet urlQueryAllowed();
    // The characters allowed in a path: unreserved, sub-delimiters, ":", "@" and "/".
    static URLCharacterSet urlPathAllowed();
    // The characters allowed in a host: unreserved and sub-delimiters.
    static URLCharacterSet urlHostAllowed();
    // The characters allowed in a fragment: those of a query.
    static URLCharacterSet urlFragmentAllowed();

    // The same set without, or with, the given ASCII characters.
    URLCharacterSet removing(std::string_view characters) const;
    URLCharacterSet adding(std::string_view characters) const;
    bool contains(char c) const;

private:
    std::bitset<128> allowed_;
};

// The text with every byte the set does not allow written as %XX (upper-case hex digits).
std::string addingPercentEncoding(std::string_view text, const URLCharacterSet& allowed);

// The text with every %XX replaced by its byte; nothing when a "%" is not followed by two hex
// digits.
std::optional<std::string> removingPercentEncoding(std::string_view text);

// True when the text holds only characters of the set and well-formed %XX escapes.
bool isPercentEncoded(std::string_view text, const URLCharacterSet& allowed);

} // namespace foundation
