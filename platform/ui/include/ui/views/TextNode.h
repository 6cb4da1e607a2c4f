#pragma once

#include "foundation/Date.h"
#include "ui/ViewCore.h"
#include "ui/views/ImageNode.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// A date shown in the relative style: the time since (or until) it.
struct RelativeDate {
    foundation::Date date;
};

// One run of a text: a string, a relative date or an image set in the line, with the style it
// sets of its own. A text view holds its runs as written; the drawing resolves each (the font
// and colour it takes filled in, the date made text, the picture looked up) and the text engine
// reads the resolved run.
struct TextRun {
    using Content = std::variant<std::string, RelativeDate, ImageNode>;

    TextRun(Content content = std::string())
        : content(std::move(content)) {}
    // A resolved run: its text, or a picture in place of it as tall as the font's capitals and in
    // the run's colour (a symbol set in a line of text).
    TextRun(std::string text, Font font, Color color, std::shared_ptr<const uikit::UIImage> image = nullptr);

    Content content;
    std::optional<Font> font = std::nullopt;
    std::optional<Font::Weight> fontWeight = std::nullopt;
    std::optional<Color> foregroundColor = std::nullopt;
    std::optional<Color> foregroundStyle = std::nullopt;

    bool hasStyle() const { return font || fontWeight || foregroundColor || foregroundStyle; }

    // The run as drawn: the font with its weight, the colour (its own style before its own
    // colour before the inherited one), a date as the time from now, a symbol's picture.
    TextRun resolved(Font inheritedFont, std::optional<Font::Weight> inheritedWeight, Color inheritedColor,
                     foundation::Date now) const;

    // What the text engine reads of a resolved run.
    const std::string& text() const;
    const std::shared_ptr<const uikit::UIImage>& image() const;
    Font drawnFont() const { return font.value_or(Font::system(17)); }
    Color drawnColor() const { return foregroundColor.value_or(Color::black()); }
};

// A text of one or more runs as it is laid out.
struct TextBlock {
    std::vector<TextRun> runs;
    std::optional<int> lineLimit;
    TextAlignment alignment = TextAlignment::leading;
};

// A text (ui/Text.h builds them).
struct TextNode {
    std::vector<TextRun> runs;
    // For a localized text: the key looked up and the table; absent for a verbatim text.
    std::optional<std::string> key = std::nullopt;
    std::optional<std::string> table = std::nullopt;

    NodeOutline describe() const;
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};

// A text drawn: measured by the layout's text measurer, its first line at its frame's top.
class TextDrawable final : public Drawable {
public:
    explicit TextDrawable(TextBlock text)
        : text_(std::move(text)) {}
    std::string_view name() const override { return "Text"; }
    const TextBlock& text() const { return text_; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;

private:
    TextBlock text_;
};

// The time between two dates as a text in the relative style shows it: the two largest units,
// "2 hr, 5 min", "1 day, 3 hr", "45 sec".
std::string relativeText(foundation::Date date, foundation::Date now);

} // namespace ui
