#pragma once

#include "foundation/Escaping.h"
#include "ui/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

// What view kinds and modifiers print their outline lines with (see ui/Outline.h for the form).
namespace ui {

class View;

namespace outlining {

// A number in its shortest exact form: "16", "0.5", "infinity".
std::string number(double value);
// A text in double quotes, escaped as every printer escapes it, so that it never breaks a line.
using foundation::quotedText;

std::string name(HorizontalAlignment alignment);
std::string name(VerticalAlignment alignment);
// "center", "leading", "bottomTrailing".
std::string name(Alignment alignment);

// "name: value" pieces joined by ", ", in the order given.
class Arguments {
public:
    Arguments& add(std::string text);
    // Left out when absent.
    Arguments& add(std::string_view label, const std::optional<double>& value);
    // "head(pieces)", or the head alone when there are none.
    std::string in(std::string_view head) const;
    bool empty() const { return text_.empty(); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace outlining

// Writes the outline of a tree. A modifier writes its lines through it at the depth of the
// node's modifiers.
class OutlineWriter {
public:
    // A line at the modifiers' depth.
    void line(std::string_view text);
    // A modifier that holds a view: "name(view, rest)" when the view prints as one line, else
    // "name(rest)" with the view's outline under it.
    void lineWithView(std::string_view name, const View& content, const outlining::Arguments& rest = {});

    // A node, its modifiers and children, the node's line at depth and prefixed with role.
    void print(const View& view, int depth, std::string_view role = "");
    const std::string& text() const { return text_; }

private:
    void lineAt(int depth, std::string_view text);

    std::string text_;
    int depth_ = 0;
};

} // namespace ui
