#include "ui/modifiers/Paint.h"

#include "ui/OutlineWriter.h"

namespace ui {

std::string_view name(ContainerBackgroundPlacement placement) {
    switch (placement) {
    case ContainerBackgroundPlacement::widget:
        return "widget";
    }
    return "unknown";
}

void Opacity::outline(OutlineWriter& writer) const {
    writer.line(".opacity(" + outlining::number(value) + ")");
}

void Background::outline(OutlineWriter& writer) const {
    outlining::Arguments rest;
    if (alignment != Alignment::center)
        rest.add("alignment: " + outlining::name(alignment));
    writer.lineWithView(".background", content, rest);
}

Background Background::resolved(const Environment& environment) const {
    return {content.resolved(environment), alignment};
}

void ClipShape::outline(OutlineWriter& writer) const {
    writer.lineWithView(".clipShape", shape);
}

ClipShape ClipShape::resolved(const Environment& environment) const {
    return {shape.resolved(environment)};
}

void WidgetAccentable::outline(OutlineWriter& writer) const {
    writer.line(accentable ? ".widgetAccentable" : ".widgetAccentable(false)");
}

void ContainerBackground::outline(OutlineWriter& writer) const {
    outlining::Arguments rest;
    rest.add("for: " + std::string(name(placement)));
    if (alignment != Alignment::center)
        rest.add("alignment: " + outlining::name(alignment));
    writer.lineWithView(".containerBackground", content, rest);
}

ContainerBackground ContainerBackground::resolved(const Environment& environment) const {
    return {placement, alignment, content.resolved(environment)};
}

} // namespace ui
