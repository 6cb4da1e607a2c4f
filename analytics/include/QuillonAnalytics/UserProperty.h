#pragma once

#include "QuillonAnalytics/TextDescription.h"

#include <concepts>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

namespace analytics {

// A user-property key. It serves as the key of the maps handed to AnalyticsManager, so an
// implementation also provides equality and hashing (std::hash) or ordering, as its map needs.
class UserProperty {
public:
    virtual ~UserProperty() = default;

    virtual std::string name() const = 0;
};

// One entry of a user-property map as the back ends take it: the key's name and the value's
// text description, in the map's order.
struct UserPropertyValue {
    std::string name;
    std::string description;
    bool operator==(const UserPropertyValue&) const = default;
};
using UserPropertyValues = std::vector<UserPropertyValue>;

// A map (or any range of pairs) from a UserProperty type to values with a text description.
template <class Map>
concept UserPropertyMap = std::ranges::input_range<const Map> &&
    requires(std::ranges::range_reference_t<const Map> entry) {
    requires std::derived_from<std::remove_cvref_t<decltype(entry.first)>, UserProperty>;
    requires TextDescribable<std::remove_cvref_t<decltype(entry.second)>>;
};

template <UserPropertyMap Map> UserPropertyValues userPropertyValues(const Map& properties) {
    UserPropertyValues values;
    for (const auto& [property, value] : properties)
        values.push_back({property.name(), textDescription(value)});
    return values;
}

} // namespace analytics
