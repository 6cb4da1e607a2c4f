/*
 * Builds test families by name, and an environment set to one family and one rendering style.
 * familyNamed matches four names and returns the systemSmall family for any other name. drawingIn
 * writes that family and the named style into its own copy of the environment it is given.
 */
#pragma once

#include "ui/DrawingSpace.h"
#include "ui/drawing/Picture.h"

#include <string_view>

namespace ui::drawing::testing {

// Spaces to draw in, as the layers that own families declare theirs.
inline Family familyNamed(std::string_view name) {
    constexpr ShapeGeometry corners{ShapeKind::roundedRectangle, 22};
    constexpr Color lockScreen{0.16, 0.17, 0.19, 1};
    if (name == "systemMedium")
        return {"systemMedium", {364, 170}, 3, corners, Color::white(), Color::black(), 17};
    if (name == "accessoryCircular")
        return {"accessoryCircular", {76, 76}, 3, {ShapeKind::circle, 0}, lockScreen, Color::white(), 15};
    if (name == "accessoryRectangular")
        return {"accessoryRectangular", {172, 76}, 3, {ShapeKind::roundedRectangle, 12}, lockScreen,
                Color::white(),         15};
    if (name == "graphicRectangular")
        return {"graphicRectangular", {171, 54},      2, {ShapeKind::roundedRectangle, 10},
                Color::black(),       Color::white(), 15};
    // Any unmatched name, including an empty or misspelled one, falls through to systemSmall.
    return {"systemSmall", {170, 170}, 3, corners, Color::white(), Color::black(), 17};
}

// An environment that draws in the family and style.
inline Environment drawingIn(std::string_view family, std::string_view style = "fullColor",
                             Environment environment = {}) {
    environment.set(familyKey, familyNamed(family));
    // The style must be one that renderingStyleNamed recognises, because its result is
    // dereferenced directly.
    environment.set(renderingStyleKey, *renderingStyleNamed(style));
    return environment;
}

} // namespace ui::drawing::testing
