/*
 * Derives what the running iOS offers from its major version, which is read from the view
 * environment, and reads the rendering mode and widget family from there too.
 */
#include "widget/SystemFeatures.h"

namespace widget {

SystemFeatures systemFeatures(int iOSMajorVersion) {
    // Example: version 17 gives lock-screen families, the container background and the accentable
    // variant, but not full-colour photos, which need 18.
    return {.lockScreenFamilies = iOSMajorVersion >= 16,
            .containerBackground = iOSMajorVersion >= 17,
            .stateVariant = iOSMajorVersion >= 17 ? StateVariant::accentable : StateVariant::plain,
            .photoKeepsColorsWhenAccented = iOSMajorVersion >= 18};
}

SystemFeatures systemFeatures(const ui::Environment& environment) {
    return systemFeatures(environment[widgetkit::iOSMajorVersionKey]);
}

widgetkit::WidgetRenderingMode renderingMode(const ui::Environment& environment) {
    return environment[widgetkit::widgetRenderingModeKey];
}

widgetkit::WidgetFamily widgetFamily(const ui::Environment& environment) {
    return environment[widgetkit::widgetFamilyKey];
}

} // namespace widget
