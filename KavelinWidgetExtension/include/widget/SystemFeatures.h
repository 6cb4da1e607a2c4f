#pragma once

#include "ui/Environment.h"
#include "widgetkit/WidgetFamily.h"
#include "widgetkit/WidgetRenderingMode.h"

namespace widget {

// The widget state views come in pairs: a plain view for systems before iOS 17 and an
// accentable one for iOS 17 and later, which also follows the rendering mode. A pair is built
// by one function that takes the variant.
enum class StateVariant { plain, accentable };

// What the widgets do differently by system version, decided here and nowhere else.
struct SystemFeatures {
    // The lock-screen families (inline, rectangular, circular), from iOS 16.
    bool lockScreenFamilies;
    // The "Background" colour as the widget's container background, with the content margins
    // disabled, from iOS 17; a plain background before.
    bool containerBackground;
    // The state views the widgets show: the accentable ones from iOS 17.
    StateVariant stateVariant;
    // The member photo keeps its own colours in accented rendering, from iOS 18.
    bool photoKeepsColorsWhenAccented;
};

SystemFeatures systemFeatures(int iOSMajorVersion);

// What a view's environment says: the features of the system it is shown on, the rendering
// mode and the widget family.
SystemFeatures systemFeatures(const ui::Environment& environment);
widgetkit::WidgetRenderingMode renderingMode(const ui::Environment& environment);
widgetkit::WidgetFamily widgetFamily(const ui::Environment& environment);

} // namespace widget
