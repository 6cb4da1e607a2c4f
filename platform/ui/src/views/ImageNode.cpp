/*
 * Turns image views into drawables and outlines; an ImageNode's picture comes from an asset, a
 * system symbol or a supplied picture. makeDrawable picks the scale and tint, and ImageDrawable
 * sizes by the picture's size in points and draws it with that paint. describe writes a head
 * naming the source, followed by resizable, rendering mode and accented mode attributes.
 */
#include "ui/views/ImageNode.h"

#include "ui/OutlineWriter.h"
#include "ui/Resources.h"
#include "ui/modifiers/Layout.h"

#include <cmath>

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
        // An asset whose picture is absent is outlined as missing.
        return "Image(" + outlining::quotedText(image.name) + (image.picture ? ")" : ", missing)");
    case ImageNode::Source::systemSymbol:
        return "Image(systemName: " + outlining::quotedText(image.name) + ")";
    case ImageNode::Source::uiImage:
        // A supplied picture is outlined by its size, or as empty when absent or empty.
        if (!image.picture || image.picture->isEmpty())
            return "Image(uiImage: empty)";
        return "Image(uiImage: " + number(image.picture->size().width) + " x " +
               number(image.picture->size().height) + ")";
    }
    return "Image";
}

} // namespace

std::shared_ptr<const uikit::UIImage> ImageNode::drawnPicture() const {
    // Symbols are looked up by name in the shared resources instead of using the stored picture.
    if (source == Source::systemSymbol)
        return Resources::shared().systemSymbol(name);
    return picture;
}

std::unique_ptr<Drawable> ImageNode::makeDrawable(const View&, const DrawableBuilder& builder,
                                                  const Inherited& inherited) const {
    auto image = drawnPicture();
    const bool symbol = source == Source::systemSymbol;
    // Asset pictures are made for the screen's scale; a photo keeps one pixel per point.
    const double scale = source == Source::asset ? builder.family().scale : 1;
    ImagePaint paint;
    // Symbols and template pictures take the foreground colour.
    if (symbol || renderingMode == TemplateRenderingMode::template_)
        paint.templateColor = builder.foreground(inherited);
    // Only full colour keeps the colours when tinted; an unset mode does not.
    paint.keepsColorsWhenTinted = widgetAccentedRenderingMode == AccentedRenderingMode::fullColor;
    if (symbol && image && !resizable) {
        // A symbol that is not resizable is as tall as the text around it.
        const auto natural = image->size();
        const double height = builder.font(inherited).size();
        // The width keeps the symbol's aspect: a 20×10 symbol with a 17-point font becomes 34×17,
        // and a zero-height picture becomes a square.
        const double width = natural.height > 0 ? height * natural.width / natural.height : height;
        // The inner image is made resizable so that it stretches to the fixed frame.
        return std::make_unique<FrameDrawable>(
            std::make_unique<ImageDrawable>(std::move(image), scale, true, std::move(paint)), width, height,
            Alignment::center);
    }
    // Resizability here is just whether resizable options are present.
    return std::make_unique<ImageDrawable>(std::move(image), scale, resizable.has_value(), std::move(paint));
}

Size ImageDrawable::sizeThatFits(Proposal p, const LayoutContext&) const {
    Size natural = image_ ? image_->size() : Size{};
    // A zero or non-finite scale leaves the size as is; otherwise 120×60 at scale 3 gives 40×20
    // points.
    if (pointScale_ > 0 && std::isfinite(pointScale_))
        natural = {natural.width / pointScale_, natural.height / pointScale_};
    if (!resizable_)
        return natural;
    // A resizable image takes the proposed size, falling back to its natural size where the
    // proposal gives none.
    return {layout::orDefault(p.width, natural.width), layout::orDefault(p.height, natural.height)};
}

void ImageDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter&) const {
    // Without a picture nothing is painted.
    if (image_)
        context.drawImage(image_, placed.frame, paint_);
}

NodeOutline ImageNode::describe() const {
    NodeOutline outline{head(*this)};
    if (resizable) {
        outlining::Arguments arguments;
        const auto& insets = resizable->capInsets;
        // Default insets and a non-tile mode are left out, so a plain resizable prints without
        // arguments.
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
