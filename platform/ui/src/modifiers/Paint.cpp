/*
 * Paint modifiers change how content is drawn rather than how it is sized. Opacity composites a
 * layer, a clip restricts drawing to a shape, and accentable switches the paint mode; backgrounds
 * add a second drawable behind the content. Each modifier's wrap builds its drawable from the
 * content, building any view it carries with the same inherited state, and outline writes it as a
 * modifier line.
 */
#include "ui/modifiers/Paint.h"

#include "ui/OutlineWriter.h"
#include "ui/views/Shapes.h"
#include "ui/views/Stacks.h"

namespace ui {

std::string_view name(ContainerBackgroundPlacement placement) {
    switch (placement) {
    case ContainerBackgroundPlacement::widget:
        return "widget";
    }
    // Values outside the listed case fall back to unknown.
    return "unknown";
}

void OpacityDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const {
    // Children paint into a separate layer that endLayer composites at the opacity, so the opacity
    // applies to the children together.
    context.beginLayer();
    painter.paintChildren(context, placed);
    context.endLayer(opacity_);
}

BackgroundDrawable::BackgroundDrawable(std::unique_ptr<Drawable> content,
                                       std::unique_ptr<Drawable> background, Alignment alignment)
    : Drawable(drawables(std::move(content), std::move(background)))
    , alignment_(alignment) {}

Size BackgroundDrawable::sizeThatFits(Proposal proposal, const LayoutContext& context) const {
    // Only the content sizes the pair; the background takes whatever frame the content gets.
    return child(0).sizeThatFits(proposal, context);
}

std::vector<Rect> BackgroundDrawable::placeChildren(Rect frame, const LayoutContext& context) const {
    // The content fills the frame; the background is proposed the frame and aligned in it.
    return {frame, layout::alignedChild(child(1), alignment_, frame, {frame.size.width, frame.size.height},
                                        context)};
}

void BackgroundDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const {
    // The background goes behind what it backs, though it is laid out after it.
    for (std::size_t i = placed.children.size(); i-- > 0;)
        painter.paint(context, placed.children[i]);
}

void ClipDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const {
    // Save and restore keep the clip to this subtree.
    context.save();
    context.clip(shape_, placed.frame);
    painter.paintChildren(context, placed);
    context.restore();
}

void AccentableDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const {
    context.save();
    // The accent paint mode applies only while the painter is accenting, and restore undoes it for
    // later siblings.
    if (painter.accenting())
        context.setPaintMode(painter.accentMode());
    painter.paintChildren(context, placed);
    context.restore();
}

std::unique_ptr<Drawable> Opacity::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                        const Inherited&) const {
    return std::make_unique<OpacityDrawable>(std::move(content), value);
}

std::unique_ptr<Drawable> Background::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                           const Inherited& inherited) const {
    return std::make_unique<BackgroundDrawable>(std::move(content), builder.build(this->content, inherited),
                                                alignment);
}

std::unique_ptr<Drawable> ClipShape::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                          const Inherited& inherited) const {
    // The shape view cuts with the outline its kind draws (its own modifiers aside); a view that
    // draws none cuts its frame.
    const auto drawn = shape.node().makeDrawable(shape, builder, inherited);
    // The drawable built here serves only to read its shape and is discarded once the shape is
    // taken.
    const auto* outline = dynamic_cast<const ShapeDrawable*>(drawn.get());
    return std::make_unique<ClipDrawable>(std::move(content), outline ? outline->shape() : ShapeGeometry{});
}

std::unique_ptr<Drawable> WidgetAccentable::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                                 const Inherited&) const {
    // A false flag returns the content unwrapped, so no extra drawable is added.
    if (!accentable)
        return content;
    return std::make_unique<AccentableDrawable>(std::move(content));
}

std::unique_ptr<Drawable> ContainerBackground::wrap(std::unique_ptr<Drawable> content,
                                                    const DrawableBuilder& builder,
                                                    const Inherited& inherited) const {
    // The container background fills the widget behind the content; the accented and vibrant
    // modes leave it out, and so do spaces that never show it.
    if (!builder.style().showsContainerBackground || !builder.family().showsContainerBackground)
        return content;
    // The background is listed first in the layered stack, ahead of the content.
    return std::make_unique<StackDrawable>(
        StackDrawable::Axis::layered, alignment, std::nullopt,
        drawables(builder.build(this->content, inherited), std::move(content)));
}

void Opacity::outline(OutlineWriter& writer) const {
    writer.line(".opacity(" + outlining::number(value) + ")");
}

void Background::outline(OutlineWriter& writer) const {
    outlining::Arguments rest;
    // Center is the default alignment and is omitted.
    if (alignment != Alignment::center)
        rest.add("alignment: " + outlining::name(alignment));
    writer.lineWithView(".background", content, rest);
}

Background Background::resolved(const Environment& environment) const {
    // Resolving reaches only the carried view; alignment is copied as is.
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
    // The placement is always written, unlike alignment, which is dropped at center.
    rest.add("for: " + std::string(name(placement)));
    if (alignment != Alignment::center)
        rest.add("alignment: " + outlining::name(alignment));
    writer.lineWithView(".containerBackground", content, rest);
}

ContainerBackground ContainerBackground::resolved(const Environment& environment) const {
    return {placement, alignment, content.resolved(environment)};
}

} // namespace ui
