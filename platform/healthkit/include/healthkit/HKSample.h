#pragma once

#include "healthkit/HKDevice.h"
#include "healthkit/HKQuantity.h"
#include "healthkit/HKQuantityType.h"

#include "foundation/Date.h"
#include "foundation/UUID.h"

#include <optional>
#include <string>

namespace healthkit {

// One recorded measurement. Subclasses say what was measured; handlers look for the kind they
// expect with dynamic_cast.
class HKSample {
public:
    HKSample(foundation::UUID uuid, foundation::Date startDate, std::optional<HKDevice> device)
        : uuid_(uuid)
        , startDate_(startDate)
        , device_(std::move(device)) {}
    virtual ~HKSample() = default;

    const foundation::UUID& UUID() const { return uuid_; }
    foundation::Date startDate() const { return startDate_; }
    // Absent when the recording device is unknown.
    const std::optional<HKDevice>& device() const { return device_; }
    // The identifier of the sample's type, which queries match against.
    virtual std::string sampleTypeIdentifier() const = 0;

private:
    foundation::UUID uuid_;
    foundation::Date startDate_;
    std::optional<HKDevice> device_;
};

class HKQuantitySample final : public HKSample {
public:
    HKQuantitySample(HKQuantityType type, HKQuantity quantity, foundation::UUID uuid,
                     foundation::Date startDate, std::optional<HKDevice> device = HKDevice::localDevice())
        : HKSample(uuid, startDate, std::move(device))
        , quantityType_(std::move(type))
        , quantity_(std::move(quantity)) {}

    const HKQuantityType& quantityType() const { return quantityType_; }
    const HKQuantity& quantity() const { return quantity_; }
    std::string sampleTypeIdentifier() const override { return quantityType_.identifier(); }

private:
    HKQuantityType quantityType_;
    HKQuantity quantity_;
};

// A sample that holds a category value rather than a quantity (a sleep stage, an event); the
// watch only ever meets it by mistake.
class HKCategorySample final : public HKSample {
public:
    HKCategorySample(std::string typeIdentifier, int value, foundation::UUID uuid, foundation::Date startDate,
                     std::optional<HKDevice> device = HKDevice::localDevice())
        : HKSample(uuid, startDate, std::move(device))
        , typeIdentifier_(std::move(typeIdentifier))
        , value_(value) {}

    int value() const { return value_; }
    std::string sampleTypeIdentifier() const override { return typeIdentifier_; }

private:
    std::string typeIdentifier_;
    int value_;
};

} // namespace healthkit
