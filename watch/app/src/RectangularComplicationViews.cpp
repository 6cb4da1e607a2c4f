/*
 * Builds the view trees for the three rectangular complication designs from the stored oxygen and
 * pulse values and a rendering environment. The wave and gradient designs share one layered
 * builder that differs only in its two pictures and in whether labels sit above or below the
 * values; the two-colour design builds its own pair of boxed values. Every piece of text passes
 * through one helper that makes it white in the way the environment's watch system version
 * supports. Each design puts its content over a background picture stretched to fill the frame.
 * While shouldShowSelector is set, each design swaps its value labels for a tap prompt, and the
 * layered designs also switch to their first-time picture.
 */
#include "watch/app/RectangularComplicationViews.h"

#include "clockkit/ComplicationEnvironment.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Shape.h"
#include "ui/Text.h"

namespace watch {

namespace keys = rectangularComplication;
using ui::Edge;
using ui::Font;
using ui::View;

namespace {

// Gap in points: between the two value columns, and between the first-time prompt and the row of
// values.
constexpr double valuePadding = 16;

// White text: a foreground style from watch system 10 on, a foreground colour before; both look
// the same.
ui::Text white(const ui::Text& text, const ui::Environment& environment, double opacity = 1) {
    // Only an opacity below 1 fades the colour, such as the 0.5 of the two-colour captions; 1 or
    // more leaves plain white.
    const auto color = opacity < 1 ? ui::Color::white().opacity(opacity) : ui::Color::white();
    // The watch system major version read from the environment picks the call: 10 or later uses
    // foregroundStyle, anything lower uses foregroundColor.
    return environment[clockkit::watchOSMajorVersionKey] >= 10 ? text.foregroundStyle(color)
                                                               : text.foregroundColor(color);
}

// Wraps the text as a localized string key, so what is shown comes from the string table by that
// key rather than being the literal text.
ui::Text key(const char* text) {
    return ui::Text(ui::LocalizedStringKey(text));
}

// "97" in large rounded digits and its unit smaller, in one run of text; "-- " for no value.
View valueText(const std::optional<std::string>& value, const char* unit,
               const ui::Environment& environment) {
    // With no value the noValue key stands in for the digits, and the unit is still appended after
    // it.
    const auto digits = value ? ui::Text(*value) : key(keys::noValue);
    // The + joins digits and unit into one text, so the 24-point number and the 18-point unit lay
    // out as a single run rather than as two views.
    return white(digits.font(Font::system(24, Font::Weight::semibold, Font::Design::rounded)), environment) +
           white(key(unit).font(Font::system(18, Font::Weight::semibold, Font::Design::rounded)),
                 environment);
}

// Labels are held to one line whatever their size, weight or opacity.
View label(const char* text, double size, Font::Weight weight, const ui::Environment& environment,
           double opacity = 1) {
    return white(key(text).font(Font::system(size, weight)), environment, opacity).lineLimit(1);
}

// No edge insets are kept, and the picture stretches and fills an unbounded frame, so it covers
// whatever space the surrounding ZStack is given.
View background(const char* picture) {
    return ui::Image(picture)
        .resizable(ui::EdgeInsets{}, ui::ResizingMode::stretch)
        .aspectRatio(std::nullopt, ui::ContentMode::fill)
        .frame(ui::FlexibleFrame{
            .maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::center});
}

// The wave and gradient designs: a picture behind two columns, one per value, each with its
// label; the wave puts labels (and the prompt) above the values, the gradient below them.
struct LayeredDesign {
    // Background used while shouldShowSelector is false.
    const char* picture;
    // Background used instead while shouldShowSelector is true.
    const char* firstTimePicture;
    // True puts the labels and the prompt above the values (wave); false puts them below
    // (gradient).
    bool labelsAbove;
};

// Both value texts are built once here and reused by whichever layout is chosen below.
View layered(const LayeredDesign& design, const RectangularComplicationValues& values,
             const ui::Environment& environment) {
    const auto oxygen = valueText(values.oxygenValue, keys::percent, environment);
    const auto pulse = valueText(values.pulseValue, keys::beatsPerMinute, environment);
    // Orders a label against its content: the label comes first when labelsAbove is set, so the
    // caller always passes the label first and the design decides the order.
    auto stacked = [&](View first, View second) {
        return design.labelsAbove ? ui::VStack({std::move(first), std::move(second)})
                                  : ui::VStack({std::move(second), std::move(first)});
    };
    // First-time layout: one tap prompt for both values, set against a single row that holds
    // oxygen and pulse side by side, with no per-value labels.
    const auto firstTime = [&] {
        const auto prompt = label(keys::tapToMeasureBloodOxygen, 11, Font::Weight::regular, environment)
                                .padding(design.labelsAbove ? Edge::top : Edge::bottom, valuePadding);
        const auto row =
            ui::HStack({ui::VStack({oxygen}).padding(Edge::trailing, valuePadding), ui::VStack({pulse})});
        return stacked(prompt, row);
    };
    // Normal layout: each value gets its own medium label, and the trailing padding keeps the
    // oxygen column 16 points from the pulse column.
    const auto normal = [&] {
        return ui::Group({stacked(label(keys::bloodOxygen, 11, Font::Weight::medium, environment), oxygen)
                              .padding(Edge::trailing, valuePadding),
                          stacked(label(keys::heartRate, 11, Font::Weight::medium, environment), pulse)});
    };
    // Both layouts are built before ui::If picks one, and the same flag picks the picture, so the
    // prompt always comes with the first-time background.
    return ui::ZStack(ui::Alignment::center,
                      {background(values.shouldShowSelector ? design.firstTimePicture : design.picture),
                       ui::HStack({ui::If(values.shouldShowSelector, firstTime(), normal())})});
}

} // namespace

// Wave design: labels above the values; the values and the selector flag come from this view's own
// fields.
View WaveComplicationView::body(const ui::Environment& environment) const {
    return layered({keys::waveBackground, keys::waveBackgroundFirstTime, true}, *this, environment);
}

// Gradient design: the same layered layout as the wave, with labels below the values.
View GradientComplicationView::body(const ui::Environment& environment) const {
    return layered({keys::gradientBackground, keys::gradientBackgroundFirstTime, false}, *this, environment);
}

View TwoColorComplicationView::body(const ui::Environment& environment) const {
    // Each box lays a value and its caption over a clear rounded rectangle; while
    // shouldShowSelector is set the caption is the 10-point tap prompt, otherwise the value's name
    // at 11 points and half opacity.
    auto box = [&](View value, const char* name) {
        const auto caption = shouldShowSelector
                                 ? label(keys::tapToMeasure, 10, Font::Weight::medium, environment)
                                 : label(name, 11, Font::Weight::medium, environment, 0.5);
        return ui::ZStack(ui::Alignment::center,
                          {ui::RoundedRectangle(ui::Size{10, 10}, ui::RoundedCornerStyle::continuous)
                               .fill(ui::Color::clear()),
                           ui::VStack({std::move(value), caption})});
    };
    // Unlike the layered designs, the background picture does not change with shouldShowSelector;
    // the two boxes sit 3 points apart and are padded 8 points from the bottom.
    return ui::ZStack(
        ui::Alignment::center,
        {background(keys::twoColorBackground),
         ui::HStack(ui::VerticalAlignment::center, 3,
                    {box(valueText(oxygenValue, keys::percent, environment), keys::bloodOxygen),
                     box(valueText(pulseValue, keys::beatsPerMinute, environment), keys::heartRate)})
             .padding(Edge::bottom, 8)});
}

} // namespace watch
