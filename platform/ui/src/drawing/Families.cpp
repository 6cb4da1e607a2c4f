#include "ui/drawing/Families.h"

#include <array>

namespace ui::drawing {

namespace {

constexpr double phoneScale = 3;
constexpr double watchScale = 2;

constexpr std::array familyTable{
    Family{"systemSmall", {170, 170}, phoneScale},     Family{"systemMedium", {364, 170}, phoneScale},
    Family{"systemLarge", {364, 382}, phoneScale},     Family{"systemExtraLarge", {715, 338}, phoneScale},
    Family{"accessoryCircular", {76, 76}, phoneScale}, Family{"accessoryRectangular", {172, 76}, phoneScale},
    Family{"accessoryInline", {257, 26}, phoneScale},  Family{"graphicRectangular", {178.5, 54}, watchScale},
};

} // namespace

std::span<const Family> families() {
    return familyTable;
}

std::optional<Family> familyNamed(std::string_view name) {
    for (const auto& family : familyTable)
        if (family.name == name)
            return family;
    return std::nullopt;
}

} // namespace ui::drawing
