#include "AnalyticsEventMapper.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <climits>
#include <memory>

namespace analytics {

namespace {

// A run of capitals before a capitalised word or a digit; then a lower-case letter or digit
// before a capital. Applied in this order.
constexpr std::array<const char16_t*, 2> splitPatterns = {u"([A-Z]+)([A-Z][a-z]|[0-9])",
                                                          u"([a-z0-9])([A-Z])"};

// Compiled once; a compiled pattern may be shared between threads, a matcher may not.
const std::array<std::unique_ptr<icu::RegexPattern>, 2>& compiledPatterns() {
    static const auto patterns = [] {
        std::array<std::unique_ptr<icu::RegexPattern>, 2> compiled;
        for (std::size_t i = 0; i < splitPatterns.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError{};
            compiled[i].reset(
                icu::RegexPattern::compile(icu::UnicodeString(splitPatterns[i]), 0, parseError, status));
            if (U_FAILURE(status))
                compiled[i].reset();
        }
        return compiled;
    }();
    return patterns;
}

icu::UnicodeString replaceAll(const icu::RegexPattern* pattern, const icu::UnicodeString& text,
                              const icu::UnicodeString& replacement) {
    if (!pattern)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status) || !matcher)
        return text;
    icu::UnicodeString result = matcher->replaceAll(replacement, status);
    return U_FAILURE(status) ? text : result;
}

// Trims leading and trailing units for which `strip` holds. Every character trimmed here lies
// in the basic plane, so no surrogate pair is ever split.
template <class Predicate> void trim(icu::UnicodeString& text, Predicate strip) {
    int32_t end = text.length();
    while (end > 0 && strip(text.charAt(end - 1)))
        --end;
    int32_t start = 0;
    while (start < end && strip(text.charAt(start)))
        ++start;
    text = icu::UnicodeString(text, start, end - start);
}

} // namespace

std::string mapName(std::string_view name, std::u16string_view replacement) {
    // ICU measures text in 32-bit lengths; nothing real comes near that.
    if (name.size() > static_cast<std::size_t>(INT32_MAX))
        name = name.substr(0, INT32_MAX);
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));

    const int32_t parenthesis = text.indexOf(char16_t(u'('));
    if (parenthesis >= 0) {
        text.truncate(parenthesis);
        trim(text, [](char16_t unit) { return u_isUWhiteSpace(unit) != 0; });
        trim(text, [](char16_t unit) { return unit == u'"'; });
    }

    const icu::UnicodeString replacementText(replacement.data(), static_cast<int32_t>(replacement.size()));
    const auto& patterns = compiledPatterns();
    for (const auto& pattern : patterns)
        text = replaceAll(pattern.get(), text, replacementText);
    text.toLower(icu::Locale::getRoot());

    std::string result;
    text.toUTF8String(result);
    return result;
}

foundation::Dictionary mapParameters(const foundation::Dictionary& parameters,
                                     std::u16string_view replacement) {
    foundation::Dictionary mapped;
    for (const auto& [key, value] : parameters)
        mapped[mapName(key, replacement)] = value;
    return mapped;
}

} // namespace analytics
