#include "ui/views/ImageNode.h"

#include "ui/OutlineWriter.h"

namespace ui {

using outlining::number;

std::string_view name(AccentedRenderingMode mode) {
    switch (mode) {
    case AccentedRenderingMode::fullColor:
        return "fullColor";
    case AccentedRenderingMode::accented:
        return "accented";
    case AccentedRenderingMode::desaturated:
        return "desaturated";
    case AccentedRenderingMode::accentedDesaturated:
        return "accentedDesaturated";
    }
    return "unknown";
}

namespace {

std::string head(const ImageNode& image) {
    switch (image.source) {
    case ImageNode::Source::asset:
        return "Image(" + outlining::quotedText(image.name) + (image.picture ? ")" : ", missing)");
    case ImageNode::Source::systemSymbol:
        return "Image(systemName: " + outlining::quotedText(image.name) + ")";
    case ImageNode::Source::uiImage:
        if (!image.picture || image.picture->isEmpty())
            return "Image(uiImage: empty)";
        return "Image(uiImage: " + number(image.picture->size().width) + " x " +
               number(image.picture->size().height) + ")";
    }
    return "Image";
}

} // namespace

NodeOutline ImageNode::describe() const {
    NodeOutline outline{head(*this)};
    if (resizable) {
        outlining::Arguments arguments;
        const auto& insets = resizable->capInsets;
        if (insets != EdgeInsets{})
            arguments.add("capInsets: " + number(insets.top) + " " + number(insets.leading) + " " +
                          number(insets.bottom) + " " + number(insets.trailing));
        if (resizable->resizingMode == ResizingMode::tile)
            arguments.add("resizingMode: tile");
        outline.attributes.push_back(arguments.in(".resizable"));
    }
    if (renderingMode)
        outline.attributes.push_back(
            std::string(".renderingMode(") +
            (*renderingMode == TemplateRenderingMode::template_ ? "template" : "original") + ")");
    if (widgetAccentedRenderingMode)
        outline.attributes.push_back(".widgetAccentedRenderingMode(" +
                                     std::string(ui::name(*widgetAccentedRenderingMode)) + ")");
    return outline;
}

} // namespace ui
