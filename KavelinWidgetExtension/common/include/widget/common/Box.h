#pragma once

#include "foundation/Value.h"

#include <optional>

namespace widget {

// A coded wrapper around one optional value; the phone app stores each member's widget model
// in one. A box without a value counts as no model.
template <class T> struct Box {
    static constexpr const char* valueKey = "value";

    std::optional<T> value;

    bool operator==(const Box&) const = default;

    // The key "value" is written only when there is a value.
    foundation::Value encoded() const {
        foundation::Dictionary entries;
        if (value)
            entries[valueKey] = value->encoded();
        return entries;
    }

    // Nothing unless the value is a dictionary whose "value", when present, decodes as T.
    static std::optional<Box> decode(const foundation::Value& coded) {
        if (!coded.dictionary())
            return std::nullopt;
        const auto* inner = coded[valueKey];
        if (!inner)
            return Box{};
        auto decoded = T::decode(*inner);
        if (!decoded)
            return std::nullopt;
        return Box{std::move(decoded)};
    }
};

} // namespace widget
