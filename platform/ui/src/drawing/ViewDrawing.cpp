#include "ui/drawing/ViewDrawing.h"

#include "foundation/PreferredLanguages.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::drawing {

using Kind = Element::Kind;

namespace {

// What a node passes down to the texts, shapes and symbols under it.
struct Inherited {
    std::optional<Font> font;
    std::optional<Font::Weight> weight;
    std::optional<Color> foreground;
    std::optional<int> lineLimit;
    TextAlignment alignment = TextAlignment::leading;
};

struct Context {
    const Family& family;
    const RenderingStyle& style;
    foundation::Date now;
};

Shape shapeOf(const View& view) {
    if (const auto* rounded = view.as<RoundedRectangleNode>())
        return {ShapeKind::roundedRectangle, rounded->cornerSize.width};
    if (view.as<CircleNode>())
        return {ShapeKind::circle, 0};
    return {ShapeKind::rectangle, 0};
}

Element wrap(Kind kind, Element child) {
    Element e;
    e.kind = kind;
    e.children.push_back(std::move(child));
    return e;
}

// The picture an image node draws: its own, or the symbol's.
std::shared_ptr<const uikit::UIImage> pictureOf(const ImageNode& node) {
    if (node.source == ImageNode::Source::systemSymbol)
        return systemSymbol(node.name);
    return node.picture;
}

class Converter {
public:
    explicit Converter(const Context& context)
        : context_(context) {}

    Element convert(const View& view, Inherited inherited) const {
        // Modifiers apply innermost first; those that pass something down reach the content
        // whatever their place, and an inner one wins over an outer one.
        const auto& modifiers = view.modifiers();
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            passDown(**it, inherited);
        Element element = content(view, inherited);
        for (const auto& modifier : modifiers)
            element = applyModifier(*modifier, std::move(element), inherited);
        return element;
    }

private:
    static void passDown(const ViewModifier& modifier, Inherited& inherited) {
        if (const auto* m = modifier.as<FontModifier>())
            inherited.font = m->font;
        else if (const auto* m = modifier.as<FontWeightModifier>())
            inherited.weight = m->weight;
        else if (const auto* m = modifier.as<ForegroundColor>())
            inherited.foreground = m->color;
        else if (const auto* m = modifier.as<ForegroundStyle>())
            inherited.foreground = m->style;
        else if (const auto* m = modifier.as<LineLimit>())
            inherited.lineLimit = m->lines;
        else if (const auto* m = modifier.as<MultilineTextAlignment>())
            inherited.alignment = m->alignment;
    }

    Element applyModifier(const ViewModifier& modifier, Element element, const Inherited& inherited) const {
        if (const auto* m = modifier.as<Padding>()) {
            Element e = wrap(Kind::padding, std::move(element));
            e.insets = {m->edges.contains(Edge::top) ? m->length : 0,
                        m->edges.contains(Edge::leading) ? m->length : 0,
                        m->edges.contains(Edge::bottom) ? m->length : 0,
                        m->edges.contains(Edge::trailing) ? m->length : 0};
            return e;
        }
        if (const auto* m = modifier.as<Frame>()) {
            Element e = wrap(Kind::frame, std::move(element));
            e.width = m->width;
            e.height = m->height;
            e.alignment = m->alignment;
            return e;
        }
        if (const auto* m = modifier.as<FlexibleFrame>()) {
            Element e = wrap(Kind::flexibleFrame, std::move(element));
            e.minWidth = m->minWidth;
            e.idealWidth = m->idealWidth;
            e.maxWidth = m->maxWidth;
            e.minHeight = m->minHeight;
            e.idealHeight = m->idealHeight;
            e.maxHeight = m->maxHeight;
            e.alignment = m->alignment;
            return e;
        }
        if (const auto* m = modifier.as<Opacity>()) {
            Element e = wrap(Kind::opacity, std::move(element));
            e.opacity = m->value;
            return e;
        }
        if (const auto* m = modifier.as<Background>()) {
            Element e = wrap(Kind::background, std::move(element));
            e.alignment = m->alignment;
            e.children.push_back(convert(m->content, inherited));
            return e;
        }
        if (const auto* m = modifier.as<ClipShape>()) {
            Element e = wrap(Kind::clip, std::move(element));
            e.shape = shapeOf(m->shape);
            return e;
        }
        if (const auto* m = modifier.as<AspectRatio>()) {
            Element e = wrap(Kind::aspectRatio, std::move(element));
            e.ratio = m->ratio;
            e.contentMode = m->contentMode;
            return e;
        }
        if (const auto* m = modifier.as<WidgetAccentable>())
            return m->accentable ? wrap(Kind::accentable, std::move(element)) : element;
        if (const auto* m = modifier.as<ContainerBackground>()) {
            // The container background fills the widget behind the content; the accented and
            // vibrant modes leave it out.
            if (!context_.style.showsContainerBackground)
                return element;
            Element e;
            e.kind = Kind::zstack;
            e.alignment = m->alignment;
            e.children.push_back(convert(m->content, inherited));
            e.children.push_back(std::move(element));
            return e;
        }
        return element;
    }

    void appendChildren(const View& view, const Inherited& inherited, std::vector<Element>& out) const {
        for (const auto& child : view.children()) {
            if (child.modifiers().empty() && child.node().holdsOnlyItsChildren()) {
                appendChildren(child, inherited, out);
                continue;
            }
            out.push_back(convert(child, inherited));
        }
    }

    Element content(const View& view, const Inherited& inherited) const {
        Element e;
        if (const auto* node = view.as<ZStackNode>()) {
            e.kind = Kind::zstack;
            e.alignment = node->alignment;
            appendChildren(view, inherited, e.children);
            return e;
        }
        if (const auto* node = view.as<VStackNode>()) {
            e.kind = Kind::vstack;
            e.alignment.horizontal = node->alignment;
            e.spacing = node->spacing;
            appendChildren(view, inherited, e.children);
            return e;
        }
        if (const auto* node = view.as<HStackNode>()) {
            e.kind = Kind::hstack;
            e.alignment.vertical = node->alignment;
            e.spacing = node->spacing;
            appendChildren(view, inherited, e.children);
            return e;
        }
        if (view.as<SpacerNode>()) {
            e.kind = Kind::spacer;
            return e;
        }
        if (view.node().holdsOnlyItsChildren()) {
            std::vector<Element> children;
            appendChildren(view, inherited, children);
            if (children.size() == 1)
                return std::move(children.front());
            if (children.empty())
                return e;
            e.kind = Kind::zstack;
            e.children = std::move(children);
            return e;
        }
        if (const auto* node = view.as<TextNode>()) {
            e.kind = Kind::text;
            e.text = text(*node, inherited);
            return e;
        }
        if (const auto* node = view.as<ImageNode>())
            return image(*node, inherited);
        const ShapePaint* paint = nullptr;
        if (const auto* node = view.as<CircleNode>())
            paint = &node->paint;
        else if (const auto* node = view.as<RoundedRectangleNode>())
            paint = &node->paint;
        if (paint) {
            e.kind = Kind::shape;
            e.shape = shapeOf(view);
            if (paint->fill)
                e.fill = *paint->fill;
            if (paint->stroke) {
                e.stroke = paint->stroke->color;
                e.lineWidth = paint->stroke->style.lineWidth;
            }
            // A shape painted neither way is filled with the foreground.
            if (!paint->fill && !paint->stroke)
                e.fill = foreground(inherited);
            return e;
        }
        if (const auto* node = view.as<ColorNode>()) {
            e.kind = Kind::color;
            e.color = node->color;
            return e;
        }
        if (const auto* node = view.as<GaugeNode>()) {
            e.kind = Kind::gauge;
            const double span = node->upperBound - node->lowerBound;
            const double fraction = span > 0 ? (node->value - node->lowerBound) / span : 0;
            // A value beyond the range, infinity included, sits at the nearer end.
            e.fraction = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
            // The gauge's children are its label and current-value label; the layout takes the
            // current value first.
            const auto& children = view.children();
            e.children.push_back(children.size() > 1 ? convert(children[1], inherited) : Element{});
            e.children.push_back(!children.empty() ? convert(children[0], inherited) : Element{});
            return e;
        }
        return e;
    }

    Color foreground(const Inherited& inherited) const {
        return inherited.foreground.value_or(context_.family.primary);
    }

    TextBlock text(const TextNode& node, const Inherited& inherited) const {
        TextBlock block;
        block.lineLimit = inherited.lineLimit;
        block.alignment = inherited.alignment;
        for (const auto& run : node.runs) {
            const Font font =
                run.font.value_or(inherited.font.value_or(Font::system(context_.family.bodySize)));
            Font::Weight weight = font.weight();
            if (run.fontWeight)
                weight = *run.fontWeight;
            else if (!run.font && inherited.weight)
                weight = *inherited.weight;
            Color colour = foreground(inherited);
            if (run.foregroundStyle)
                colour = *run.foregroundStyle;
            else if (run.foregroundColor)
                colour = *run.foregroundColor;
            TextRun out{{}, font.weight(weight), colour};
            if (const auto* string = std::get_if<std::string>(&run.content))
                out.text = *string;
            else if (const auto* date = std::get_if<RelativeDate>(&run.content))
                out.text = relativeText(date->date, context_.now);
            else if (const auto* picture = std::get_if<ImageNode>(&run.content))
                out.image = pictureOf(*picture);
            block.runs.push_back(std::move(out));
        }
        return block;
    }

    Element image(const ImageNode& node, const Inherited& inherited) const {
        Element e;
        e.kind = Kind::image;
        e.image = pictureOf(node);
        if (node.source == ImageNode::Source::asset)
            e.imageScale = context_.family.scale;
        e.resizable = node.resizable.has_value();
        const bool symbol = node.source == ImageNode::Source::systemSymbol;
        // Symbols and template pictures take the foreground colour.
        if (symbol || node.renderingMode == TemplateRenderingMode::template_)
            e.imagePaint.templateColor = foreground(inherited);
        e.imagePaint.keepsColorsWhenTinted =
            node.widgetAccentedRenderingMode == AccentedRenderingMode::fullColor;
        if (symbol && e.image && !e.resizable) {
            // A symbol that is not resizable is as tall as the text around it.
            const auto natural = e.image->size();
            const double height = inherited.font.value_or(Font::system(context_.family.bodySize)).size();
            Element framed = wrap(Kind::frame, std::move(e));
            framed.height = height;
            framed.width = natural.height > 0 ? height * natural.width / natural.height : height;
            framed.children.front().resizable = true;
            return framed;
        }
        return e;
    }

    const Context& context_;
};

Element layoutTree(const View& view, const Environment& environment, const Family& family,
                   const RenderingStyle& style, foundation::Date now) {
    const Context context{family, style, now};
    return Converter(context).convert(view.resolved(environment), Inherited{});
}

// The short duration format of the user's language ("2 hr, 5 min"), made once per thread: ICU's
// formatters are costly to build and not meant to be shared between threads.
const icu::MeasureFormat* durationFormat() {
    thread_local std::unique_ptr<icu::MeasureFormat> format = [] {
        const auto languages = foundation::preferredLanguages();
        const std::string language = languages.empty() ? "en" : languages.front();
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::MeasureFormat>(icu::Locale::forLanguageTag(language, status),
                                                         UMEASFMT_WIDTH_SHORT, status);
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return format.get();
}

} // namespace

Element layoutTree(const View& view, const Environment& environment, foundation::Date now) {
    return layoutTree(view, environment, environment[familyKey].value_or(Family{}),
                      environment[renderingStyleKey], now);
}

std::unique_ptr<Canvas> drawView(const View& view, const Environment& environment, const TextEngine& engine,
                                 foundation::Date now) {
    const auto family = environment[familyKey];
    if (!family)
        return nullptr;
    const auto style = environment[renderingStyleKey];
    return render(layoutTree(view, environment, *family, style, now), *family, style, engine);
}

std::string relativeText(foundation::Date date, foundation::Date now) {
    const double interval = std::abs(now.timeIntervalSince(date));
    if (!std::isfinite(interval) || interval > 1.0e12)
        return "";
    auto seconds = static_cast<long long>(interval);
    // The largest unit that is not zero and the one after it, as the relative style shows them.
    struct Unit {
        long long seconds;
        icu::MeasureUnit* (*make)(UErrorCode&);
    };
    static constexpr Unit units[] = {{86400, &icu::MeasureUnit::createDay},
                                     {3600, &icu::MeasureUnit::createHour},
                                     {60, &icu::MeasureUnit::createMinute},
                                     {1, &icu::MeasureUnit::createSecond}};
    UErrorCode status = U_ZERO_ERROR;
    std::vector<icu::Measure> measures;
    std::size_t first = std::size(units) - 1;
    for (std::size_t i = 0; i < std::size(units); ++i) {
        if (seconds / units[i].seconds > 0 || i + 1 == std::size(units)) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < std::min(first + 2, std::size(units)); ++i) {
        const long long count = (i == first ? seconds : seconds % units[i - 1].seconds) / units[i].seconds;
        if (count == 0 && i != first)
            continue;
        measures.emplace_back(icu::Formattable(static_cast<int64_t>(count)), units[i].make(status), status);
    }
    const icu::MeasureFormat* format = durationFormat();
    if (!format || U_FAILURE(status))
        return "";
    icu::UnicodeString text;
    icu::FieldPosition position;
    format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position, status);
    std::string utf8;
    if (U_SUCCESS(status))
        text.toUTF8String(utf8);
    return utf8;
}

} // namespace ui::drawing
