/*
 * Writes a view tree as indented text, two spaces per level. print writes a node's head with its
 * role prefix, then its attributes one level deeper, then lets each modifier print itself through
 * the writer, then recurses into the children with the roles the node names. Modifiers write
 * through line and lineWithView at depth_, so print sets depth_ before each modifier. outline
 * resolves the view against the environment before printing.
 */
#include "ui/Outline.h"

#include "ui/OutlineWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ui {

namespace outlining {

// Negative zero also compares equal to 0 here, so it prints as "0".
std::string number(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "infinity" : "-infinity";
    if (value == 0)
        return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string name(HorizontalAlignment alignment) {
    switch (alignment) {
    case HorizontalAlignment::leading:
        return "leading";
    case HorizontalAlignment::center:
        return "center";
    case HorizontalAlignment::trailing:
        return "trailing";
    }
    return "unknown";
}

std::string name(VerticalAlignment alignment) {
    switch (alignment) {
    case VerticalAlignment::top:
        return "top";
    case VerticalAlignment::center:
        return "center";
    case VerticalAlignment::bottom:
        return "bottom";
    }
    return "unknown";
}

// A centred axis is dropped: (leading, center) gives "leading", and (center, center) gives
// "center". Otherwise the vertical name leads and the horizontal one is capitalised, so (trailing,
// top) gives "topTrailing".
std::string name(Alignment alignment) {
    if (alignment.vertical == VerticalAlignment::center)
        return name(alignment.horizontal);
    if (alignment.horizontal == HorizontalAlignment::center)
        return name(alignment.vertical);
    auto horizontal = name(alignment.horizontal);
    // Every horizontal name begins with a lower-case ASCII letter, so this shift makes it upper
    // case.
    horizontal[0] = static_cast<char>(horizontal[0] - 'a' + 'A');
    return name(alignment.vertical) + horizontal;
}

Arguments& Arguments::add(std::string text) {
    // Separates items after the first with a comma: adding "a" and then "b" gives "a, b".
    text_ += (text_.empty() ? "" : ", ") + text;
    return *this;
}

Arguments& Arguments::add(std::string_view label, const std::optional<double>& value) {
    if (value)
        add(std::string(label) + ": " + number(*value));
    return *this;
}

std::string Arguments::in(std::string_view head) const {
    // With no arguments the head stands alone, without empty parentheses.
    return text_.empty() ? std::string(head) : std::string(head) + "(" + text_ + ")";
}

} // namespace outlining

void OutlineWriter::lineAt(int depth, std::string_view text) {
    text_.append(static_cast<std::size_t>(depth) * 2, ' ');
    text_ += text;
    text_ += '\n';
}

void OutlineWriter::line(std::string_view text) {
    lineAt(depth_, text);
}

void OutlineWriter::lineWithView(std::string_view name, const View& content,
                                 const outlining::Arguments& rest) {
    // A view that prints as one line (no modifiers, attributes or children) goes inside the
    // parentheses; any other is printed under the modifier's line.
    OutlineWriter single;
    single.print(content, 0);
    std::string text = single.text();
    // Exactly one newline means the content printed as a single line; that newline is dropped
    // before the line goes inside the parentheses.
    if (std::count(text.begin(), text.end(), '\n') == 1) {
        text.pop_back();
        line(std::string(name) + "(" + text + (rest.empty() ? "" : ", " + rest.text()) + ")");
        return;
    }
    line(rest.in(name));
    // print moves depth_ while it runs the content's modifiers, so the caller's depth is put back
    // for any lines the calling modifier still writes.
    const int depth = depth_;
    print(content, depth + 1);
    depth_ = depth;
}

void OutlineWriter::print(const View& view, int depth, std::string_view role) {
    const NodeOutline described = view.node().describe();
    lineAt(depth, std::string(role) + described.head);
    for (const auto& attribute : described.attributes)
        lineAt(depth + 1, attribute);
    for (const auto& modifier : view.modifiers()) {
        depth_ = depth + 1;
        modifier->outline(*this);
    }
    const auto& children = view.children();
    for (std::size_t i = 0; i < children.size(); ++i)
        print(children[i], depth + 1, i < described.childRoles.size() ? described.childRoles[i] : "");
}

std::string outline(const View& view, const Environment& environment) {
    OutlineWriter writer;
    writer.print(view.resolved(environment), 0);
    return writer.text();
}

} // namespace ui
