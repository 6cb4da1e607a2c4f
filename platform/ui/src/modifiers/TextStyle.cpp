/*
 * Text style modifiers do not wrap drawables; each passDown writes its value into the Inherited
 * state used to build descendants, overwriting any earlier value of that field. Each outline
 * writes the modifier as one call line.
 */
#include "ui/modifiers/TextStyle.h"

#include "ui/OutlineWriter.h"

namespace ui {

void FontModifier::passDown(Inherited& inherited) const {
    inherited.font = font;
}
void FontWeightModifier::passDown(Inherited& inherited) const {
    inherited.weight = weight;
}
// ForegroundColor and ForegroundStyle share the foreground field, so whichever passes down last
// replaces the other.
void ForegroundColor::passDown(Inherited& inherited) const {
    inherited.foreground = color;
}
void ForegroundStyle::passDown(Inherited& inherited) const {
    inherited.foreground = style;
}
void LineLimit::passDown(Inherited& inherited) const {
    inherited.lineLimit = lines;
}
void MultilineTextAlignment::passDown(Inherited& inherited) const {
    inherited.alignment = alignment;
}

void FontModifier::outline(OutlineWriter& writer) const {
    writer.line(".font(" + font.description() + ")");
}

void FontWeightModifier::outline(OutlineWriter& writer) const {
    writer.line(".fontWeight(" + name(weight) + ")");
}

void ForegroundColor::outline(OutlineWriter& writer) const {
    writer.line(".foregroundColor(" + color.description() + ")");
}

void ForegroundStyle::outline(OutlineWriter& writer) const {
    writer.line(".foregroundStyle(" + style.description() + ")");
}

void LineLimit::outline(OutlineWriter& writer) const {
    // No limit prints as nil.
    writer.line(".lineLimit(" + (lines ? std::to_string(*lines) : std::string("nil")) + ")");
}

void MultilineTextAlignment::outline(OutlineWriter& writer) const {
    // Unknown covers values outside the three cases.
    std::string_view name = "unknown";
    switch (alignment) {
    case TextAlignment::leading:
        name = "leading";
        break;
    case TextAlignment::center:
        name = "center";
        break;
    case TextAlignment::trailing:
        name = "trailing";
        break;
    }
    writer.line(".multilineTextAlignment(" + std::string(name) + ")");
}

} // namespace ui
