/*
 * Writes templates and providers as indented text. `appendOutline` writes a class-name line, then
 * one line per part, choosing a format by the variant alternative each part holds. Nested
 * templates recurse four spaces deeper, and views bring their own outline lines. Providers are
 * written through `description`, which itself recurses into a format provider's arguments.
 */
#include "clockkit/CLKTemplateOutline.h"

#include "foundation/Escaping.h"
#include "ui/Outline.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace clockkit {

namespace {

// `std::to_chars` without a precision gives the shortest text that reads back as the same float:
// 0.8125 becomes "0.8125" and 1.0f becomes "1". Thirty-two characters hold any such float.
std::string number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Joins the described items with ", " inside brackets, so two items give "[a, b]" and an empty
// vector gives "[]".
template <class Item, class Describe> std::string list(const std::vector<Item>& items, Describe describe) {
    std::string result = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        result += (i ? ", " : "") + describe(items[i]);
    return result + "]";
}

std::string_view styleName(CLKGaugeProviderStyle style) {
    return style == CLKGaugeProviderStyle::ring ? "ring" : "fill";
}

std::string_view ringStyleName(CLKComplicationRingStyle style) {
    return style == CLKComplicationRingStyle::closed ? "closed" : "open";
}

void appendOutline(std::string& out, const CLKComplicationTemplate& complicationTemplate, int indent) {
    // A negative indent is treated as zero.
    const std::string margin(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
    out += margin + std::string(complicationTemplate.className()) + "\n";
    for (const auto& part : complicationTemplate.parts()) {
        // Part lines sit two spaces deeper than their class-name line.
        out += margin + "  " + std::string(part.name) + ":";
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, float>)
                    out += " " + number(value) + "\n";
                else if constexpr (std::is_same_v<T, CLKComplicationRingStyle>)
                    out += " " + std::string(ringStyleName(value)) + "\n";
                else if constexpr (std::is_same_v<T, ui::View>) {
                    // A view's outline starts on the next line, with each of its lines four spaces
                    // deeper than the class-name line.
                    out += "\n";
                    std::istringstream lines(ui::outline(value));
                    for (std::string line; std::getline(lines, line);)
                        out += margin + "    " + line + "\n";
                } else if constexpr (std::is_same_v<T, std::shared_ptr<const CLKComplicationTemplate>>) {
                    // A nested template starts on the next line at `indent + 4`. From indent 0,
                    // the inner class name sits at 4 spaces and its parts at 6.
                    out += "\n";
                    if (value)
                        appendOutline(out, *value, indent + 4);
                } else
                    out += " " + (value ? description(*value) : std::string("none")) + "\n";
            },
            part.value);
    }
}

} // namespace

std::string description(const CLKTextProvider& provider) {
    // The quoted text comes first. Any format section follows, and the tint is always last.
    std::string result = foundation::quotedText(provider.text());
    // Only format providers add their format and arguments. Arguments are described recursively,
    // so nested formats show in full.
    if (const auto* format = dynamic_cast<const CLKFormatTextProvider*>(&provider))
        result += " from format " + foundation::quotedText(format->format()) + " with " +
                  list(format->arguments(), [](const std::shared_ptr<const CLKTextProvider>& argument) {
                      return argument ? description(*argument) : std::string("none");
                  });
    if (provider.tintColor())
        result += " tint " + provider.tintColor()->description();
    return result;
}

std::string description(const CLKGaugeProvider& provider) {
    std::string result =
        std::string(styleName(provider.style())) + " gauge, colors " +
        list(provider.gaugeColors(), [](const uikit::UIColor& color) { return color.description(); });
    // Locations are written only when they were given, after the colours.
    if (provider.gaugeColorLocations())
        result += " at " + list(*provider.gaugeColorLocations(), number);
    // Only a simple gauge adds a fill fraction; other gauge kinds end after their colours.
    if (const auto* simple = dynamic_cast<const CLKSimpleGaugeProvider*>(&provider))
        result += ", fill fraction " + number(simple->fillFraction());
    return result;
}

std::string outline(const CLKComplicationTemplate& complicationTemplate, int indent) {
    std::string out;
    appendOutline(out, complicationTemplate, indent);
    return out;
}

} // namespace clockkit
