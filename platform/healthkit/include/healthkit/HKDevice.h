#pragma once

#include <string>

namespace healthkit {

// The device that recorded a sample.
struct HKDevice {
    std::string name;

    // This watch.
    static HKDevice localDevice() { return HKDevice{"local"}; }

    bool operator==(const HKDevice&) const = default;
};

} // namespace healthkit
