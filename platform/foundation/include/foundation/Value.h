#pragma once

#include "foundation/Date.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace foundation {

class Value;
using Data = std::vector<std::uint8_t>;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;

// One property-list value: what crosses the platform in dictionaries from the phone, user
// defaults and app-group data. Typed accessors answer "absent" (a null pointer or an empty
// optional) for a value of another type; nothing throws on a mismatch.
class Value {
public:
    enum class Type { string, integer, unsignedInteger, real, boolean, date, data, array, dictionary };

    Value()
        : storage_(std::string()) {}
    Value(std::string text)
        : storage_(std::move(text)) {}
    Value(const char* text)
        : storage_(std::string(text)) {}
    Value(bool flag)
        : storage_(flag) {}
    Value(double number)
        : storage_(number) {}
    Value(float number)
        : storage_(static_cast<double>(number)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I number) {
        if constexpr (std::is_signed_v<I>) {
            storage_ = static_cast<std::int64_t>(number);
        } else {
            storage_ = static_cast<std::uint64_t>(number);
        }
    }
    Value(Date date)
        : storage_(date) {}
    Value(Data bytes)
        : storage_(std::move(bytes)) {}
    Value(Array items)
        : storage_(std::move(items)) {}
    Value(Dictionary entries)
        : storage_(std::move(entries)) {}

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNumber() const {
        return type() == Type::integer || type() == Type::unsignedInteger || type() == Type::real;
    }

    const std::string* string() const { return std::get_if<std::string>(&storage_); }
    std::optional<bool> boolean() const { return get<bool>(); }
    std::optional<Date> date() const { return get<Date>(); }
    std::optional<double> real() const { return get<double>(); }
    const Data* data() const { return std::get_if<Data>(&storage_); }
    const Array* array() const { return std::get_if<Array>(&storage_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&storage_); }
    Array* array() { return std::get_if<Array>(&storage_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&storage_); }

    // Any number (signed, unsigned or real) as a 64-bit float.
    std::optional<double> number() const;

    // A number that converts to I without loss: an integer within I's range, or a real that is
    // a whole number within it. Fractions, out-of-range values and non-numbers give nothing.
    template <std::integral I> std::optional<I> exactInteger() const;

    // The entry under key when this is a dictionary holding one.
    const Value* operator[](const std::string& key) const;

    // Numbers compare by value across the integer kinds (the property-list formats keep no
    // difference between a small unsigned and a small signed integer); everything else by type
    // and content. Every value equals itself, a real that is not a number too, so a value read
    // back equals the one that was written.
    friend bool operator==(const Value& a, const Value& b);

private:
    template <class T> std::optional<T> get() const {
        if (auto p = std::get_if<T>(&storage_))
            return *p;
        return std::nullopt;
    }

    std::variant<std::string, std::int64_t, std::uint64_t, double, bool, Date, Data, Array, Dictionary>
        storage_;
};

template <std::integral I> std::optional<I> Value::exactInteger() const {
    using Limits = std::numeric_limits<I>;
    if (auto p = std::get_if<std::int64_t>(&storage_)) {
        if (*p < 0 && !Limits::is_signed)
            return std::nullopt;
        if (std::cmp_less(*p, Limits::min()) || std::cmp_greater(*p, Limits::max()))
            return std::nullopt;
        return static_cast<I>(*p);
    }
    if (auto p = std::get_if<std::uint64_t>(&storage_)) {
        if (std::cmp_greater(*p, Limits::max()))
            return std::nullopt;
        return static_cast<I>(*p);
    }
    if (auto p = std::get_if<double>(&storage_)) {
        const double v = *p;
        if (!std::isfinite(v) || std::trunc(v) != v)
            return std::nullopt;
        // Bounds as doubles: min is a power of two (exact); max + 1 is one too.
        if (v < static_cast<double>(Limits::min()) || v >= static_cast<double>(Limits::max()) + 1.0)
            return std::nullopt;
        return static_cast<I>(v);
    }
    return std::nullopt;
}

} // namespace foundation
