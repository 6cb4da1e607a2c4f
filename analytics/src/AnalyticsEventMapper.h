#pragma once

#include "foundation/Value.h"

#include <string>
#include <string_view>

namespace analytics {

// Rewrites the app's camel-case identifiers into the lower-case words a service expects, with
// the separator of the mapper's template. Event names, parameter keys, user-property names and
// user-property value texts all go through mapName; parameter values never change.
class AnalyticsEventMapper {
public:
    virtual ~AnalyticsEventMapper() = default;

    virtual std::string mapName(std::string_view name) const = 0;
    virtual foundation::Dictionary mapParameters(const foundation::Dictionary& parameters) const = 0;
};

// The rewriting with a replacement template over the two capture groups of each split:
//  1. A name with a "(" keeps only the part before it, trimmed of white space and line breaks,
//     then of double quotes (an enumeration case's payload is dropped this way).
//  2. A run of capitals is split from a following capitalised word or digit (XMLParser).
//  3. A lower-case letter or digit is split from a following capital.
//  4. The result is lower-cased with full Unicode case mapping.
// The work is done on the whole text in UTF-16, so any character takes part.
std::string mapName(std::string_view name, std::u16string_view replacement);

// Every key through mapName, values unchanged. Keys that map to the same text keep the value
// of the key that comes last in the map's order.
foundation::Dictionary mapParameters(const foundation::Dictionary& parameters,
                                     std::u16string_view replacement);

class AmplitudeAnalyticsEventMapper final : public AnalyticsEventMapper {
public:
    static constexpr std::u16string_view replacementTemplate = u"$1 $2";

    std::string mapName(std::string_view name) const override {
        return analytics::mapName(name, replacementTemplate);
    }
    foundation::Dictionary mapParameters(const foundation::Dictionary& parameters) const override {
        return analytics::mapParameters(parameters, replacementTemplate);
    }
};

class FirebaseAnalyticsEventMapper final : public AnalyticsEventMapper {
public:
    static constexpr std::u16string_view replacementTemplate = u"$1_$2";

    std::string mapName(std::string_view name) const override {
        return analytics::mapName(name, replacementTemplate);
    }
    foundation::Dictionary mapParameters(const foundation::Dictionary& parameters) const override {
        return analytics::mapParameters(parameters, replacementTemplate);
    }
};

} // namespace analytics
