/*
 * Complication templates describe what a complication shows. Each concrete class is filled with
 * shared, const providers when it is constructed and offers two things: `className()` and
 * `parts()`. `parts()` lists name/value pairs in the class's order, with each value held as one
 * alternative of a variant. The ring-text and open-gauge classes are class templates over a `Name`
 * type that supplies only the class-name string, so several platform classes share one body. Code
 * that shows a template, such as the outline writer, walks `parts()` and visits each value, going
 * down into nested templates like the bezel's circular one.
 */
#pragma once

#include "clockkit/CLKGaugeProvider.h"
#include "clockkit/CLKTextProvider.h"

#include "ui/View.h"

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace clockkit {

// Declared ahead because `CLKTemplatePart::Value` holds a pointer to a template, which lets a
// template contain another one.
class CLKComplicationTemplate;

enum class CLKComplicationRingStyle { closed, open };

// One named part of a template, as the template's class names it ("textProvider").
struct CLKTemplatePart {
    using Value =
        std::variant<std::shared_ptr<const CLKTextProvider>, std::shared_ptr<const CLKGaugeProvider>,
                     std::shared_ptr<const CLKComplicationTemplate>, float, CLKComplicationRingStyle,
                     ui::View>;
    // Every name in the shown `parts()` bodies is a string literal, so this view stays valid for
    // as long as the part is kept.
    std::string_view name;
    // The alternative held decides how an outline writes it. A float is written as a number and a
    // ring style by its name. A view is written as its own outline and a nested template is
    // indented one level deeper. A provider is written as its description, or "none" when the
    // pointer is null.
    Value value;
};

// What a complication shows: one of the platform's template classes, filled with providers.
// Templates are made whole and shared unchanged; each lists its parts in its class's order so
// that whoever shows a template needs no case per class. Absent optional parts are left out.
class CLKComplicationTemplate {
public:
    // Virtual, so a template deleted through a base pointer runs the concrete class's destructor.
    virtual ~CLKComplicationTemplate() = default;

    virtual std::string_view className() const = 0;
    // Builds a new vector on each call. Callers may rely on its order, which is the class's own
    // part order.
    virtual std::vector<CLKTemplatePart> parts() const = 0;
};

using TextProvider = std::shared_ptr<const CLKTextProvider>;
using GaugeProvider = std::shared_ptr<const CLKGaugeProvider>;

namespace detail {

// The ring-text templates of the small families differ only in their class.
template <class Name> class RingTextTemplate final : public CLKComplicationTemplate {
public:
    // Takes the values as given: nothing checks that the provider is non-null or that
    // `fillFraction` lies in 0 to 1.
    RingTextTemplate(TextProvider textProvider, float fillFraction, CLKComplicationRingStyle ringStyle)
        : textProvider_(std::move(textProvider))
        , fillFraction_(fillFraction)
        , ringStyle_(ringStyle) {}

    // `Name::value` is the full platform class name, so for example the modular alias reports
    // "CLKComplicationTemplateModularSmallRingText".
    std::string_view className() const override { return Name::value; }
    std::vector<CLKTemplatePart> parts() const override {
        // Always three parts. A null text provider is still listed and later shows as "none".
        return {{"textProvider", textProvider_}, {"fillFraction", fillFraction_}, {"ringStyle", ringStyle_}};
    }

    const TextProvider& textProvider() const { return textProvider_; }
    float fillFraction() const { return fillFraction_; }
    CLKComplicationRingStyle ringStyle() const { return ringStyle_; }

private:
    TextProvider textProvider_;
    float fillFraction_;
    CLKComplicationRingStyle ringStyle_;
};

// An open gauge with a text in its centre and one at its bottom, circular or extra large.
template <class Name> class OpenGaugeSimpleTextTemplate final : public CLKComplicationTemplate {
public:
    // The arguments run gauge, bottom, centre, so bottom comes before centre. Swapping the two
    // texts at a call site compiles without complaint.
    OpenGaugeSimpleTextTemplate(GaugeProvider gaugeProvider, TextProvider bottomTextProvider,
                                TextProvider centerTextProvider)
        : gaugeProvider_(std::move(gaugeProvider))
        , bottomTextProvider_(std::move(bottomTextProvider))
        , centerTextProvider_(std::move(centerTextProvider)) {}

    std::string_view className() const override { return Name::value; }
    std::vector<CLKTemplatePart> parts() const override {
        // All three parts are always listed, null ones included, in the same order as the
        // constructor's arguments.
        return {{"gaugeProvider", gaugeProvider_},
                {"bottomTextProvider", bottomTextProvider_},
                {"centerTextProvider", centerTextProvider_}};
    }

    const GaugeProvider& gaugeProvider() const { return gaugeProvider_; }
    const TextProvider& bottomTextProvider() const { return bottomTextProvider_; }
    const TextProvider& centerTextProvider() const { return centerTextProvider_; }

private:
    GaugeProvider gaugeProvider_;
    TextProvider bottomTextProvider_;
    TextProvider centerTextProvider_;
};

// The name types carry only a class-name string, and each alias below pairs one of them with a
// shared body.
struct ModularSmallRingTextName {
    static constexpr std::string_view value = "CLKComplicationTemplateModularSmallRingText";
};
struct CircularSmallRingTextName {
    static constexpr std::string_view value = "CLKComplicationTemplateCircularSmallRingText";
};
struct ExtraLargeRingTextName {
    static constexpr std::string_view value = "CLKComplicationTemplateExtraLargeRingText";
};
struct GraphicCircularOpenGaugeSimpleTextName {
    static constexpr std::string_view value = "CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText";
};
struct GraphicExtraLargeCircularOpenGaugeSimpleTextName {
    static constexpr std::string_view value =
        "CLKComplicationTemplateGraphicExtraLargeCircularOpenGaugeSimpleText";
};

} // namespace detail

using CLKComplicationTemplateModularSmallRingText =
    detail::RingTextTemplate<detail::ModularSmallRingTextName>;
using CLKComplicationTemplateCircularSmallRingText =
    detail::RingTextTemplate<detail::CircularSmallRingTextName>;
using CLKComplicationTemplateExtraLargeRingText = detail::RingTextTemplate<detail::ExtraLargeRingTextName>;
using CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText =
    detail::OpenGaugeSimpleTextTemplate<detail::GraphicCircularOpenGaugeSimpleTextName>;
using CLKComplicationTemplateGraphicExtraLargeCircularOpenGaugeSimpleText =
    detail::OpenGaugeSimpleTextTemplate<detail::GraphicExtraLargeCircularOpenGaugeSimpleTextName>;

// A single text part; a null provider is still listed.
class CLKComplicationTemplateUtilitarianLargeFlat final : public CLKComplicationTemplate {
public:
    explicit CLKComplicationTemplateUtilitarianLargeFlat(TextProvider textProvider)
        : textProvider_(std::move(textProvider)) {}

    std::string_view className() const override { return "CLKComplicationTemplateUtilitarianLargeFlat"; }
    std::vector<CLKTemplatePart> parts() const override { return {{"textProvider", textProvider_}}; }

    const TextProvider& textProvider() const { return textProvider_; }

private:
    TextProvider textProvider_;
};

// A gauge along the corner with optional texts at its two ends and a text outside it.
class CLKComplicationTemplateGraphicCornerGaugeText final : public CLKComplicationTemplate {
public:
    // The leading, trailing and outer texts may each be null, and `parts()` leaves out whichever
    // are null.
    CLKComplicationTemplateGraphicCornerGaugeText(GaugeProvider gaugeProvider,
                                                  TextProvider leadingTextProvider,
                                                  TextProvider trailingTextProvider,
                                                  TextProvider outerTextProvider)
        : gaugeProvider_(std::move(gaugeProvider))
        , leadingTextProvider_(std::move(leadingTextProvider))
        , trailingTextProvider_(std::move(trailingTextProvider))
        , outerTextProvider_(std::move(outerTextProvider)) {}

    std::string_view className() const override { return "CLKComplicationTemplateGraphicCornerGaugeText"; }
    // Defined out of line because it adds only the texts that are present.
    std::vector<CLKTemplatePart> parts() const override;

    const GaugeProvider& gaugeProvider() const { return gaugeProvider_; }
    // Absent when not given.
    const TextProvider& leadingTextProvider() const { return leadingTextProvider_; }
    const TextProvider& trailingTextProvider() const { return trailingTextProvider_; }
    const TextProvider& outerTextProvider() const { return outerTextProvider_; }

private:
    GaugeProvider gaugeProvider_;
    TextProvider leadingTextProvider_;
    TextProvider trailingTextProvider_;
    TextProvider outerTextProvider_;
};

// A circular graphic template inside the bezel, with a text running along the bezel.
class CLKComplicationTemplateGraphicBezelCircularText final : public CLKComplicationTemplate {
public:
    // The parameter type allows only the graphic circular open-gauge template to be nested here.
    // The text provider may be null.
    CLKComplicationTemplateGraphicBezelCircularText(
        std::shared_ptr<const CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText> circularTemplate,
        TextProvider textProvider)
        : circularTemplate_(std::move(circularTemplate))
        , textProvider_(std::move(textProvider)) {}

    std::string_view className() const override { return "CLKComplicationTemplateGraphicBezelCircularText"; }
    // Defined out of line because it converts the nested template to the base pointer the variant
    // holds, and it skips a null text.
    std::vector<CLKTemplatePart> parts() const override;

    const std::shared_ptr<const CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText>&
    circularTemplate() const {
        return circularTemplate_;
    }
    const TextProvider& textProvider() const { return textProvider_; }

private:
    std::shared_ptr<const CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText> circularTemplate_;
    TextProvider textProvider_;
};

// A whole view of the declarative framework filling the rectangular complication.
class CLKComplicationTemplateGraphicRectangularFullView final : public CLKComplicationTemplate {
public:
    // Moves the view in. Its outline is later built from it, indented under the "content" part.
    explicit CLKComplicationTemplateGraphicRectangularFullView(ui::View content)
        : content_(std::move(content)) {}

    std::string_view className() const override {
        return "CLKComplicationTemplateGraphicRectangularFullView";
    }
    // Always exactly one part, holding a copy of the view.
    std::vector<CLKTemplatePart> parts() const override { return {{"content", content_}}; }

    const ui::View& content() const { return content_; }

private:
    ui::View content_;
};

} // namespace clockkit
