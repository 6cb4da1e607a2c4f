#pragma once

#include <optional>
#include <string_view>

namespace clockkit {

// The shapes a complication takes on a watch face, with the platform's raw values.
enum class CLKComplicationFamily : int {
    modularSmall = 0,
    modularLarge = 1,
    utilitarianSmall = 2,
    utilitarianLarge = 3,
    circularSmall = 4,
    utilitarianSmallFlat = 6,
    extraLarge = 7,
    graphicCorner = 8,
    graphicBezel = 9,
    graphicCircular = 10,
    graphicRectangular = 11,
    graphicExtraLarge = 12,
};

// The family's name as written in code ("graphicCorner").
std::string_view familyName(CLKComplicationFamily family);
// The family of that name, if there is one.
std::optional<CLKComplicationFamily> familyNamed(std::string_view name);

} // namespace clockkit
