#pragma once

#include "foundation/Bundle.h"
#include "ui/View.h"
#include "uikit/UIImage.h"

#include <memory>
#include <string>

namespace ui {

// An image view: a picture of the asset catalogue, a system symbol, or a UIKit image (a member's
// photo). Image-only calls return an Image; view modifiers return a View.
class Image : public View {
public:
    // Image("appIcon"): the picture of the main bundle's asset catalogue, or of the given bundle.
    // One the catalogue lacks, or that does not decode, draws nothing.
    explicit Image(std::string name);
    Image(std::string name, const foundation::Bundle& bundle);
    // Image(uiImage:); a null image counts as the empty one.
    explicit Image(std::shared_ptr<const uikit::UIImage> uiImage);
    // Image(systemName:)
    static Image systemName(std::string name);

    // The picture (an empty image for a symbol and a missing asset).
    const uikit::UIImage& uiImage() const;
    const ImageNode& node() const { return *as<ImageNode>(); }

    Image resizable(EdgeInsets capInsets = {}, ResizingMode resizingMode = ResizingMode::stretch) const;
    Image renderingMode(TemplateRenderingMode mode) const;
    Image widgetAccentedRenderingMode(AccentedRenderingMode mode) const;

private:
    explicit Image(ImageNode node);
};

} // namespace ui
