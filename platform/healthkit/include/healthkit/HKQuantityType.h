#pragma once

#include <optional>
#include <string>

namespace healthkit {

inline constexpr const char* HKQuantityTypeIdentifierOxygenSaturation =
    "HKQuantityTypeIdentifierOxygenSaturation";
inline constexpr const char* HKQuantityTypeIdentifierHeartRate = "HKQuantityTypeIdentifierHeartRate";

// The kind of a quantity sample, named by its identifier.
class HKQuantityType {
public:
    // The type for a known identifier; nothing for any other text.
    static std::optional<HKQuantityType> quantityTypeForIdentifier(const std::string& identifier);

    const std::string& identifier() const { return identifier_; }
    bool operator==(const HKQuantityType& other) const { return identifier_ == other.identifier_; }
    bool operator<(const HKQuantityType& other) const { return identifier_ < other.identifier_; }

private:
    explicit HKQuantityType(std::string identifier)
        : identifier_(std::move(identifier)) {}
    std::string identifier_;
};

} // namespace healthkit
