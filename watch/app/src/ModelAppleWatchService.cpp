/*
 * Maps the device's hardware model identifier string to an AppleWatchModel by exact match against
 * a fixed table, and decides from the model whether the watch gets the new track screen.
 * currentModel reads the identifier from the device and passes it to model. Any identifier not in
 * the table gives unknown. Because unknown is in the qualifying list, unrecognised hardware
 * qualifies for the new track screen.
 */
#include "watch/app/ModelAppleWatchService.h"

#include "devicemodel/DeviceModel.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace watch {

namespace {

// One table entry: an identifier string and the model it maps to.
struct Row {
    std::string_view identifier;
    AppleWatchModel model;
};

using enum AppleWatchModel;

// Note that "Watch2,3" and "Watch2,4" are Series 2 while the later "Watch2,6" and "Watch2,7"
// are Series 1.
constexpr std::array<Row, 62> modelTable{{
    {"Watch1,1", appleWatchSeries0},       {"Watch1,2", appleWatchSeries0},
    {"Watch2,6", appleWatchSeries1},       {"Watch2,7", appleWatchSeries1},
    {"Watch2,3", appleWatchSeries2},       {"Watch2,4", appleWatchSeries2},
    {"Watch3,1", appleWatchSeries3},       {"Watch3,2", appleWatchSeries3},
    {"Watch3,3", appleWatchSeries3},       {"Watch3,4", appleWatchSeries3},
    {"Watch4,1", appleWatchSeries4},       {"Watch4,2", appleWatchSeries4},
    {"Watch4,3", appleWatchSeries4},       {"Watch4,4", appleWatchSeries4},
    {"Watch5,1", appleWatchSeries5},       {"Watch5,2", appleWatchSeries5},
    {"Watch5,3", appleWatchSeries5},       {"Watch5,4", appleWatchSeries5},
    {"Watch5,9", appleWatchSeriesSE},      {"Watch5,10", appleWatchSeriesSE},
    {"Watch5,11", appleWatchSeriesSE},     {"Watch5,12", appleWatchSeriesSE},
    {"Watch6,1", appleWatchSeries6},       {"Watch6,2", appleWatchSeries6},
    {"Watch6,3", appleWatchSeries6},       {"Watch6,4", appleWatchSeries6},
    {"Watch6,6", appleWatchSeries7},       {"Watch6,7", appleWatchSeries7},
    {"Watch6,8", appleWatchSeries7},       {"Watch6,9", appleWatchSeries7},
    {"Watch6,10", appleWatchSeriesSE2},    {"Watch6,11", appleWatchSeriesSE2},
    {"Watch6,12", appleWatchSeriesSE2},    {"Watch6,13", appleWatchSeriesSE2},
    {"Watch6,14", appleWatchSeries8},      {"Watch6,15", appleWatchSeries8},
    {"Watch6,16", appleWatchSeries8},      {"Watch6,17", appleWatchSeries8},
    {"Watch6,18", appleWatchSeriesUltra},  {"Watch7,1", appleWatchSeries9},
    {"Watch7,2", appleWatchSeries9},       {"Watch7,3", appleWatchSeries9},
    {"Watch7,4", appleWatchSeries9},       {"Watch7,5", appleWatchSeriesUltra2},
    {"Watch7,8", appleWatchSeries10},      {"Watch7,9", appleWatchSeries10},
    {"Watch7,10", appleWatchSeries10},     {"Watch7,11", appleWatchSeries10},
    {"Watch7,12", appleWatchSeriesUltra3}, {"Watch7,13", appleWatchSeriesSE3},
    {"Watch7,14", appleWatchSeriesSE3},    {"Watch7,15", appleWatchSeriesSE3},
    {"Watch7,16", appleWatchSeriesSE3},    {"Watch7,17", appleWatchSeries11},
    {"Watch7,18", appleWatchSeries11},     {"Watch7,19", appleWatchSeries11},
    {"Watch7,20", appleWatchSeries11},     {"Watch8,2", appleWatchSeries12},
    {"Watch8,3", appleWatchSeries12},      {"Watch8,4", appleWatchSeries12},
    {"Watch8,5", appleWatchSeries12},      {"Watch8,1", appleWatchSeriesUltra4},
}};

// Every model not listed here, including each SE model and the series before 6, does not qualify.
constexpr std::array<AppleWatchModel, 12> newTrackModels{
    appleWatchSeries6,  appleWatchSeries7,      appleWatchSeries8,      appleWatchSeriesUltra,
    appleWatchSeries9,  appleWatchSeriesUltra2, appleWatchSeries10,     appleWatchSeriesUltra3,
    appleWatchSeries11, appleWatchSeries12,     appleWatchSeriesUltra4, unknown,
};

} // namespace

// A linear search where the first exact, case-sensitive match wins. The whole string is compared,
// so "Watch7,1" does not match "Watch7,10".
AppleWatchModel ModelAppleWatchService::model(const std::string& forHardwareModelIdentifier) {
    for (const auto& row : modelTable)
        if (row.identifier == forHardwareModelIdentifier)
            return row.model;
    return unknown;
}

AppleWatchModel ModelAppleWatchService::currentModel() const {
    // The result depends only on the identifier the device reports. An unlisted one gives unknown.
    return model(devicemodel::hardwareModelIdentifier());
}

bool qualifiesForNewTrack(AppleWatchModel model) {
    // Membership in newTrackModels is the whole rule. No ordering of models is used.
    return std::find(newTrackModels.begin(), newTrackModels.end(), model) != newTrackModels.end();
}

} // namespace watch
