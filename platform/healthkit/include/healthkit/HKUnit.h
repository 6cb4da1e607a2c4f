#pragma once

#include <optional>
#include <string>

namespace healthkit {

// A unit of measure. Only what the watch reads exists here: the plain count and percent (both
// scalars: a percent quantity holds a fraction, 0.97 for 97 %) and "count/min".
class HKUnit {
public:
    static HKUnit countUnit();
    static HKUnit percentUnit();
    // The unit a unit text names; nothing for a text this layer does not know.
    static std::optional<HKUnit> unitFromString(const std::string& text);

    const std::string& unitString() const { return unitString_; }
    bool isCompatible(const HKUnit& other) const { return dimension_ == other.dimension_; }
    bool operator==(const HKUnit& other) const { return unitString_ == other.unitString_; }

private:
    enum class Dimension { scalar, frequency };
    HKUnit(std::string unitString, Dimension dimension)
        : unitString_(std::move(unitString))
        , dimension_(dimension) {}

    std::string unitString_;
    Dimension dimension_;
};

} // namespace healthkit
