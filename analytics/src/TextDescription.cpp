#include "QuillonAnalytics/TextDescription.h"

#include <array>
#include <charconv>

namespace analytics::detail {

namespace {

template <class F> std::string shortest(F value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    std::string text(buffer.data(), end);
    // "1000" would read back as an integer; a floating value says it is one.
    if (text.find_first_not_of("-0123456789") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

std::string floatingDescription(double value) {
    return shortest(value);
}
std::string floatingDescription(float value) {
    return shortest(value);
}

} // namespace analytics::detail
