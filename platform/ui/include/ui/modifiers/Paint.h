#pragma once

#include "ui/ViewCore.h"
#include "ui/modifiers/Layout.h"

#include <string_view>

// Modifiers that change how a view is painted, or paint views of their own with it.
namespace ui {

struct Opacity {
    double value = 1;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
};
struct Background {
    View content;
    Alignment alignment = Alignment::center;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
    Background resolved(const Environment& environment) const;
};
struct ClipShape {
    View shape;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
    ClipShape resolved(const Environment& environment) const;
};
struct WidgetAccentable {
    bool accentable = true;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
};

// Where a container background goes; the platform has one place, the widget's.
enum class ContainerBackgroundPlacement { widget };
std::string_view name(ContainerBackgroundPlacement placement);

struct ContainerBackground {
    ContainerBackgroundPlacement placement;
    Alignment alignment = Alignment::center;
    View content;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
    ContainerBackground resolved(const Environment& environment) const;
};

// Paints its content into a layer laid down at an opacity.
class OpacityDrawable final : public ModifierDrawable {
public:
    OpacityDrawable(std::unique_ptr<Drawable> content, double opacity)
        : ModifierDrawable(std::move(content))
        , opacity_(opacity) {}
    std::string_view name() const override { return "Opacity"; }
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;

private:
    double opacity_;
};

// Its content sized by itself, the background behind it at the content's size.
class BackgroundDrawable final : public Drawable {
public:
    BackgroundDrawable(std::unique_ptr<Drawable> content, std::unique_ptr<Drawable> background,
                       Alignment alignment);
    std::string_view name() const override { return "Background"; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    std::vector<Rect> placeChildren(Rect frame, const LayoutContext& context) const override;
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;

private:
    Alignment alignment_;
};

// Paints its content inside its frame's shape.
class ClipDrawable final : public ModifierDrawable {
public:
    ClipDrawable(std::unique_ptr<Drawable> content, ShapeGeometry shape)
        : ModifierDrawable(std::move(content))
        , shape_(shape) {}
    std::string_view name() const override { return "Clip"; }
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;

private:
    ShapeGeometry shape_;
};

// Paints its content in the accent group: in the accent mode when the picture is tinted.
class AccentableDrawable final : public ModifierDrawable {
public:
    using ModifierDrawable::ModifierDrawable;
    std::string_view name() const override { return "Accentable"; }
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;
};

} // namespace ui
