#pragma once

#include "foundation/Value.h"
#include "ui/Image.h"
#include "uikit/Geometry.h"
#include "uikit/UIImage.h"

#include <functional>
#include <memory>
#include <optional>

namespace widget {

// The longer side of a member photo in a widget, in points.
inline constexpr double photoLongerSide = 150;

// The photo's size with its longer side at 150 points and the same aspect ratio; nothing for a
// size with a zero (or non-finite) side.
std::optional<uikit::CGSize> downscaledSize(uikit::CGSize size);

// Decodes photo data and redraws it at its downscaled size at the screen's scale. Null when
// there is no data, it is not an image, its pixels fail to decode or its size has a zero side;
// an empty image when the drawing context yields none. Runs on the calling thread; the data and the decoded
// pixels are released before it returns.
std::shared_ptr<const uikit::UIImage> redrawnPhoto(std::optional<foundation::Data> data);

// Redraws the photo on the global queue of default quality of service and calls the
// continuation later on the main queue with the image, or with nothing. The data is moved
// along and released with the decoded pixels before the continuation runs.
void downscaledImage(std::optional<foundation::Data> data,
                     std::function<void(std::optional<ui::Image>)> continuation);

} // namespace widget
