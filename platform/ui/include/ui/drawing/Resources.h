/*
 * Gives the drawing code short names for lookups of the process-wide resolver Resources::shared();
 * each call passes its arguments on unchanged and returns what the resolver returns.
 */
#pragma once

#include "ui/Resources.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace ui::drawing {

// The drawing's names for lookups of the shared resolver (see ui/Resources.h).

inline std::shared_ptr<const uikit::UIImage> systemSymbol(std::string_view name) {
    return Resources::shared().systemSymbol(name);
}

// The folder is moved into the shared resolver, so every user of Resources::shared() sees the
// change, not only the drawing.
inline void setSystemSymbolFolder(std::filesystem::path folder) {
    Resources::shared().setSystemSymbolFolder(std::move(folder));
}

inline std::shared_ptr<const uikit::UIImage>
decodedPicture(const std::shared_ptr<const uikit::UIImage>& image, double pixelWidth, double pixelHeight) {
    return Resources::shared().decodedPicture(image, pixelWidth, pixelHeight);
}

} // namespace ui::drawing
