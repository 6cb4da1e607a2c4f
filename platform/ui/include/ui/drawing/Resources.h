#pragma once

#include "uikit/UIImage.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace ui::drawing {

// The pictures that trees and drawings look up, each kept once per process and safe to use from
// several threads at once.

// System symbols are small pictures of our own, kept as the asset catalogue of the folder
// "SystemSymbols" next to the program ("Assets/<name>.png"), each read once. Null for a name that
// has none, or that is not a plain file name.
std::shared_ptr<const uikit::UIImage> systemSymbol(std::string_view name);
// Points the lookup at another folder (a test's own).
void setSystemSymbolFolder(std::filesystem::path folder);

// The image's pixels for a rectangle of that many device pixels, or null. A picture drawn again
// at the same size is not decoded again: the pixels are kept (within a memory budget, the least
// recently drawn let go of first) for as long as the image lives.
std::shared_ptr<const uikit::UIImage> decodedPicture(const std::shared_ptr<const uikit::UIImage>& image,
                                                     double pixelWidth, double pixelHeight);

} // namespace ui::drawing
