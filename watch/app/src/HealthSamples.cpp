/*
 * Converts HealthKit quantity samples into the app's blood-oxygen and heart-rate records. A traits
 * specialization per record kind gives the unit the quantity is read in, the factor that turns the
 * reading into a stored integer, and how the record is built. recordFromSample reads, scales,
 * rounds and range-checks one sample, and recordsFromSamples keeps only the samples that convert.
 * newestFirst orders samples by start date, latest first. Only the two record kinds instantiated
 * at the end can be used from other files.
 */
#include "watch/app/HealthSamples.h"

#include "healthkit/HKUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace watch {

namespace {

// What a sample of each kind is read in.
template <class Record> struct SampleReading;

template <> struct SampleReading<OxygenSaturation> {
    static healthkit::HKUnit unit() { return healthkit::HKUnit::percentUnit(); } // a fraction: 0.97
    // Turns the fraction into whole percent, so a reading of 0.97 is stored as 97.
    static constexpr double scale = 100;
    static OxygenSaturation record(std::string id, foundation::Date date, std::uint16_t value) {
        return {std::move(id), date, value, OxygenSaturation::noCalculatedValue};
    }
};

template <> struct SampleReading<HeartRate> {
    static healthkit::HKUnit unit() { return *healthkit::HKUnit::unitFromString("count/min"); }
    static constexpr double scale = 1;
    static HeartRate record(std::string id, foundation::Date date, std::uint16_t value) {
        return {std::move(id), date, value};
    }
};

} // namespace

QuantitySamples newestFirst(QuantitySamples samples) {
    // A stable sort keeps samples with equal start dates in their input order.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const auto& a, const auto& b) { return a->startDate() > b->startDate(); });
    return samples;
}

template <class Record> std::optional<Record> recordFromSample(const healthkit::HKQuantitySample& sample) {
    using Reading = SampleReading<Record>;
    const auto amount = sample.quantity().doubleValueForUnit(Reading::unit());
    if (!amount)
        return std::nullopt;
    // Rounded, not truncated: 0.57 * 100 falls just under 57 in double precision.
    const double value = std::round(*amount * Reading::scale);
    // Drops NaN, infinities, negatives and anything above 65535 before the narrowing cast. For
    // example, 0.97 gives 97 and is kept, while a negative reading yields no record.
    if (!std::isfinite(value) || value < 0 || value > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    return Reading::record(sample.UUID().uuidString(), sample.startDate(), static_cast<std::uint16_t>(value));
}

template <class Record> std::vector<Record> recordsFromSamples(const QuantitySamples& samples) {
    std::vector<Record> records;
    // Samples that fail to convert are skipped without notice, so the result can be shorter than
    // the input.
    for (const auto& sample : samples)
        if (auto record = recordFromSample<Record>(*sample))
            records.push_back(std::move(*record));
    return records;
}

template std::optional<OxygenSaturation> recordFromSample(const healthkit::HKQuantitySample&);
template std::optional<HeartRate> recordFromSample(const healthkit::HKQuantitySample&);
template std::vector<OxygenSaturation> recordsFromSamples(const QuantitySamples&);
template std::vector<HeartRate> recordsFromSamples(const QuantitySamples&);

} // namespace watch
