#pragma once

#include "healthkit/HKUnit.h"

#include <optional>
#include <string>

namespace healthkit {

// An amount in a unit.
class HKQuantity {
public:
    HKQuantity(HKUnit unit, double value)
        : unit_(std::move(unit))
        , value_(value) {}

    bool isCompatibleWithUnit(const HKUnit& unit) const { return unit_.isCompatible(unit); }
    // The amount in another unit of the same dimension; nothing for an incompatible unit.
    std::optional<double> doubleValueForUnit(const HKUnit& unit) const;
    // The amount in the unit it was made with, then the unit: "0.97 %", "72 count/min".
    std::string description() const;

private:
    HKUnit unit_;
    double value_;
};

} // namespace healthkit
