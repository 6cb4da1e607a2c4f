/*
 * Reads numbers and dictionary entries out of a Value and compares two Values. Integers of either
 * signedness are equal when they hold the same number, and two NaN reals are equal.
 */
#include "foundation/Value.h"

namespace foundation {

std::optional<double> Value::number() const {
    if (auto p = std::get_if<std::int64_t>(&storage_))
        return static_cast<double>(*p);
    if (auto p = std::get_if<std::uint64_t>(&storage_))
        return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&storage_))
        return *p;
    return std::nullopt;
}

const Value* Value::operator[](const std::string& key) const {
    const auto* entries = dictionary();
    if (!entries)
        return nullptr;
    auto it = entries->find(key);
    return it == entries->end() ? nullptr : &it->second;
}

bool operator==(const Value& a, const Value& b) {
    const bool aInteger = a.type() == Value::Type::integer || a.type() == Value::Type::unsignedInteger;
    const bool bInteger = b.type() == Value::Type::integer || b.type() == Value::Type::unsignedInteger;
    if (aInteger && bInteger) {
        if (auto x = a.exactInteger<std::int64_t>())
            return *x == b.exactInteger<std::int64_t>();
        return a.exactInteger<std::uint64_t>() == b.exactInteger<std::uint64_t>();
    }
    if (a.type() == Value::Type::real && b.type() == Value::Type::real) {
        const double x = *a.real();
        const double y = *b.real();
        // NaN never equals itself under ==, so two NaNs are matched explicitly to keep equality
        // reflexive.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    // Any other mix falls to variant comparison, which is false when the held alternatives differ,
    // so an integer never equals a real of the same value.
    return a.storage_ == b.storage_;
}

} // namespace foundation
