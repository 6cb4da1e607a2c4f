#pragma once

#include "ui/ViewCore.h"

#include <optional>

// Modifiers that change where and how large a view is.
namespace ui {

struct Padding {
    EdgeSet edges;
    double length = 0;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
};
// .frame(width:height:alignment:); an absent side keeps the child's size.
struct Frame {
    std::optional<double> width = std::nullopt;
    std::optional<double> height = std::nullopt;
    Alignment alignment = Alignment::center;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
};
// .frame(minWidth:idealWidth:maxWidth:minHeight:idealHeight:maxHeight:alignment:)
struct FlexibleFrame {
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> idealWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> idealHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;
    Alignment alignment = Alignment::center;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
};
// An absent ratio keeps the content's own.
struct AspectRatio {
    std::optional<double> ratio = std::nullopt;
    ContentMode contentMode;
    void outline(OutlineWriter& writer) const;
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const;
};

// A drawable that holds one other, the content it modifies (its only child).
class ModifierDrawable : public Drawable {
public:
    explicit ModifierDrawable(std::unique_ptr<Drawable> content);
    // By default the content's own size.
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;

protected:
    const Drawable& content() const { return child(0); }
};

// A fixed frame: its width and height where set, the content's own where not; the content is
// offered the frame and aligned in it.
class FrameDrawable final : public ModifierDrawable {
public:
    FrameDrawable(std::unique_ptr<Drawable> content, std::optional<double> width,
                  std::optional<double> height, Alignment alignment);
    std::string_view name() const override { return "Frame"; }
    std::optional<double> width() const { return width_; }
    std::optional<double> height() const { return height_; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    std::vector<Rect> placeChildren(Rect frame, const LayoutContext& context) const override;

private:
    std::optional<double> width_;
    std::optional<double> height_;
    Alignment alignment_;
};

// A flexible frame: the content's size, widened to the proposal up to the maximum and held at
// least at the minimum.
class FlexibleFrameDrawable final : public ModifierDrawable {
public:
    FlexibleFrameDrawable(std::unique_ptr<Drawable> content, const FlexibleFrame& frame);
    std::string_view name() const override { return "FlexibleFrame"; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    std::vector<Rect> placeChildren(Rect frame, const LayoutContext& context) const override;

private:
    Proposal contentProposal(Proposal proposal) const;
    FlexibleFrame frame_;
};

class PaddingDrawable final : public ModifierDrawable {
public:
    PaddingDrawable(std::unique_ptr<Drawable> content, EdgeInsets insets);
    std::string_view name() const override { return "Padding"; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    std::vector<Rect> placeChildren(Rect frame, const LayoutContext& context) const override;

private:
    EdgeInsets insets_;
};

// The content offered the size with the ratio (width / height; absent: its ideal one) that fits
// in or fills the proposal.
class AspectRatioDrawable final : public ModifierDrawable {
public:
    AspectRatioDrawable(std::unique_ptr<Drawable> content, std::optional<double> ratio, ContentMode mode);
    std::string_view name() const override { return "AspectRatio"; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;

private:
    std::optional<double> ratio_;
    ContentMode mode_;
};

} // namespace ui
