/*
 * Resolves text runs and describes text views. TextNode::makeDrawable resolves each TextRun
 * against the inherited font, weight and colour and the builder's current time. This turns
 * relative dates into formatted durations and images into drawn pictures. The resulting block goes
 * to a TextDrawable, which measures and draws through the layout and graphics contexts. describe
 * writes the outline either as one head with joined contents or as one line per styled run, and
 * relativeText formats durations with a per-thread ICU formatter.
 */
#include "ui/views/TextNode.h"

#include "foundation/ISO8601.h"
#include "foundation/PreferredLanguages.h"
#include "ui/OutlineWriter.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <cmath>

namespace ui {
namespace {

using outlining::quotedText;

// Strings print quoted, relative dates as their ISO 8601 time, and images as their own outline
// head.
std::string runContent(const TextRun& run) {
    if (const auto* text = std::get_if<std::string>(&run.content))
        return quotedText(*text);
    if (const auto* date = std::get_if<RelativeDate>(&run.content))
        return "date: " + foundation::iso8601String(date->date) + ", style: relative";
    return std::get<ImageNode>(run.content).describe().head;
}

// Lines follow a fixed order: font, fontWeight, foregroundColor, foregroundStyle. A run with none
// of them gives an empty list.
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

// The short duration format of the user's language ("2 hr, 5 min"), made once per thread: ICU's
// formatters are costly to build and not meant to be shared between threads.
const icu::MeasureFormat* durationFormat() {
    // The language is read once, when a thread first needs the formatter, so later changes to the
    // preferred languages do not reach a thread that already built one. With no preferred
    // language, "en" is used. On ICU failure the pointer stays null, and relativeText then returns
    // "".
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

// A non-null image replaces the text as the content, so the string argument is dropped; font and
// colour are kept either way.
TextRun::TextRun(std::string text, Font font, Color color, std::shared_ptr<const uikit::UIImage> image)
    : content(std::move(text))
    , font(font)
    , foregroundColor(color) {
    if (image) {
        ImageNode picture;
        picture.source = ImageNode::Source::uiImage;
        picture.picture = std::move(image);
        content = std::move(picture);
    }
}

TextRun TextRun::resolved(Font inheritedFont, std::optional<Font::Weight> inheritedWeight,
                          Color inheritedColor, foundation::Date now) const {
    // The run's own font wins over the inherited one.
    const Font base = font.value_or(inheritedFont);
    Font::Weight weight = base.weight();
    // Weight precedence: the run's own weight first, then the inherited weight, but only when the
    // run has no font of its own, then the base font's weight. A run with its own font therefore
    // keeps that font's weight against an inherited one.
    if (fontWeight)
        weight = *fontWeight;
    else if (!font && inheritedWeight)
        weight = *inheritedWeight;
    // foregroundStyle wins over foregroundColor, which wins over the inherited colour.
    const Color colour = foregroundStyle ? *foregroundStyle : foregroundColor.value_or(inheritedColor);
    TextRun run(std::string(), base.weight(weight), colour);
    if (const auto* string = std::get_if<std::string>(&content)) {
        run.content = *string;
    } else if (const auto* date = std::get_if<RelativeDate>(&content)) {
        // A relative date becomes fixed text for this moment, so the run must be resolved again to
        // show a later time.
        run.content = relativeText(date->date, now);
    } else {
        ImageNode picture = std::get<ImageNode>(content);
        picture.picture = picture.drawnPicture();
        run.content = std::move(picture);
    }
    return run;
}

// Returns a reference to a static empty string when the content is not text, so the reference
// stays valid after the call.
const std::string& TextRun::text() const {
    static const std::string none;
    const auto* string = std::get_if<std::string>(&content);
    return string ? *string : none;
}

// Works like text(): a static null pointer stands for content that is not an image.
const std::shared_ptr<const uikit::UIImage>& TextRun::image() const {
    static const std::shared_ptr<const uikit::UIImage> none;
    const auto* picture = std::get_if<ImageNode>(&content);
    return picture ? picture->picture : none;
}

std::unique_ptr<Drawable> TextNode::makeDrawable(const View&, const DrawableBuilder& builder,
                                                 const Inherited& inherited) const {
    TextBlock block{{}, inherited.lineLimit, inherited.alignment};
    for (const auto& run : runs)
        block.runs.push_back(run.resolved(builder.font(inherited), inherited.weight,
                                          builder.foreground(inherited), builder.now()));
    return std::make_unique<TextDrawable>(std::move(block));
}

Size TextDrawable::sizeThatFits(Proposal p, const LayoutContext& context) const {
    return context.text.measure(text_, p.width, p.height);
}

void TextDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter&) const {
    context.drawText(text_, placed.frame);
}

std::string relativeText(foundation::Date date, foundation::Date now) {
    // The absolute interval is used, so past and future dates read the same.
    const double interval = std::abs(now.timeIntervalSince(date));
    // Non-finite intervals and intervals above 1e12 seconds give empty text; anything up to that
    // limit fits in long long for the cast below.
    if (!std::isfinite(interval) || interval > 1.0e12)
        return "";
    // Truncates to whole seconds.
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
        // Picks the first unit whose count is non-zero. An interval under a second falls through
        // to seconds, so 0 still formats, as a count of 0 seconds.
        if (seconds / units[i].seconds > 0 || i + 1 == std::size(units)) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < std::min(first + 2, std::size(units)); ++i) {
        // The first unit takes the whole count; the second takes what remains within the first.
        // Example: 7500 s gives 2 hours, then 7500 % 3600 = 300 gives 5 minutes. 90061 s gives 1
        // day and 1 hour, and minutes and seconds are dropped.
        const long long count = (i == first ? seconds : seconds % units[i - 1].seconds) / units[i].seconds;
        // A zero count in the second unit is left out, so 7200 s shows only hours.
        if (count == 0 && i != first)
            continue;
        measures.emplace_back(icu::Formattable(static_cast<int64_t>(count)), units[i].make(status), status);
    }
    const icu::MeasureFormat* format = durationFormat();
    // Any ICU failure while building the units, or a missing formatter, yields "".
    if (!format || U_FAILURE(status))
        return "";
    icu::UnicodeString text;
    icu::FieldPosition position;
    format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position, status);
    std::string utf8;
    // If formatting fails, the result is the empty string.
    if (U_SUCCESS(status))
        text.toUTF8String(utf8);
    return utf8;
}

NodeOutline TextNode::describe() const {
    // The head is "Text" or, for a localized text, the key, plus its table when one is given.
    NodeOutline outline{key ? "Text(key: " + quotedText(*key) +
                                  (table ? ", tableName: " + quotedText(*table) : std::string()) + ")"
                            : std::string("Text")};
    bool styled = false;
    for (const auto& run : runs)
        styled = styled || run.hasStyle();
    // Several runs with any style give one "+ " line per run, with that run's style lines
    // appended; the head stays as built.
    if (runs.size() > 1 && styled) {
        // Joined texts: one line per run, each with its own style.
        for (const auto& run : runs) {
            std::string text = "+ " + runContent(run);
            for (const auto& style : runStyle(run))
                text += " " + style;
            outline.attributes.push_back(text);
        }
        return outline;
    }
    // A single run's style goes into attributes; several unstyled runs get no attributes.
    if (runs.size() == 1)
        outline.attributes = runStyle(runs.front());
    // A localized text shows what the table gave when it differs from the key.
    if (key && runs.size() == 1) {
        // The lookup returned the key itself, which counts as no translation, so only the key is
        // shown.
        if (const auto* text = std::get_if<std::string>(&runs.front().content); text && *text == *key)
            return outline;
    }
    std::string contents;
    for (const auto& run : runs)
        contents += (contents.empty() ? "" : " ") + runContent(run);
    // Localized texts append the contents after the head; verbatim texts put them inside
    // "Text(...)". Empty contents print as "".
    if (key)
        outline.head += contents.empty() ? std::string(" \"\"") : " " + contents;
    else
        outline.head = "Text(" + (contents.empty() ? std::string("\"\"") : contents) + ")";
    return outline;
}

} // namespace ui
