#pragma once

#include "ui/ViewCore.h"
#include "uikit/UIImage.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class ResizingMode { tile, stretch };

// How a picture is painted in a drawing whose accent group is tinted: in its own colours, in the
// accent, in grey levels, or in grey levels of the accent.
enum class AccentedRenderingMode { fullColor, accented, desaturated, accentedDesaturated };
std::string_view name(AccentedRenderingMode mode);

enum class TemplateRenderingMode { original, template_ };

// A picture: an asset, a system symbol, or a UIKit image (ui/Image.h builds them).
struct ImageNode {
    enum class Source { asset, systemSymbol, uiImage };
    Source source = Source::asset;
    // The asset or symbol name; empty for an image made from a UIKit image.
    std::string name;
    // The picture to draw: the decoded asset or the UIKit image; null for a symbol and for an
    // asset the catalogue lacks.
    std::shared_ptr<const uikit::UIImage> picture;
    struct Resizable {
        EdgeInsets capInsets;
        ResizingMode resizingMode = ResizingMode::stretch;
        bool operator==(const Resizable&) const = default;
    };
    std::optional<Resizable> resizable = std::nullopt;
    std::optional<TemplateRenderingMode> renderingMode = std::nullopt;
    std::optional<AccentedRenderingMode> widgetAccentedRenderingMode = std::nullopt;

    NodeOutline describe() const;
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
    // The picture drawn: its own, or the symbol's.
    std::shared_ptr<const uikit::UIImage> drawnPicture() const;
};

// A picture drawn: its own size in points (pixels over pointScale), or the space it is offered
// when resizable.
class ImageDrawable final : public Drawable {
public:
    ImageDrawable(std::shared_ptr<const uikit::UIImage> image, double pointScale, bool resizable,
                  ImagePaint paint)
        : image_(std::move(image))
        , pointScale_(pointScale)
        , resizable_(resizable)
        , paint_(std::move(paint)) {}

    std::string_view name() const override { return "Image"; }
    const ImagePaint& imagePaint() const { return paint_; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;

private:
    std::shared_ptr<const uikit::UIImage> image_;
    double pointScale_;
    bool resizable_;
    ImagePaint paint_;
};

} // namespace ui
