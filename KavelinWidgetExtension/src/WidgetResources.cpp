/*
 * Holds the extension's text keys with their development texts, the shared fonts and the lookups
 * of colours and images in the extension's bundle. Each localized text is looked up by key in the
 * bundle's table, with the development text passed as the default value, and the result goes
 * through the string formatter. Each font is a function-local static, one per size, weight and
 * design.
 */
#include "widget/WidgetResources.h"

#include "foundation/StringFormat.h"

#include <array>

namespace widget {

namespace {

struct KeyText {
    std::string_view key;
    std::string_view developmentText;
};

// In the order of LocalizedKey.
constexpr std::array<KeyText, 12> keyTexts{{
    {"commonBloodOxygen", "Blood Oxygen"},
    {"commonNoData", "No data"},
    {"commonSPO2", "SpO₂"},
    {"commonHR", "Heart Rate"},
    {"addFirstValue", "Add your first value"},
    {"appPlaceholder", "Sarventa app"},
    {"heartRateWidgetTitle", "Heart Rate"},
    {"heartRateWidgetDescription", "The widget shows the latest heart rate value"},
    {"oxygenWidgetTitle", "Blood Oxygen level"},
    {"oxygenWidgetDescription", "The widget shows the latest blood oxygen level value"},
    {"pulseOxygenWidgetTitle", "Heart Rate and SpO₂"},
    {"pulseOxygenWidgetDescription", "The widget shows both of the last values"},
}};

// The index is the enumerator's value, so this table must keep LocalizedKey's order; a key past
// the twelve entries makes at() throw std::out_of_range.
const KeyText& keyText(LocalizedKey key) {
    return keyTexts.at(static_cast<std::size_t>(key));
}

// One system font, made by the first caller (safely against concurrent first use) and then
// shared.
template <int size, ui::Font::Weight weight, ui::Font::Design design> const ui::Font& sharedFont() {
    // Each template instantiation owns its own static, so heavyRounded28 and heavyRounded26 never
    // share a font.
    static const auto font = ui::Font::system(size, weight, design);
    return font;
}

// A type of the extension's own, to find the bundle its code is in.
struct WidgetResourcesAnchor {};

} // namespace

std::string_view keyName(LocalizedKey key) {
    return keyText(key).key;
}
std::string_view developmentText(LocalizedKey key) {
    return keyText(key).developmentText;
}

std::string localizedText(LocalizedKey key, const foundation::Bundle& bundle) {
    const auto& text = keyText(key);
    return foundation::stringWithFormat(
        bundle.localizedString(text.key, text.developmentText, localizableTable));
}

std::string localizedText(LocalizedKey key) {
    return localizedText(key, widgetBundle());
}

const foundation::Bundle& widgetBundle() {
    // Built once and then reused by every named colour, named image and one-argument
    // localizedText.
    static const foundation::Bundle bundle = foundation::Bundle::forClass<WidgetResourcesAnchor>();
    return bundle;
}

const ui::Font& heavyRounded28() {
    return sharedFont<28, ui::Font::Weight::heavy, ui::Font::Design::rounded>();
}
const ui::Font& heavyRounded26() {
    return sharedFont<26, ui::Font::Weight::heavy, ui::Font::Design::rounded>();
}
const ui::Font& heavyRounded24() {
    return sharedFont<24, ui::Font::Weight::heavy, ui::Font::Design::rounded>();
}
const ui::Font& medium18() {
    return sharedFont<18, ui::Font::Weight::medium, ui::Font::Design::standard>();
}
const ui::Font& semibold16() {
    return sharedFont<16, ui::Font::Weight::semibold, ui::Font::Design::standard>();
}
const ui::Font& regular16() {
    return sharedFont<16, ui::Font::Weight::regular, ui::Font::Design::standard>();
}
const ui::Font& mediumRounded16() {
    return sharedFont<16, ui::Font::Weight::medium, ui::Font::Design::rounded>();
}

ui::Color namedColor(std::string_view name) {
    return ui::Color(std::string(name), widgetBundle());
}
ui::Image namedImage(std::string_view name) {
    return ui::Image(std::string(name), widgetBundle());
}
// System symbols come from the system, not the bundle, so no bundle is passed.
ui::Image systemSymbol(std::string_view name) {
    return ui::Image::systemName(std::string(name));
}

} // namespace widget
