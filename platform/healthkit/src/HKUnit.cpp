/*
 * Builds the units this layer knows, reads a quantity in a given unit and prints it, and looks up
 * the two known quantity types.
 */
#include "healthkit/HKUnit.h"
#include "healthkit/HKQuantity.h"
#include "healthkit/HKQuantityType.h"

#include <cmath>
#include <cstdio>

namespace healthkit {

HKUnit HKUnit::countUnit() {
    return HKUnit("count", Dimension::scalar);
}

HKUnit HKUnit::percentUnit() {
    return HKUnit("%", Dimension::scalar);
}

// Matching is exact, so any other text, such as "furlong", gives nothing.
std::optional<HKUnit> HKUnit::unitFromString(const std::string& text) {
    if (text == "count")
        return countUnit();
    if (text == "%")
        return percentUnit();
    if (text == "count/min")
        return HKUnit("count/min", Dimension::frequency);
    return std::nullopt;
}

// Count and percent are both plain scalars (a percent quantity holds a fraction), so a
// conversion within one dimension keeps the number.
std::optional<double> HKQuantity::doubleValueForUnit(const HKUnit& unit) const {
    if (!isCompatibleWithUnit(unit))
        return std::nullopt;
    // The stored number comes back unchanged, so 0.97 % reads as 0.97 count.
    return value_;
}

std::string HKQuantity::description() const {
    // Non-finite values are spelled out as nan, inf or -inf before the unit.
    if (!std::isfinite(value_))
        return std::string(std::isnan(value_) ? "nan" : (value_ < 0 ? "-inf" : "inf")) + " " +
               unit_.unitString();
    char text[64];
    // %.15g keeps up to 15 significant digits and drops trailing zeros, so 0.97 prints "0.97" and
    // 72 prints "72".
    std::snprintf(text, sizeof text, "%.15g", value_);
    return std::string(text) + " " + unit_.unitString();
}

std::optional<HKQuantityType> HKQuantityType::quantityTypeForIdentifier(const std::string& identifier) {
    // Only oxygen saturation and heart rate are known, and any other identifier gives nothing.
    if (identifier == HKQuantityTypeIdentifierOxygenSaturation ||
        identifier == HKQuantityTypeIdentifierHeartRate)
        return HKQuantityType(identifier);
    return std::nullopt;
}

} // namespace healthkit
