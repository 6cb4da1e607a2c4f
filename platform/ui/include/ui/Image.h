#pragma once

#include "uikit/UIImage.h"

#include <memory>

namespace ui {

// The declarative framework's image value. Made from a UIKit image (Image(uiImage:)); it shares
// that image rather than copying its pixels, so entries stay cheap to copy.
class Image {
public:
    explicit Image(std::shared_ptr<const uikit::UIImage> uiImage);

    const uikit::UIImage& uiImage() const { return *uiImage_; }

private:
    std::shared_ptr<const uikit::UIImage> uiImage_;
};

} // namespace ui
