/*
 * Turns a view tree into the drawable tree that layout and painting use. build passes each
 * modifier's values down, has the node make its drawable, then wraps that drawable in each
 * modifier in turn. buildChildren flattens unmodified holder nodes into their parent's list, and
 * buildInPlace makes one drawable from them.
 */
#include "ui/View.h"

namespace ui {

std::unique_ptr<Drawable> DrawableBuilder::build(const View& view, Inherited inherited) const {
    // Modifiers apply innermost first; those that pass something down reach the content whatever
    // their place, and an inner one wins over an outer one.
    const auto& modifiers = view.modifiers();
    // The list is innermost first, so walking it backwards lets inner modifiers overwrite outer
    // ones.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        (*it)->passDown(inherited);
    // inherited is this call's own copy, so what the modifiers passed down reaches only this
    // subtree.
    auto drawable = view.node().makeDrawable(view, *this, inherited);
    // Each wrap encloses the previous result: for [padding, background] the background sits behind
    // the padded content.
    for (const auto& modifier : modifiers)
        drawable = modifier->wrap(std::move(drawable), *this, inherited);
    return drawable;
}

std::vector<std::unique_ptr<Drawable>> DrawableBuilder::buildChildren(const View& view,
                                                                      const Inherited& inherited) const {
    std::vector<std::unique_ptr<Drawable>> built;
    for (const auto& child : view.children()) {
        // A holder with modifiers is built whole so they have a drawable to wrap; nested holders
        // flatten recursively.
        if (child.modifiers().empty() && child.node().holdsOnlyItsChildren()) {
            for (auto& held : buildChildren(child, inherited))
                built.push_back(std::move(held));
            continue;
        }
        built.push_back(build(child, inherited));
    }
    return built;
}

std::unique_ptr<Drawable> DrawableBuilder::buildInPlace(const View& view, const Inherited& inherited) const {
    auto children = buildChildren(view, inherited);
    // No children gives an EmptyDrawable; several are layered and centred.
    if (children.size() == 1)
        return std::move(children.front());
    if (children.empty())
        return std::make_unique<EmptyDrawable>();
    return std::make_unique<StackDrawable>(StackDrawable::Axis::layered, Alignment::center, std::nullopt,
                                           std::move(children));
}

std::unique_ptr<Drawable> ViewNode::makeDrawable(const View& view, const DrawableBuilder& builder,
                                                 const Inherited& inherited) const {
    return builder.buildInPlace(view, inherited);
}

void ViewModifier::passDown(Inherited&) const {}

std::unique_ptr<Drawable> ViewModifier::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                             const Inherited&) const {
    return content;
}

} // namespace ui
