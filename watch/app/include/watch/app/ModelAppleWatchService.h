#pragma once

#include <string>

namespace watch {

enum class AppleWatchModel {
    appleWatchSeries0,
    appleWatchSeries1,
    appleWatchSeries2,
    appleWatchSeries3,
    appleWatchSeries4,
    appleWatchSeries5,
    appleWatchSeriesSE,
    appleWatchSeries6,
    appleWatchSeries7,
    appleWatchSeriesSE2,
    appleWatchSeries8,
    appleWatchSeriesUltra,
    appleWatchSeries9,
    appleWatchSeriesUltra2,
    appleWatchSeries10,
    appleWatchSeriesUltra3,
    appleWatchSeriesSE3,
    appleWatchSeries11,
    appleWatchSeries12,
    appleWatchSeriesUltra4,
    unknown,
};

// The model of the running watch, from its hardware model identifier.
class ModelAppleWatchService {
public:
    // The table's model for the exact identifier; unknown for any identifier not in it.
    static AppleWatchModel model(const std::string& forHardwareModelIdentifier);
    AppleWatchModel currentModel() const;
};

// Whether a model gets the single new screen: Series 6 and later and every Ultra, and models
// the table does not know yet, but never an SE.
bool qualifiesForNewTrack(AppleWatchModel model);

} // namespace watch
