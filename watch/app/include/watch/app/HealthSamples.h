#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/OxygenSaturation.h"

#include "healthkit/HKSample.h"

#include <memory>
#include <optional>
#include <vector>

namespace watch {

using QuantitySamples = std::vector<std::shared_ptr<const healthkit::HKQuantitySample>>;

// The samples by start date, newest first; samples of one date keep their order.
QuantitySamples newestFirst(QuantitySamples samples);

// The record a health-store sample becomes: its UUID text, its start date and its quantity
// rounded to the nearest whole number, as a percentage for blood oxygen (0.57 gives 57) and in
// beats per minute for heart rate (72.5 gives 73). Nothing when the quantity is of another kind
// of unit, not finite, or outside 0 to 65535 once rounded.
template <class Record> std::optional<Record> recordFromSample(const healthkit::HKQuantitySample& sample);

// Every sample that becomes a record, in the given order.
template <class Record> std::vector<Record> recordsFromSamples(const QuantitySamples& samples);

} // namespace watch
