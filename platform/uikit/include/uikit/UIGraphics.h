#pragma once

#include "uikit/Geometry.h"
#include "uikit/UIImage.h"

#include <memory>

namespace uikit {

// Bitmap image contexts, as UIKit's functions of the same names: each thread has its own stack
// of contexts, and drawing goes to the top one.

// Opens a context of size points; a scale of 0 means the main screen's scale. A context whose
// pixel size is zero or too large has no bitmap, and its image is null.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);

// The current context's picture as an image, or null when there is no usable context.
std::shared_ptr<const UIImage> UIGraphicsGetImageFromCurrentImageContext();

void UIGraphicsEndImageContext();

namespace detail {
struct ImageContext;
// The top context of this thread, or null.
ImageContext* currentImageContext();
Bitmap* bitmapOf(ImageContext& context);
double scaleOf(const ImageContext& context);
} // namespace detail

} // namespace uikit
