/*
 * Gives each watch screen and table row type the exact identifier string the storyboard uses: the
 * enum names the screens, `rawValue` maps each one to its identifier, and `allControllers` lets
 * callers walk through every screen.
 */
#pragma once

#include <array>
#include <optional>
#include <string>

namespace watch::Constants {

// The storyboard identifiers of the watch's screens. Note "TowColorWatchFaceController": the
// storyboard uses that spelling.
enum class Controller {
    picker,
    track,
    howToMeasure,
    newTrack,
    heartRateLogs,
    oxygenSaturationLogs,
    howAddOxygen,
    waveWatchFace,
    gradientWatchFace,
    twoColorWatchFace,
};

// Lists every case in declaration order; adding a case to `Controller` means adding it here and
// raising the size from 10.
inline constexpr std::array<Controller, 10> allControllers{
    Controller::picker,
    Controller::track,
    Controller::howToMeasure,
    Controller::newTrack,
    Controller::heartRateLogs,
    Controller::oxygenSaturationLogs,
    Controller::howAddOxygen,
    Controller::waveWatchFace,
    Controller::gradientWatchFace,
    Controller::twoColorWatchFace,
};

// The switch has a case for every enumerator, so the final return is reached only for a value cast
// from outside the enum.
constexpr const char* rawValue(Controller controller) {
    switch (controller) {
    case Controller::picker:
        return "PickerController";
    case Controller::track:
        return "TrackController";
    case Controller::howToMeasure:
        return "HowToMeasureController";
    case Controller::newTrack:
        return "NewTrackController";
    case Controller::heartRateLogs:
        return "HeartRateLogs";
    case Controller::oxygenSaturationLogs:
        return "OxygenSaturationLogs";
    case Controller::howAddOxygen:
        return "HowAddOxygen";
    case Controller::waveWatchFace:
        return "WaveWatchFaceController";
    case Controller::gradientWatchFace:
        return "GradientWatchFaceController";
    case Controller::twoColorWatchFace:
        return "TowColorWatchFaceController";
    }
    return "";
}

// The table row types of the storyboard.
namespace RowType {
inline constexpr const char* oxygenSaturation = "oxygenSaturationId";
inline constexpr const char* heartRate = "heartRateId";
// Unlike the other row types, this one does not end in "Id"; it must match the help screen's row
// type exactly.
inline constexpr const char* howToMeasure = "TableRow";
} // namespace RowType

} // namespace watch::Constants
