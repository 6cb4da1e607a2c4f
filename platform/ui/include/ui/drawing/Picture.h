#pragma once

#include "ui/Drawable.h"
#include "ui/DrawingSpace.h"
#include "ui/Environment.h"
#include "ui/View.h"
#include "ui/drawing/Canvas.h"
#include "ui/drawing/CanvasContext.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui::drawing {

// fullColor, accented, vibrant: named as the platform names the modes.
std::span<const RenderingStyle> renderingStyles();
std::optional<RenderingStyle> renderingStyleNamed(std::string_view name);

// A tree laid out in a family's space and drawn at its scale in a style, over the style's
// backdrop or else the family's surface, clipped to the family's outline. Null only when the family's size
// cannot be a canvas.
std::unique_ptr<Canvas> render(const Drawable& root, const Family& family, const RenderingStyle& style,
                               const TextEngine& engine);

// One picture of a contact sheet and the line written under it; the sheet lets go of the
// picture once it has painted it.
struct SheetItem {
    std::string caption;
    std::unique_ptr<Canvas> picture;
};

struct SheetRow {
    std::string title;
    std::vector<SheetItem> items;
};

// Rows of pictures, each under its title and over its caption, on a plain background, drawn at
// scale; each picture is painted straight from its own canvas, which is then released. Null
// when the sheet would be larger than a canvas may be.
std::unique_ptr<Canvas> contactSheet(std::vector<SheetRow> rows, double scale, const TextEngine& engine);

// A picture a program writes: its file name (without ".png"), and the row and caption it has on
// the contact sheet.
struct NamedPicture {
    std::string file;
    std::string row;
    std::string caption;
    std::unique_ptr<Canvas> canvas;
};

// Writes every picture as "<file>.png" into folder (made when missing), then the contact sheet
// of them all as "<sheetFile>.png", rows in the order they first appear; each picture is let go
// of once it is on the sheet. The reason of the first failure, or nothing.
std::optional<std::string> writePictures(const std::filesystem::path& folder,
                                         std::vector<NamedPicture> pictures, std::string_view sheetFile,
                                         const TextEngine& engine);

} // namespace ui::drawing
