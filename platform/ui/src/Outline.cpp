#include "ui/Outline.h"

#include "Format.h"
#include "foundation/ISO8601.h"

#include <algorithm>
#include <sstream>

namespace ui {
namespace {

using detail::formatNumber;
using detail::quotedText;

std::string alignmentName(HorizontalAlignment alignment) {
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

std::string alignmentName(VerticalAlignment alignment) {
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

std::string alignmentName(Alignment alignment) {
    if (alignment.vertical == VerticalAlignment::center)
        return alignmentName(alignment.horizontal);
    if (alignment.horizontal == HorizontalAlignment::center)
        return alignmentName(alignment.vertical);
    auto horizontal = alignmentName(alignment.horizontal);
    horizontal[0] = static_cast<char>(horizontal[0] - 'a' + 'A');
    return alignmentName(alignment.vertical) + horizontal;
}

std::string edgesName(EdgeSet edges) {
    if (edges == EdgeSet::all)
        return "all";
    if (edges == EdgeSet::horizontal)
        return "horizontal";
    if (edges == EdgeSet::vertical)
        return "vertical";
    std::string names;
    int count = 0;
    for (const auto& [edge, name] :
         {std::pair{Edge::top, "top"}, std::pair{Edge::leading, "leading"}, std::pair{Edge::bottom, "bottom"},
          std::pair{Edge::trailing, "trailing"}})
        if (edges.contains(edge)) {
            names += (count++ ? ", " : "") + std::string(name);
        }
    return count == 1 ? names : "[" + names + "]";
}

std::string textAlignmentName(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::leading:
        return "leading";
    case TextAlignment::center:
        return "center";
    case TextAlignment::trailing:
        return "trailing";
    }
    return "unknown";
}

std::string lineCapName(LineCap cap) {
    switch (cap) {
    case LineCap::butt:
        return "butt";
    case LineCap::round:
        return "round";
    case LineCap::square:
        return "square";
    }
    return "unknown";
}

std::string lineJoinName(LineJoin join) {
    switch (join) {
    case LineJoin::miter:
        return "miter";
    case LineJoin::round:
        return "round";
    case LineJoin::bevel:
        return "bevel";
    }
    return "unknown";
}

// "name: value" pieces joined by ", ", in the order given.
class Arguments {
public:
    Arguments& add(std::string text) {
        text_ += (text_.empty() ? "" : ", ") + text;
        return *this;
    }
    Arguments& add(std::string_view label, const std::optional<double>& value) {
        if (value)
            add(std::string(label) + ": " + formatNumber(*value));
        return *this;
    }
    std::string in(std::string_view head) const {
        return text_.empty() ? std::string(head) : std::string(head) + "(" + text_ + ")";
    }

private:
    std::string text_;
};

std::string imageDescription(const ImageNode& image) {
    switch (image.source) {
    case ImageNode::Source::asset:
        return "Image(" + quotedText(image.name) + (image.picture ? ")" : ", missing)");
    case ImageNode::Source::systemSymbol:
        return "Image(systemName: " + quotedText(image.name) + ")";
    case ImageNode::Source::uiImage:
        if (!image.picture || image.picture->isEmpty())
            return "Image(uiImage: empty)";
        return "Image(uiImage: " + formatNumber(image.picture->size().width) + " x " +
               formatNumber(image.picture->size().height) + ")";
    }
    return "Image";
}

std::vector<std::string> imageAttributes(const ImageNode& image) {
    std::vector<std::string> lines;
    if (image.resizable) {
        const auto& resizable = *image.resizable;
        Arguments arguments;
        const auto& insets = resizable.capInsets;
        if (insets != EdgeInsets{})
            arguments.add("capInsets: " + formatNumber(insets.top) + " " + formatNumber(insets.leading) +
                          " " + formatNumber(insets.bottom) + " " + formatNumber(insets.trailing));
        if (resizable.resizingMode == ResizingMode::tile)
            arguments.add("resizingMode: tile");
        lines.push_back(arguments.in(".resizable"));
    }
    if (image.renderingMode)
        lines.push_back(std::string(".renderingMode(") +
                        (*image.renderingMode == TemplateRenderingMode::template_ ? "template" : "original") +
                        ")");
    if (image.widgetAccentedRenderingMode)
        lines.push_back(".widgetAccentedRenderingMode(" +
                        std::string(name(*image.widgetAccentedRenderingMode)) + ")");
    return lines;
}

std::string runContent(const TextRun& run) {
    if (const auto* text = std::get_if<std::string>(&run.content))
        return quotedText(*text);
    if (const auto* date = std::get_if<RelativeDate>(&run.content))
        return "date: " + foundation::iso8601String(date->date) + ", style: relative";
    return imageDescription(std::get<ImageNode>(run.content));
}

std::vector<std::string> runStyle(const TextRun& run) {
    std::vector<std::string> lines;
    if (run.font)
        lines.push_back(".font(" + run.font->description() + ")");
    if (run.fontWeight)
        lines.push_back(".fontWeight(" + name(*run.fontWeight) + ")");
    if (run.foregroundColor)
        lines.push_back(".foregroundColor(" + run.foregroundColor->description() + ")");
    if (run.foregroundStyle)
        lines.push_back(".foregroundStyle(" + run.foregroundStyle->description() + ")");
    return lines;
}

std::string strokeDescription(const ShapeStroke& stroke) {
    const auto& style = stroke.style;
    const StrokeStyle defaults;
    Arguments arguments;
    arguments.add(stroke.color.description());
    arguments.add("lineWidth: " + formatNumber(style.lineWidth));
    if (style.lineCap != defaults.lineCap)
        arguments.add("lineCap: " + lineCapName(style.lineCap));
    if (style.lineJoin != defaults.lineJoin)
        arguments.add("lineJoin: " + lineJoinName(style.lineJoin));
    if (style.miterLimit != defaults.miterLimit)
        arguments.add("miterLimit: " + formatNumber(style.miterLimit));
    if (!style.dash.empty()) {
        std::string dash;
        for (const double length : style.dash)
            dash += (dash.empty() ? "" : ", ") + formatNumber(length);
        arguments.add("dash: [" + dash + "]");
    }
    if (style.dashPhase != defaults.dashPhase)
        arguments.add("dashPhase: " + formatNumber(style.dashPhase));
    return arguments.in(".stroke");
}

std::vector<std::string> paintLines(const ShapePaint& paint) {
    std::vector<std::string> lines;
    if (paint.fill)
        lines.push_back(".fill(" + paint.fill->description() + ")");
    if (paint.stroke)
        lines.push_back(strokeDescription(*paint.stroke));
    return lines;
}

class Printer {
public:
    std::string text() const { return out_.str(); }

    void print(const View& view, int depth, const std::string& role = "") {
        std::vector<std::string> attributes;
        std::vector<std::pair<std::string, const View*>> children;
        for (const auto& child : view.children())
            children.emplace_back("", &child);
        const std::string head = describe(view, attributes, children);
        line(depth, role + head);
        for (const auto& attribute : attributes)
            line(depth + 1, attribute);
        for (const auto& modifier : view.modifiers())
            printModifier(modifier, depth + 1);
        for (const auto& [childRole, child] : children)
            print(*child, depth + 1, childRole);
    }

private:
    void line(int depth, const std::string& text) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << text << '\n';
    }

    // A view that prints as one line (no modifiers, attributes or children) goes inside its
    // modifier's parentheses; any other is printed under the modifier's line.
    static std::optional<std::string> oneLine(const View& view) {
        Printer printer;
        printer.print(view, 0);
        auto text = printer.text();
        if (std::count(text.begin(), text.end(), '\n') != 1)
            return std::nullopt;
        text.pop_back();
        return text;
    }

    void printWithContent(const std::string& name, const View& content, const Arguments& rest, int depth) {
        if (auto single = oneLine(content)) {
            const auto more = rest.in("");
            line(depth,
                 name + "(" + *single + (more.empty() ? "" : ", " + more.substr(1, more.size() - 2)) + ")");
            return;
        }
        line(depth, rest.in(name));
        print(content, depth + 1);
    }

    void printModifier(const Modifier& modifier, int depth) {
        std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, Padding>) {
                    if (m.edges == EdgeSet::all)
                        line(depth, ".padding(" + formatNumber(m.length) + ")");
                    else
                        line(depth, ".padding(" + edgesName(m.edges) + ", " + formatNumber(m.length) + ")");
                } else if constexpr (std::is_same_v<M, Frame>) {
                    Arguments arguments;
                    arguments.add("width", m.width).add("height", m.height);
                    if (m.alignment != Alignment::center)
                        arguments.add("alignment: " + alignmentName(m.alignment));
                    line(depth, arguments.in(".frame"));
                } else if constexpr (std::is_same_v<M, FlexibleFrame>) {
                    Arguments arguments;
                    arguments.add("minWidth", m.minWidth)
                        .add("idealWidth", m.idealWidth)
                        .add("maxWidth", m.maxWidth)
                        .add("minHeight", m.minHeight)
                        .add("idealHeight", m.idealHeight)
                        .add("maxHeight", m.maxHeight);
                    if (m.alignment != Alignment::center)
                        arguments.add("alignment: " + alignmentName(m.alignment));
                    line(depth, arguments.in(".frame"));
                } else if constexpr (std::is_same_v<M, Opacity>) {
                    line(depth, ".opacity(" + formatNumber(m.value) + ")");
                } else if constexpr (std::is_same_v<M, FontModifier>) {
                    line(depth, ".font(" + m.font.description() + ")");
                } else if constexpr (std::is_same_v<M, FontWeightModifier>) {
                    line(depth, ".fontWeight(" + name(m.weight) + ")");
                } else if constexpr (std::is_same_v<M, ForegroundColor>) {
                    line(depth, ".foregroundColor(" + m.color.description() + ")");
                } else if constexpr (std::is_same_v<M, ForegroundStyle>) {
                    line(depth, ".foregroundStyle(" + m.style.description() + ")");
                } else if constexpr (std::is_same_v<M, LineLimit>) {
                    line(depth,
                         ".lineLimit(" + (m.lines ? std::to_string(*m.lines) : std::string("nil")) + ")");
                } else if constexpr (std::is_same_v<M, MultilineTextAlignment>) {
                    line(depth, ".multilineTextAlignment(" + textAlignmentName(m.alignment) + ")");
                } else if constexpr (std::is_same_v<M, Background>) {
                    Arguments rest;
                    if (m.alignment != Alignment::center)
                        rest.add("alignment: " + alignmentName(m.alignment));
                    printWithContent(".background", m.content, rest, depth);
                } else if constexpr (std::is_same_v<M, ClipShape>) {
                    printWithContent(".clipShape", m.shape, {}, depth);
                } else if constexpr (std::is_same_v<M, AspectRatio>) {
                    const std::string mode = m.contentMode == ContentMode::fill ? "fill" : "fit";
                    if (m.ratio)
                        line(depth, ".aspectRatio(" + formatNumber(*m.ratio) + ", " + mode + ")");
                    else
                        line(depth, m.contentMode == ContentMode::fill ? ".scaledToFill" : ".scaledToFit");
                } else if constexpr (std::is_same_v<M, Unredacted>) {
                    line(depth, ".unredacted");
                } else if constexpr (std::is_same_v<M, WidgetURL>) {
                    line(depth, ".widgetURL(" + quotedText(m.url) + ")");
                } else if constexpr (std::is_same_v<M, WidgetAccentable>) {
                    line(depth, m.accentable ? ".widgetAccentable" : ".widgetAccentable(false)");
                } else if constexpr (std::is_same_v<M, ContainerBackground>) {
                    Arguments rest;
                    rest.add("for: " + std::string(name(m.placement)));
                    if (m.alignment != Alignment::center)
                        rest.add("alignment: " + alignmentName(m.alignment));
                    printWithContent(".containerBackground", m.content, rest, depth);
                } else if constexpr (std::is_same_v<M, GaugeStyleModifier>) {
                    line(depth, ".gaugeStyle(accessoryCircular)");
                }
            },
            modifier);
    }

    // The head line of a view; attribute lines and the children (with their roles) may be
    // changed for the kind.
    static std::string describe(const View& view, std::vector<std::string>& attributes,
                                std::vector<std::pair<std::string, const View*>>& children) {
        return std::visit(
            [&](const auto& node) -> std::string {
                using N = std::decay_t<decltype(node)>;
                if constexpr (std::is_same_v<N, ZStackNode>) {
                    Arguments arguments;
                    if (node.alignment != Alignment::center)
                        arguments.add("alignment: " + alignmentName(node.alignment));
                    return arguments.in("ZStack");
                } else if constexpr (std::is_same_v<N, VStackNode> || std::is_same_v<N, HStackNode>) {
                    Arguments arguments;
                    if (node.alignment != decltype(node.alignment)::center)
                        arguments.add("alignment: " + alignmentName(node.alignment));
                    arguments.add("spacing", node.spacing);
                    return arguments.in(std::is_same_v<N, VStackNode> ? "VStack" : "HStack");
                } else if constexpr (std::is_same_v<N, SpacerNode>) {
                    return "Spacer";
                } else if constexpr (std::is_same_v<N, GroupNode>) {
                    return "Group";
                } else if constexpr (std::is_same_v<N, EmptyNode>) {
                    return "EmptyView";
                } else if constexpr (std::is_same_v<N, ConditionalNode>) {
                    return node.condition ? "If(true)" : "If(false)";
                } else if constexpr (std::is_same_v<N, TextNode>) {
                    return describeText(node, attributes);
                } else if constexpr (std::is_same_v<N, ImageNode>) {
                    attributes = imageAttributes(node);
                    return imageDescription(node);
                } else if constexpr (std::is_same_v<N, CircleNode>) {
                    attributes = paintLines(node.paint);
                    return "Circle";
                } else if constexpr (std::is_same_v<N, RoundedRectangleNode>) {
                    attributes = paintLines(node.paint);
                    Arguments arguments;
                    if (node.cornerSize.width == node.cornerSize.height)
                        arguments.add("cornerRadius: " + formatNumber(node.cornerSize.width));
                    else
                        arguments.add("cornerSize: " + formatNumber(node.cornerSize.width) + " x " +
                                      formatNumber(node.cornerSize.height));
                    if (node.style == RoundedCornerStyle::continuous)
                        arguments.add("style: continuous");
                    return arguments.in("RoundedRectangle");
                } else if constexpr (std::is_same_v<N, ColorNode>) {
                    return node.color.description();
                } else if constexpr (std::is_same_v<N, GaugeNode>) {
                    static const char* const roles[] = {"label: ", "currentValueLabel: "};
                    for (std::size_t i = 0; i < children.size() && i < 2; ++i)
                        children[i].first = roles[i];
                    return "Gauge(value: " + formatNumber(node.value) +
                           ", in: " + formatNumber(node.lowerBound) + "..." + formatNumber(node.upperBound) +
                           ")";
                } else if constexpr (std::is_same_v<N, LinkNode>) {
                    return "Link(destination: " + quotedText(node.destination) + ")";
                } else {
                    static_assert(std::is_same_v<N, CustomNode>);
                    (void)view;
                    return node.name;
                }
            },
            view.content());
    }

    static std::string describeText(const TextNode& node, std::vector<std::string>& attributes) {
        std::string head =
            node.key ? "Text(key: " + quotedText(*node.key) +
                           (node.table ? ", tableName: " + quotedText(*node.table) : std::string()) + ")"
                     : std::string("Text");
        bool styled = false;
        for (const auto& run : node.runs)
            styled = styled || run.hasStyle();
        if (node.runs.size() > 1 && styled) {
            // Joined texts: one line per run, each with its own style.
            for (const auto& run : node.runs) {
                std::string text = "+ " + runContent(run);
                for (const auto& style : runStyle(run))
                    text += " " + style;
                attributes.push_back(text);
            }
            return head;
        }
        if (node.runs.size() == 1)
            attributes = runStyle(node.runs.front());
        // A localized text shows what the table gave when it differs from the key.
        if (node.key && node.runs.size() == 1) {
            if (const auto* text = std::get_if<std::string>(&node.runs.front().content);
                text && *text == *node.key)
                return head;
        }
        std::string contents;
        for (const auto& run : node.runs)
            contents += (contents.empty() ? "" : " ") + runContent(run);
        if (node.key)
            return head + (contents.empty() ? std::string(" \"\"") : " " + contents);
        return "Text(" + (contents.empty() ? std::string("\"\"") : contents) + ")";
    }

    std::ostringstream out_;
};

} // namespace

std::string outline(const View& view, const Environment& environment) {
    Printer printer;
    printer.print(view.resolved(environment), 0);
    return printer.text();
}

} // namespace ui
