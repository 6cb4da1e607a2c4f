#pragma once

#include "ui/ViewCore.h"

#include <optional>
#include <vector>

namespace ui {

// Children layered back to front, aligned in the largest.
struct ZStackNode {
    Alignment alignment = Alignment::center;
    NodeOutline describe() const;
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};
// Children top to bottom.
struct VStackNode {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing = std::nullopt; // absent: the framework's default spacing
    NodeOutline describe() const;
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};
// Children side by side.
struct HStackNode {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing = std::nullopt;
    NodeOutline describe() const;
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};
// Takes the room a stack has left along its axis.
struct SpacerNode {
    NodeOutline describe() const { return {"Spacer"}; }
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};

// The three stacks drawn. Along its axis a stack offers its children room in order of their
// flexibility, the least flexible first, each an even share of what is left; a spacer sits
// flush against its neighbours unless the stack sets its own spacing.
class StackDrawable final : public Drawable {
public:
    enum class Axis { horizontal, vertical, layered };
    StackDrawable(Axis axis, Alignment alignment, std::optional<double> spacing,
                  std::vector<std::unique_ptr<Drawable>> children);

    std::string_view name() const override;
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    std::vector<Rect> placeChildren(Rect frame, const LayoutContext& context) const override;

private:
    Size stackSize(Proposal proposal, const LayoutContext& context, std::vector<Size>* sizes) const;
    double spacingBefore(std::size_t index) const;

    Axis axis_;
    Alignment alignment_;
    std::optional<double> spacing_;
};

class SpacerDrawable final : public Drawable {
public:
    explicit SpacerDrawable(std::optional<double> minLength = std::nullopt)
        : minLength_(minLength) {}
    std::string_view name() const override { return "Spacer"; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    std::optional<double> spacerMinLength() const override { return minLength_.value_or(defaultSpacing); }

private:
    std::optional<double> minLength_;
};

View ZStack(Alignment alignment, std::vector<View> children);
View ZStack(std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::vector<View> children);
View VStack(std::vector<View> children);
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
View HStack(VerticalAlignment alignment, std::vector<View> children);
View HStack(std::vector<View> children);
View Spacer();

} // namespace ui
