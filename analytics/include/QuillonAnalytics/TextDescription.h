#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace analytics {

template <class T>
concept HasDescription = requires(const T& value) {
    { value.description() } -> std::convertible_to<std::string>;
};

// Values whose text the user-property operations can read: texts, Booleans, numbers and any
// type with a description() member.
template <class T>
concept TextDescribable =
    std::convertible_to<const T&, std::string_view> || std::is_arithmetic_v<T> || HasDescription<T>;

namespace detail {
// Shortest text that reads back as the same value; whole numbers keep a ".0".
std::string floatingDescription(double value);
std::string floatingDescription(float value);
} // namespace detail

// The text of a value: a text as it is, "true" or "false", a number in decimal.
template <TextDescribable T> std::string textDescription(const T& value) {
    if constexpr (std::convertible_to<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (HasDescription<T>) {
        return std::string(value.description());
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::integral<T>) {
        return std::to_string(value);
    } else if constexpr (std::same_as<T, float>) {
        return detail::floatingDescription(value);
    } else {
        return detail::floatingDescription(static_cast<double>(value));
    }
}

} // namespace analytics
