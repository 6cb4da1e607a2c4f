/*
 * Maps each complication family to its name and back by searching one fixed table, giving
 * "unknown" or no family when nothing matches.
 */
#include "clockkit/CLKComplicationFamily.h"

#include <array>
#include <utility>

namespace clockkit {

namespace {

// The table's order is the search order. The size 12 must match the number of rows listed.
constexpr std::array<std::pair<CLKComplicationFamily, std::string_view>, 12> families{{
    {CLKComplicationFamily::modularSmall, "modularSmall"},
    {CLKComplicationFamily::modularLarge, "modularLarge"},
    {CLKComplicationFamily::utilitarianSmall, "utilitarianSmall"},
    {CLKComplicationFamily::utilitarianLarge, "utilitarianLarge"},
    {CLKComplicationFamily::circularSmall, "circularSmall"},
    {CLKComplicationFamily::utilitarianSmallFlat, "utilitarianSmallFlat"},
    {CLKComplicationFamily::extraLarge, "extraLarge"},
    {CLKComplicationFamily::graphicCorner, "graphicCorner"},
    {CLKComplicationFamily::graphicBezel, "graphicBezel"},
    {CLKComplicationFamily::graphicCircular, "graphicCircular"},
    {CLKComplicationFamily::graphicRectangular, "graphicRectangular"},
    {CLKComplicationFamily::graphicExtraLarge, "graphicExtraLarge"},
}};

} // namespace

std::string_view familyName(CLKComplicationFamily family) {
    for (const auto& [candidate, name] : families)
        if (candidate == family)
            return name;
    // A family left out of the table is named "unknown"; nothing throws.
    return "unknown";
}

std::optional<CLKComplicationFamily> familyNamed(std::string_view name) {
    for (const auto& [family, candidate] : families)
        if (candidate == name)
            return family;
    // Matching is exact and case-sensitive, so for example "ModularSmall" finds no family.
    return std::nullopt;
}

} // namespace clockkit
