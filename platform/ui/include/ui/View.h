#pragma once

#include "foundation/Date.h"
#include "foundation/URL.h"
#include "ui/Color.h"
#include "ui/Environment.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "uikit/UIImage.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Declarative views as values. A view is an immutable tree: each node has its kind with typed
// attributes (ViewContent), the modifiers applied to it in order (Modifier), and its children.
// View code builds trees and never draws; the outline printer and the drawing pass walk them.
// Copies share their nodes, so building a tree out of others is cheap.
namespace ui {

class View;
class Environment;

namespace detail {
struct Node;
// A view type of the program's own (a struct with a name and a body), kept until its body is
// asked for with an environment.
struct CustomBody {
    virtual ~CustomBody() = default;
    virtual View body(const Environment& environment) const = 0;
};
} // namespace detail

// ---- Node kinds and their attributes --------------------------------------------------------

struct ZStackNode {
    Alignment alignment = Alignment::center;
};
struct VStackNode {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing = std::nullopt; // absent: the framework's default spacing
};
struct HStackNode {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing = std::nullopt;
};
struct SpacerNode {};
struct GroupNode {};
struct EmptyNode {};
// The branch an "if" chose; its child is that branch's view, none for a false "if" without else.
struct ConditionalNode {
    bool condition = false;
};

enum class ResizingMode { tile, stretch };

// How a picture is painted in a drawing whose accent group is tinted: in its own colours, in the
// accent, in grey levels, or in grey levels of the accent.
enum class AccentedRenderingMode { fullColor, accented, desaturated, accentedDesaturated };
// Where a container background goes; the platform has one place, the widget's.
enum class ContainerBackgroundPlacement { widget };

std::string_view name(AccentedRenderingMode mode);
std::string_view name(ContainerBackgroundPlacement placement);
enum class TemplateRenderingMode { original, template_ };

struct ImageNode {
    enum class Source { asset, systemSymbol, uiImage };
    Source source = Source::asset;
    // The asset or symbol name; empty for an image made from a UIKit image.
    std::string name;
    // The picture to draw: the decoded asset or the UIKit image; null for a symbol and for an
    // asset the catalogue lacks.
    std::shared_ptr<const uikit::UIImage> picture;
    struct Resizable {
        EdgeInsets capInsets;
        ResizingMode resizingMode = ResizingMode::stretch;
        bool operator==(const Resizable&) const = default;
    };
    std::optional<Resizable> resizable = std::nullopt;
    std::optional<TemplateRenderingMode> renderingMode = std::nullopt;
    std::optional<AccentedRenderingMode> widgetAccentedRenderingMode = std::nullopt;
};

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

struct TextNode {
    std::vector<TextRun> runs;
    // For a localized text: the key looked up and the table; absent for a verbatim text.
    std::optional<std::string> key = std::nullopt;
    std::optional<std::string> table = std::nullopt;
};

struct ShapeStroke {
    Color color;
    StrokeStyle style;
};
// How a shape is painted: filled, stroked, both (fill below stroke), or neither (then it is
// drawn in the foreground style, or only cuts, as a clip shape).
struct ShapePaint {
    std::optional<Color> fill = std::nullopt;
    std::optional<ShapeStroke> stroke = std::nullopt;
};
struct CircleNode {
    ShapePaint paint;
};
struct RoundedRectangleNode {
    Size cornerSize;
    RoundedCornerStyle style = RoundedCornerStyle::circular;
    ShapePaint paint;
};

struct ColorNode {
    Color color;
};

// A gauge; its two children are the label and the current-value label (EmptyView when absent).
struct GaugeNode {
    double value = 0;
    double lowerBound = 0;
    double upperBound = 1;
};

// A tap target opening a URL; its one child is the label.
struct LinkNode {
    std::string destination;
};

// A view type of the program's own; once resolved, its one child is the body.
struct CustomNode {
    std::string name;
    std::shared_ptr<const detail::CustomBody> body;
};

using ViewContent = std::variant<ZStackNode, VStackNode, HStackNode, SpacerNode, GroupNode, EmptyNode,
                                 ConditionalNode, TextNode, ImageNode, CircleNode, RoundedRectangleNode,
                                 ColorNode, GaugeNode, LinkNode, CustomNode>;

// The kinds in the order of ViewContent.
enum class ViewKind {
    zStack,
    vStack,
    hStack,
    spacer,
    group,
    empty,
    conditional,
    text,
    image,
    circle,
    roundedRectangle,
    color,
    gauge,
    link,
    custom
};

// ---- Modifiers ------------------------------------------------------------------------------

struct Padding;
struct Frame;
struct FlexibleFrame;
struct Opacity;
struct FontModifier;
struct FontWeightModifier;
struct ForegroundColor;
struct ForegroundStyle;
struct LineLimit;
struct MultilineTextAlignment;
struct Background;
struct ClipShape;
struct AspectRatio;
struct Unredacted;
struct WidgetURL;
struct WidgetAccentable;
struct ContainerBackground;
struct GaugeStyleModifier;

using Modifier =
    std::variant<Padding, Frame, FlexibleFrame, Opacity, FontModifier, FontWeightModifier, ForegroundColor,
                 ForegroundStyle, LineLimit, MultilineTextAlignment, Background, ClipShape, AspectRatio,
                 Unredacted, WidgetURL, WidgetAccentable, ContainerBackground, GaugeStyleModifier>;

enum class GaugeStyle { accessoryCircular };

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

    // A node of that kind, for the builders below.
    static View make(ViewContent content, std::vector<View> children = {});

    ViewKind kind() const;
    const ViewContent& content() const;
    template <class T> const T* as() const { return std::get_if<T>(&content()); }
    const std::vector<View>& children() const;
    // In the order they were applied, innermost first.
    const std::vector<Modifier>& modifiers() const;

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

protected:
    explicit View(std::shared_ptr<const detail::Node> node)
        : node_(std::move(node)) {}
    View withModifier(Modifier modifier) const;
    View withContent(ViewContent content) const;

private:
    std::shared_ptr<const detail::Node> node_;
};

struct Padding {
    EdgeSet edges;
    double length = 0;
};
// .frame(width:height:alignment:); an absent side keeps the child's size.
struct Frame {
    std::optional<double> width = std::nullopt;
    std::optional<double> height = std::nullopt;
    Alignment alignment = Alignment::center;
};
// .frame(minWidth:idealWidth:maxWidth:minHeight:idealHeight:maxHeight:alignment:)
struct FlexibleFrame {
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> idealWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> idealHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;
    Alignment alignment = Alignment::center;
};
struct Opacity {
    double value = 1;
};
struct FontModifier {
    Font font;
};
struct FontWeightModifier {
    Font::Weight weight;
};
struct ForegroundColor {
    Color color;
};
struct ForegroundStyle {
    Color style;
};
struct LineLimit {
    std::optional<int> lines = std::nullopt;
};
struct MultilineTextAlignment {
    TextAlignment alignment;
};
struct Background {
    View content;
    Alignment alignment = Alignment::center;
};
struct ClipShape {
    View shape;
};
// An absent ratio keeps the content's own.
struct AspectRatio {
    std::optional<double> ratio = std::nullopt;
    ContentMode contentMode;
};
struct Unredacted {};
struct WidgetURL {
    std::string url;
};
struct WidgetAccentable {
    bool accentable = true;
};
struct ContainerBackground {
    ContainerBackgroundPlacement placement;
    Alignment alignment = Alignment::center;
    View content;
};
struct GaugeStyleModifier {
    GaugeStyle style;
};

namespace detail {
struct Node {
    ViewContent content;
    std::vector<View> children;
    std::vector<Modifier> modifiers;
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

template <CustomView V>
View::View(V view)
    : View(make(
          CustomNode{std::string(V::name), std::make_shared<detail::CustomBodyOf<V>>(std::move(view))})) {}

// ---- Builders -------------------------------------------------------------------------------

View ZStack(Alignment alignment, std::vector<View> children);
View ZStack(std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::vector<View> children);
View VStack(std::vector<View> children);
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
View HStack(VerticalAlignment alignment, std::vector<View> children);
View HStack(std::vector<View> children);
View Spacer();
View Group(std::vector<View> children);
View EmptyView();
// `if condition { then }` and `if condition { then } else { otherwise }` in a view's body.
View If(bool condition, View then);
View If(bool condition, View then, View otherwise);

struct ClosedRange {
    double lowerBound = 0;
    double upperBound = 1;
};
// Gauge(value:in:label:currentValueLabel:); pass EmptyView() for a label that is not there.
View Gauge(double value, ClosedRange in, View label, View currentValueLabel);
// Link(destination:label:)
View Link(std::string destination, View label);
View Link(const foundation::URL& destination, View label);

} // namespace ui
