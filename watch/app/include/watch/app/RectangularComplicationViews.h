#pragma once

#include "watch/core/HeartRate.h"

#include "ui/Environment.h"
#include "ui/View.h"

#include <optional>
#include <string>
#include <string_view>

namespace watch {

// The three full-view designs of the rectangular complication. Each shows the newest
// blood-oxygen and heart-rate values in white over a picture, or, while no blood-oxygen
// reading has been taken since the watch got its face, an invitation to measure.
struct RectangularComplicationValues {
    std::optional<std::string> oxygenValue;
    std::optional<std::string> pulseValue;
    bool shouldShowSelector = false;
};

struct WaveComplicationView : RectangularComplicationValues {
    static constexpr std::string_view name = "WaveComplicationView";
    ui::View body(const ui::Environment& environment) const;
};

struct GradientComplicationView : RectangularComplicationValues {
    static constexpr std::string_view name = "GradientComplicationView";
    ui::View body(const ui::Environment& environment) const;
};

struct TwoColorComplicationView : RectangularComplicationValues {
    static constexpr std::string_view name = "TwoColorComplicationView";
    ui::View body(const ui::Environment& environment) const;
};

namespace rectangularComplication {
// Texts, as keys of the string table.
inline constexpr const char* bloodOxygen = "Blood Oxygen";
inline constexpr const char* heartRate = "Heart Rate";
inline constexpr const char* tapToMeasureBloodOxygen = "Tap to measure blood oxygen";
inline constexpr const char* tapToMeasure = "Tap to measure";
inline constexpr const char* percent = "%";
inline constexpr const char* beatsPerMinute = HeartRate::beatsPerMinute;
inline constexpr const char* noValue = "-- ";
// Pictures of the asset catalogue.
inline constexpr const char* waveBackground = "waveBackground";
inline constexpr const char* waveBackgroundFirstTime = "waveBackgroundFirstTime";
inline constexpr const char* gradientBackground = "gradientBackground";
inline constexpr const char* gradientBackgroundFirstTime = "gradientBackgroundFirstTime";
inline constexpr const char* twoColorBackground = "twoColorBackground";
} // namespace rectangularComplication

} // namespace watch
