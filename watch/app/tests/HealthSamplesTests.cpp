/*
 * Tests how health-store quantity samples become stored blood-oxygen and heart-rate records. A
 * helper builds a sample of a given type, unit and amount at a fixed instant, optionally shifted
 * later. Two parameterised suites pass amounts through recordFromSample and check either the
 * rounded whole number or that no record comes out. A last test runs a mixed batch through
 * newestFirst and recordsFromSamples to check that unit filtering and order hold together.
 */
#include "watch/app/HealthSamples.h"

#include "healthkit/HKQuantityType.h"
#include "healthkit/HKUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

namespace watch {
namespace {

using healthkit::HKQuantity;
using healthkit::HKQuantitySample;
using healthkit::HKQuantityType;
using healthkit::HKUnit;

// Every built sample is dated from this instant, so a record's date can be compared with it
// exactly.
const foundation::Date when = foundation::Date::fromTimeIntervalSince1970(1797415200);

// secondsLater shifts the sample's date; in the last test it decides the order newestFirst
// returns.
std::shared_ptr<const HKQuantitySample> sample(const char* type, const HKUnit& unit, double amount,
                                               double secondsLater = 0) {
    // The oxygen test expects this sample's UUID string back as the record's id.
    return std::make_shared<HKQuantitySample>(*HKQuantityType::quantityTypeForIdentifier(type),
                                              HKQuantity(unit, amount), foundation::UUID(),
                                              when.addingTimeInterval(secondsLater));
}

struct RoundingCase {
    double amount;
    std::optional<std::uint16_t> value; // nothing: the sample is skipped
};

// Googletest finds this by argument-dependent lookup and prints a failing parameter as "0.57 ->
// 57" or "-0.01 -> skipped" instead of raw bytes.
void PrintTo(const RoundingCase& c, std::ostream* out) {
    *out << c.amount << " -> ";
    if (c.value)
        *out << *c.value;
    else
        *out << "skipped";
}

// The amount as a test name: 0.57 is "0_57", -0.01 "minus0_01".
std::string roundingName(const ::testing::TestParamInfo<RoundingCase>& info) {
    const double amount = info.param.amount;
    // NaN and the infinities get fixed names, since the stream text for them would not say which
    // case it was.
    if (std::isnan(amount))
        return "notANumber";
    if (std::isinf(amount))
        return amount > 0 ? "infinity" : "minusInfinity";
    std::ostringstream text;
    // The sign is spelled out because '-' cannot appear in a test name: -0.004 prints as "0.004"
    // and becomes "minus0_004".
    text << std::abs(amount);
    std::string name = (amount < 0 ? "minus" : "") + text.str();
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

class OxygenRounding : public ::testing::TestWithParam<RoundingCase> {};

// A fraction times 100, to the nearest whole number: products that fall just under a whole
// number in double precision (0.57, 0.29) keep it.
TEST_P(OxygenRounding, AFractionBecomesTheNearestWholePercentage) {
    auto given =
        sample(healthkit::HKQuantityTypeIdentifierOxygenSaturation, HKUnit::percentUnit(), GetParam().amount);
    auto record = recordFromSample<OxygenSaturation>(*given);
    ASSERT_EQ(record.has_value(), GetParam().value.has_value());
    if (!record)
        return;
    EXPECT_EQ(record->value, *GetParam().value);
    EXPECT_EQ(record->id, given->UUID().uuidString());
    EXPECT_EQ(record->date, when);
    // Samples from the health store carry the level "none".
    EXPECT_EQ(record->calculatedValue, "none");
}

// 0.966 rounds up to 97 and 0.914 down to 91. 655.35 gives 65535, the largest std::uint16_t, so
// 655.36 is skipped. -0.004 rounds to 0 and is kept, while -0.01 rounds to -1 and is skipped.
INSTANTIATE_TEST_SUITE_P(
    Fractions, OxygenRounding,
    ::testing::Values(RoundingCase{0.57, 57}, RoundingCase{0.29, 29}, RoundingCase{0.966, 97},
                      RoundingCase{0.97, 97}, RoundingCase{0.914, 91}, RoundingCase{0.0, 0},
                      RoundingCase{1.0, 100}, RoundingCase{655.35, 65535}, RoundingCase{655.36, std::nullopt},
                      RoundingCase{-0.01, std::nullopt}, RoundingCase{-0.004, 0},
                      RoundingCase{std::numeric_limits<double>::infinity(), std::nullopt},
                      RoundingCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
    roundingName);

class HeartRateRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(HeartRateRounding, BeatsPerMinuteBecomeTheNearestWholeNumber) {
    auto record =
        recordFromSample<HeartRate>(*sample(healthkit::HKQuantityTypeIdentifierHeartRate,
                                            *HKUnit::unitFromString("count/min"), GetParam().amount));
    ASSERT_EQ(record.has_value(), GetParam().value.has_value());
    if (record) {
        EXPECT_EQ(record->value, *GetParam().value);
    }
}

// 72.5 rounds half up to 73. 65535.4 still fits, but 65535.5 would round to 65536 and is skipped,
// as are negative rates and NaN.
INSTANTIATE_TEST_SUITE_P(
    Rates, HeartRateRounding,
    ::testing::Values(RoundingCase{72.5, 73}, RoundingCase{72.49, 72}, RoundingCase{88.9, 89},
                      RoundingCase{60, 60}, RoundingCase{65535.4, 65535}, RoundingCase{65535.5, std::nullopt},
                      RoundingCase{-1, std::nullopt},
                      RoundingCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
    roundingName);

TEST(RecordsFromSamples, AQuantityOfAnotherKindOfUnitIsSkippedAndTheOrderKept) {
    // The middle sample has a count/min unit, which is not a percentage, so it is dropped. The
    // others come back newest first: the one 2 s later (0.91) before the one at offset 0 (0.95).
    const QuantitySamples samples{
        sample(healthkit::HKQuantityTypeIdentifierOxygenSaturation, HKUnit::percentUnit(), 0.95, 0),
        sample(healthkit::HKQuantityTypeIdentifierOxygenSaturation, *HKUnit::unitFromString("count/min"), 95,
               1),
        sample(healthkit::HKQuantityTypeIdentifierOxygenSaturation, HKUnit::percentUnit(), 0.91, 2)};
    const auto records = recordsFromSamples<OxygenSaturation>(newestFirst(samples));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value, 91);
    EXPECT_EQ(records[1].value, 95);
}

} // namespace
} // namespace watch
