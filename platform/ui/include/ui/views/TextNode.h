#pragma once

#include "foundation/Date.h"
#include "ui/ViewCore.h"
#include "ui/views/ImageNode.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// One run of a text: a string, a date shown in the relative style, or an image set in the line.
struct RelativeDate {
    foundation::Date date;
};
struct TextRun {
    std::variant<std::string, RelativeDate, ImageNode> content;
    std::optional<Font> font = std::nullopt;
    std::optional<Font::Weight> fontWeight = std::nullopt;
    std::optional<Color> foregroundColor = std::nullopt;
    std::optional<Color> foregroundStyle = std::nullopt;

    bool hasStyle() const { return font || fontWeight || foregroundColor || foregroundStyle; }
};

// A text (ui/Text.h builds them).
struct TextNode {
    std::vector<TextRun> runs;
    // For a localized text: the key looked up and the table; absent for a verbatim text.
    std::optional<std::string> key = std::nullopt;
    std::optional<std::string> table = std::nullopt;

    NodeOutline describe() const;
};

} // namespace ui
