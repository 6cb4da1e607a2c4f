#pragma once

#include "foundation/Bundle.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "widget/common/AppGroup.h"

#include <string>
#include <string_view>

namespace widget {

// The texts of the "Localizable" table that the widgets show.
enum class LocalizedKey {
    commonBloodOxygen,
    commonNoData,
    commonSPO2,
    commonHR,
    addFirstValue,
    appPlaceholder,
    heartRateWidgetTitle,
    heartRateWidgetDescription,
    oxygenWidgetTitle,
    oxygenWidgetDescription,
    pulseOxygenWidgetTitle,
    pulseOxygenWidgetDescription,
};

inline constexpr std::string_view localizableTable = "Localizable";

// The key as the table holds it, and the text shown when the table lacks it.
std::string_view keyName(LocalizedKey key);
std::string_view developmentText(LocalizedKey key);

// The text to show for a key: the bundle's "Localizable" entry in the user's language, else the
// development text, passed through string formatting without arguments (so "%%" shows as "%").
std::string localizedText(LocalizedKey key, const foundation::Bundle& bundle);
// The same in the extension's own bundle, which is found once and kept.
std::string localizedText(LocalizedKey key);

// The extension's own bundle: the resource folder of the program it is linked into.
const foundation::Bundle& widgetBundle();

// The application group that the extension's entitlement names: the suite both extensions read.
namespace comAppleSecurityApplicationGroups {
inline constexpr std::string_view groupKavelinWidget = appGroupSuiteName;
}

// The shared fonts, each made once on first use and the same value for every view after.
const ui::Font& heavyRounded28();
const ui::Font& heavyRounded26();
const ui::Font& heavyRounded24();
const ui::Font& medium18();
const ui::Font& semibold16();
const ui::Font& regular16();
const ui::Font& mediumRounded16();

// Named colours and pictures of the extension's asset catalogue, made on demand.
namespace colors {
inline constexpr std::string_view background = "Background";
inline constexpr std::string_view secondary = "Secondary";
inline constexpr std::string_view blue = "Blue";
inline constexpr std::string_view red = "Red";
inline constexpr std::string_view gray8 = "Gray8";
inline constexpr std::string_view gray6 = "Gray6";
} // namespace colors

namespace images {
inline constexpr std::string_view appIcon = "appIcon";
inline constexpr std::string_view clearAppIcon = "clearAppIcon";
inline constexpr std::string_view plus = "plus";
inline constexpr std::string_view plusRed = "plusRed";
inline constexpr std::string_view plusBlue = "plusBlue";
} // namespace images

namespace symbols {
inline constexpr std::string_view lungsFill = "lungs.fill";
inline constexpr std::string_view plusCircleFill = "plus.circle.fill";
} // namespace symbols

ui::Color namedColor(std::string_view name);
ui::Image namedImage(std::string_view name);
ui::Image systemSymbol(std::string_view name);

} // namespace widget
