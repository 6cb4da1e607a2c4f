#pragma once

#include "foundation/URL.h"
#include "ui/Color.h"
#include "ui/Drawable.h"
#include "ui/Font.h"
#include "ui/Geometry.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The open core of the view framework. A view is an immutable tree: each node has its kind, the
// modifiers applied to it in order, and its children. A kind or a modifier is a plain struct
// that brings its own behaviour as member functions; the framework keeps it behind the
// interfaces below and never lists the kinds, so a new one is a new struct in a file of its own.
//
// A node kind has
//     NodeOutline describe() const;                                 // its outline
// and may have
//     std::unique_ptr<Drawable> makeDrawable(const View&, const DrawableBuilder&,
//                                            const Inherited&) const; // its drawn form
//     std::vector<View> resolvedChildren(const std::vector<View>&, const Environment&) const;
//     static constexpr bool holdsOnlyItsChildren = true;            // lays out as its children
// A kind without a drawn form of its own draws as its children (see DrawableBuilder).
// A modifier has
//     void outline(OutlineWriter&) const;
// and may have
//     void passDown(Inherited&) const;                              // to texts and shapes below
//     std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable>, const DrawableBuilder&,
//                                    const Inherited&) const;       // around the drawn form
//     Modifier resolved(const Environment&) const;                  // views it holds, resolved
namespace ui {

class View;
class Environment;
class OutlineWriter;
struct FlexibleFrame;
enum class ContainerBackgroundPlacement;
enum class GaugeStyle;

// How a node prints in an outline: its head line, the lines of its own attributes, and the
// roles its children are shown with ("label: "), first child first.
struct NodeOutline {
    std::string head;
    std::vector<std::string> attributes = {};
    std::vector<std::string> childRoles = {};
};

class ViewNode {
public:
    virtual ~ViewNode() = default;

    virtual NodeOutline describe() const = 0;
    // The drawn form of a resolved view of this kind.
    virtual std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                                   const Inherited& inherited) const;
    // The children of the node built for an environment (a view type's body); most kinds keep
    // their own.
    virtual std::vector<View> resolvedChildren(const std::vector<View>& children,
                                               const Environment& environment) const;
    // A node that only holds others (a group, a chosen branch, a link, a view type's body)
    // lays out as what it holds: inside a stack its children take its place.
    virtual bool holdsOnlyItsChildren() const { return false; }

    // The attributes of a node of kind T, or null for a node of another kind.
    template <class T> const T* as() const;
};

class ViewModifier {
public:
    virtual ~ViewModifier() = default;

    virtual void outline(OutlineWriter& writer) const = 0;
    // What it sets for the texts, shapes and symbols of the view it modifies.
    virtual void passDown(Inherited& inherited) const;
    // The drawn form of the modified view with this modifier applied; by default the same.
    virtual std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
    // The modifier with the views it holds resolved for an environment; null when it holds none.
    virtual std::shared_ptr<const ViewModifier> resolved(const Environment& environment) const;

    // The attributes of a modifier of type T, or null for another modifier.
    template <class T> const T* as() const;
};

template <class T>
concept NodeKind = std::copy_constructible<T> && requires(const T& node) {
    { node.describe() } -> std::same_as<NodeOutline>;
};

template <class T>
concept ModifierKind = std::copy_constructible<T> && requires(const T& modifier, OutlineWriter& writer) {
    modifier.outline(writer);
};

namespace detail {

template <class T> struct NodeModel final : ViewNode {
    explicit NodeModel(T value)
        : value(std::move(value)) {}
    NodeOutline describe() const override { return value.describe(); }
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const override {
        if constexpr (requires { value.makeDrawable(view, builder, inherited); })
            return value.makeDrawable(view, builder, inherited);
        else
            return ViewNode::makeDrawable(view, builder, inherited);
    }
    std::vector<View> resolvedChildren(const std::vector<View>& children,
                                       const Environment& environment) const override {
        if constexpr (requires { value.resolvedChildren(children, environment); })
            return value.resolvedChildren(children, environment);
        else
            return ViewNode::resolvedChildren(children, environment);
    }
    bool holdsOnlyItsChildren() const override {
        if constexpr (requires { T::holdsOnlyItsChildren; })
            return T::holdsOnlyItsChildren;
        else
            return false;
    }
    T value;
};

template <class T> struct ModifierModel final : ViewModifier {
    explicit ModifierModel(T value)
        : value(std::move(value)) {}
    void outline(OutlineWriter& writer) const override { value.outline(writer); }
    void passDown(Inherited& inherited) const override {
        if constexpr (requires { value.passDown(inherited); })
            value.passDown(inherited);
    }
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder& builder,
                                   const Inherited& inherited) const override {
        if constexpr (requires { value.wrap(std::move(content), builder, inherited); })
            return value.wrap(std::move(content), builder, inherited);
        else
            return content;
    }
    std::shared_ptr<const ViewModifier> resolved(const Environment& environment) const override {
        if constexpr (requires { value.resolved(environment); })
            return std::make_shared<const ModifierModel>(value.resolved(environment));
        else
            return ViewModifier::resolved(environment);
    }
    T value;
};

} // namespace detail

template <class T> const T* ViewNode::as() const {
    const auto* model = dynamic_cast<const detail::NodeModel<T>*>(this);
    return model ? &model->value : nullptr;
}

template <class T> const T* ViewModifier::as() const {
    const auto* model = dynamic_cast<const detail::ModifierModel<T>*>(this);
    return model ? &model->value : nullptr;
}

namespace detail {
struct Node;
// A view type of the program's own (a struct with a name and a body), kept until its body is
// asked for with an environment.
struct CustomBody {
    virtual ~CustomBody() = default;
    virtual View body(const Environment& environment) const = 0;
};
} // namespace detail

template <class V>
concept CustomView = requires {
    { V::name } -> std::convertible_to<std::string_view>;
}
&&(
    requires(const V& view, const Environment& environment) {
        { view.body(environment) } -> std::convertible_to<View>;
    } ||
    requires(const V& view) {
        { view.body() } -> std::convertible_to<View>;
    });

// ---- The view value -------------------------------------------------------------------------

// Copies share their nodes, so building a tree out of others is cheap.
class View {
public:
    // EmptyView.
    View();
    // A colour fills the space it is given.
    View(const Color& color);
    // A view type of the program's own: a struct with `static constexpr std::string_view name`
    // and `View body(const Environment&) const` (or `body()` when it reads no environment). Its
    // body is built when the tree is resolved for an environment.
    template <CustomView V> View(V view);

    // A node of that kind with its children, for the builders.
    template <NodeKind T> static View make(T node, std::vector<View> children = {}) {
        return View(std::make_shared<const detail::NodeModel<T>>(std::move(node)), std::move(children));
    }
    // This view with one more modifier applied (outermost).
    template <ModifierKind M> View modified(M modifier) const {
        return withModifier(std::make_shared<const detail::ModifierModel<M>>(std::move(modifier)));
    }

    const ViewNode& node() const;
    template <class T> const T* as() const { return node().template as<T>(); }
    const std::vector<View>& children() const;
    // In the order they were applied, innermost first.
    const std::vector<std::shared_ptr<const ViewModifier>>& modifiers() const;
    // The first modifier of type M, or null.
    template <class M> const M* modifier() const {
        for (const auto& applied : modifiers())
            if (const auto* found = applied->template as<M>())
                return found;
        return nullptr;
    }

    // The tree with the body of every custom view built for this environment (each custom node
    // then has its body as its one child). Walk a resolved tree.
    View resolved(const Environment& environment) const;

    // Modifiers: each returns a new view, this one with the modifier applied.
    View padding(EdgeSet edges, double length) const;
    View padding(double length) const;
    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center) const;
    View frame(const FlexibleFrame& frame) const;
    View opacity(double opacity) const;
    View font(Font font) const;
    View fontWeight(Font::Weight weight) const;
    View foregroundColor(Color color) const;
    View foregroundStyle(Color style) const;
    View lineLimit(std::optional<int> lines) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View background(View content, Alignment alignment = Alignment::center) const;
    View clipShape(View shape) const;
    View aspectRatio(std::optional<double> ratio, ContentMode contentMode) const;
    View scaledToFill() const;
    View scaledToFit() const;
    View unredacted() const;
    View widgetURL(std::string url) const;
    // Absent: no link, the view unchanged (as the platform treats widgetURL(nil)).
    View widgetURL(const std::optional<foundation::URL>& url) const;
    View widgetAccentable(bool accentable = true) const;
    View containerBackground(ContainerBackgroundPlacement placement, Alignment alignment, View content) const;
    View gaugeStyle(GaugeStyle style) const;

private:
    View(std::shared_ptr<const ViewNode> node, std::vector<View> children);
    explicit View(std::shared_ptr<const detail::Node> node)
        : node_(std::move(node)) {}
    View withModifier(std::shared_ptr<const ViewModifier> modifier) const;

    std::shared_ptr<const detail::Node> node_;
};

namespace detail {
struct Node {
    std::shared_ptr<const ViewNode> kind;
    std::vector<View> children;
    std::vector<std::shared_ptr<const ViewModifier>> modifiers;
};

template <class V> struct CustomBodyOf final : CustomBody {
    explicit CustomBodyOf(V view)
        : view(std::move(view)) {}
    View body(const Environment& environment) const override {
        if constexpr (requires { view.body(environment); })
            return view.body(environment);
        else
            return view.body();
    }
    V view;
};
} // namespace detail

// A view type of the program's own; once resolved, its one child is the body.
struct CustomNode {
    std::string name;
    std::shared_ptr<const detail::CustomBody> body;

    NodeOutline describe() const { return {name}; }
    std::vector<View> resolvedChildren(const std::vector<View>& children,
                                       const Environment& environment) const;
    static constexpr bool holdsOnlyItsChildren = true;
};

template <CustomView V>
View::View(V view)
    : View(make(
          CustomNode{std::string(V::name), std::make_shared<detail::CustomBodyOf<V>>(std::move(view))})) {}

} // namespace ui
