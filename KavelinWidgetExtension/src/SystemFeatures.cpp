#include "widget/SystemFeatures.h"

namespace widget {

SystemFeatures systemFeatures(int iOSMajorVersion) {
    return {.lockScreenFamilies = iOSMajorVersion >= 16,
            .containerBackground = iOSMajorVersion >= 17,
            .stateVariant = iOSMajorVersion >= 17 ? StateVariant::accentable : StateVariant::plain,
            .photoKeepsColorsWhenAccented = iOSMajorVersion >= 18};
}

SystemFeatures systemFeatures(const ui::Environment& environment) {
    return systemFeatures(environment.iOSMajorVersion);
}

widgetkit::WidgetRenderingMode renderingMode(const ui::Environment& environment) {
    return environment.widgetRenderingMode;
}

widgetkit::WidgetFamily widgetFamily(const ui::Environment& environment) {
    return environment.widgetFamily;
}

} // namespace widget
