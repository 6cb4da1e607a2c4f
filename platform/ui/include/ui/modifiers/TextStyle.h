/*
 * Each struct holds one style value. outline writes it into the view's outline, and passDown
 * writes it into the Inherited state that DrawableBuilder::build hands to the node's drawable and
 * to its wrapping modifiers.
 */
#pragma once

#include "ui/ViewCore.h"

#include <optional>

// Modifiers that the texts, shapes and symbols under a view take up; an inner one wins.
namespace ui {

struct FontModifier {
    Font font;
    void outline(OutlineWriter& writer) const;
    void passDown(Inherited& inherited) const;
};
struct FontWeightModifier {
    Font::Weight weight;
    void outline(OutlineWriter& writer) const;
    void passDown(Inherited& inherited) const;
};
struct ForegroundColor {
    Color color;
    void outline(OutlineWriter& writer) const;
    void passDown(Inherited& inherited) const;
};
// This is kept apart from ForegroundColor because a text run that sets both uses its own style
// before its own colour.
struct ForegroundStyle {
    Color style;
    void outline(OutlineWriter& writer) const;
    void passDown(Inherited& inherited) const;
};
struct LineLimit {
    std::optional<int> lines = std::nullopt;
    void outline(OutlineWriter& writer) const;
    void passDown(Inherited& inherited) const;
};
struct MultilineTextAlignment {
    TextAlignment alignment;
    void outline(OutlineWriter& writer) const;
    void passDown(Inherited& inherited) const;
};

} // namespace ui
