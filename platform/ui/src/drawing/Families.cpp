/*
 * Holds a fixed table of display families, each giving a name, a size, a scale factor, a corner
 * shape, background and foreground colours and a final number. families() exposes the whole table
 * in declaration order, and familyNamed() finds one entry in it. The table is a constexpr static
 * array, so both read shared immutable data and need no setup.
 */
#include "ui/drawing/Families.h"

#include <array>

namespace ui::drawing {

namespace {

// phoneScale is shared by the seven system and accessory rows; watchScale is used only by the
// graphicRectangular row.
constexpr double phoneScale = 3;
constexpr double watchScale = 2;
// Shared by the four system rows; each accessory and graphic row gives its own shape instead.
constexpr Shape widgetCorners{ShapeKind::roundedRectangle, 22};
constexpr RGBA homeScreen = RGBA::white();
constexpr RGBA lockScreen{0.16, 0.17, 0.19, 1};
constexpr RGBA watchFace = RGBA::black();

// clang-format off
constexpr std::array familyTable{
    Family{"systemSmall",          {170, 170}, phoneScale, widgetCorners,                      homeScreen, RGBA::black(), 17},
    Family{"systemMedium",         {364, 170}, phoneScale, widgetCorners,                      homeScreen, RGBA::black(), 17},
    Family{"systemLarge",          {364, 382}, phoneScale, widgetCorners,                      homeScreen, RGBA::black(), 17},
    Family{"systemExtraLarge",     {715, 338}, phoneScale, widgetCorners,                      homeScreen, RGBA::black(), 17},
    Family{"accessoryCircular",    {76, 76},   phoneScale, {ShapeKind::circle, 0},             lockScreen, RGBA::white(), 15},
    Family{"accessoryRectangular", {172, 76},  phoneScale, {ShapeKind::roundedRectangle, 12}, lockScreen, RGBA::white(), 15},
    Family{"accessoryInline",      {257, 26},  phoneScale, {ShapeKind::rectangle, 0},          lockScreen, RGBA::white(), 15},
    Family{"graphicRectangular",   {171, 54},  watchScale, {ShapeKind::roundedRectangle, 10}, watchFace,  RGBA::white(), 15},
};
// clang-format on

} // namespace

std::span<const Family> families() {
    // The span views static storage, so it stays valid for the whole run of the program.
    return familyTable;
}

std::optional<Family> familyNamed(std::string_view name) {
    // Linear scan with exact, case-sensitive comparison; the match is returned by value, and an
    // unknown name yields nullopt.
    for (const auto& family : familyTable)
        if (family.name == name)
            return family;
    return std::nullopt;
}

} // namespace ui::drawing
