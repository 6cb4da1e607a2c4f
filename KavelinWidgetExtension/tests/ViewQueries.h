#pragma once

// Questions a test asks of a view tree resolved for an environment.

#include "ui/Environment.h"
#include "ui/View.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace widget::testing {

inline void visit(const ui::View& view, const std::function<void(const ui::View&)>& visitor) {
    visitor(view);
    for (const auto& child : view.children())
        visit(child, visitor);
}

// The names of the custom views in the tree, outermost first.
inline std::vector<std::string> customViewNames(const ui::View& resolved) {
    std::vector<std::string> names;
    visit(resolved, [&](const ui::View& view) {
        if (const auto* custom = view.as<ui::CustomNode>())
            names.push_back(custom->name);
    });
    return names;
}

// The first node of the tree named so (a custom view), or null.
inline const ui::View* findCustom(const ui::View& resolved, const std::string& name) {
    const ui::View* found = nullptr;
    visit(resolved, [&](const ui::View& view) {
        const auto* custom = view.as<ui::CustomNode>();
        if (!found && custom && custom->name == name)
            found = &view;
    });
    return found;
}

template <class Modifier> const Modifier* modifier(const ui::View& view) {
    return view.modifier<Modifier>();
}

template <class Modifier> bool has(const ui::View& view) {
    return modifier<Modifier>(view) != nullptr;
}

// Every node of a kind, in tree order.
template <class Node> std::vector<const ui::View*> nodes(const ui::View& resolved) {
    std::vector<const ui::View*> found;
    visit(resolved, [&](const ui::View& view) {
        if (view.as<Node>())
            found.push_back(&view);
    });
    return found;
}

// The plain text of a text node: its string runs joined (dates and images left out).
inline std::string plainText(const ui::View& text) {
    std::string joined;
    for (const auto& run : text.as<ui::TextNode>()->runs)
        if (const auto* string = std::get_if<std::string>(&run.content))
            joined += *string;
    return joined;
}

inline std::vector<std::string> texts(const ui::View& resolved) {
    std::vector<std::string> found;
    for (const auto* text : nodes<ui::TextNode>(resolved))
        found.push_back(plainText(*text));
    return found;
}

} // namespace widget::testing
