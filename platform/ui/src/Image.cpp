#include "ui/Image.h"

namespace ui {

Image::Image(std::shared_ptr<const uikit::UIImage> uiImage)
    : uiImage_(uiImage ? std::move(uiImage) : std::make_shared<const uikit::UIImage>()) {}

} // namespace ui
