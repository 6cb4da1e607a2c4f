#pragma once

#include "ui/Color.h"
#include "ui/Drawable.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/views/TextNode.h"
#include "uikit/Geometry.h"
#include "uikit/UIImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::drawing {

// The fontconfig family list for a design: the wanted face first, then ones that stand in for
// it, then the face for Chinese, Japanese and Korean, which the design faces lack, ending in a
// generic family, so that a machine without the faces still draws text.
const char* fontFamilies(Font::Design design);

// Lays texts out with pango in points, independent of the pixel scale they are later drawn at:
// metrics are unhinted and glyph positions unrounded, so a size measured here is the size drawn.
// An engine is safe to share between threads: it measures and draws one text at a time, so
// threads that draw much text at once do better with an engine each.
class TextEngine final : public TextMeasurer {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The size the text takes within a proposal: with no width it keeps to one line per
    // paragraph; with a width it wraps there (and reports its own width when narrower); with a
    // height or a line limit it drops the lines that do not fit and ends the last with an
    // ellipsis. An empty text measures zero.
    uikit::CGSize measure(const TextBlock& text, std::optional<double> width = std::nullopt,
                          std::optional<double> height = std::nullopt) const override;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace ui::drawing
