#pragma once

namespace watch {

// What manual entry records; the picker screen's push context.
enum class TrackState { heartRate, oxygenSaturation };

} // namespace watch
