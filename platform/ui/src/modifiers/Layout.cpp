#include "ui/modifiers/Layout.h"

#include "ui/OutlineWriter.h"

namespace ui {
namespace {

using outlining::number;

std::string edgesName(EdgeSet edges) {
    if (edges == EdgeSet::all)
        return "all";
    if (edges == EdgeSet::horizontal)
        return "horizontal";
    if (edges == EdgeSet::vertical)
        return "vertical";
    std::string names;
    int count = 0;
    for (const auto& [edge, name] :
         {std::pair{Edge::top, "top"}, std::pair{Edge::leading, "leading"}, std::pair{Edge::bottom, "bottom"},
          std::pair{Edge::trailing, "trailing"}})
        if (edges.contains(edge)) {
            names += (count++ ? ", " : "") + std::string(name);
        }
    return count == 1 ? names : "[" + names + "]";
}

void addAlignment(outlining::Arguments& arguments, Alignment alignment) {
    if (alignment != Alignment::center)
        arguments.add("alignment: " + outlining::name(alignment));
}

} // namespace

void Padding::outline(OutlineWriter& writer) const {
    if (edges == EdgeSet::all)
        writer.line(".padding(" + number(length) + ")");
    else
        writer.line(".padding(" + edgesName(edges) + ", " + number(length) + ")");
}

void Frame::outline(OutlineWriter& writer) const {
    outlining::Arguments arguments;
    arguments.add("width", width).add("height", height);
    addAlignment(arguments, alignment);
    writer.line(arguments.in(".frame"));
}

void FlexibleFrame::outline(OutlineWriter& writer) const {
    outlining::Arguments arguments;
    arguments.add("minWidth", minWidth)
        .add("idealWidth", idealWidth)
        .add("maxWidth", maxWidth)
        .add("minHeight", minHeight)
        .add("idealHeight", idealHeight)
        .add("maxHeight", maxHeight);
    addAlignment(arguments, alignment);
    writer.line(arguments.in(".frame"));
}

void AspectRatio::outline(OutlineWriter& writer) const {
    const std::string mode = contentMode == ContentMode::fill ? "fill" : "fit";
    if (ratio)
        writer.line(".aspectRatio(" + number(*ratio) + ", " + mode + ")");
    else
        writer.line(contentMode == ContentMode::fill ? ".scaledToFill" : ".scaledToFit");
}

} // namespace ui
