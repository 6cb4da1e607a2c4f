#pragma once

#include "uikit/UIColor.h"

#include <optional>
#include <utility>
#include <vector>

namespace clockkit {

enum class CLKGaugeProviderStyle { ring, fill };

// How full a gauge is drawn, and in which colours: the colours blend along the gauge, each
// placed at its location (0 to 1); without locations they are spread evenly.
class CLKGaugeProvider {
public:
    virtual ~CLKGaugeProvider() = default;

    CLKGaugeProviderStyle style() const { return style_; }
    const std::vector<uikit::UIColor>& gaugeColors() const { return gaugeColors_; }
    const std::optional<std::vector<float>>& gaugeColorLocations() const { return gaugeColorLocations_; }

protected:
    CLKGaugeProvider(CLKGaugeProviderStyle style, std::vector<uikit::UIColor> colors,
                     std::optional<std::vector<float>> locations)
        : style_(style)
        , gaugeColors_(std::move(colors))
        , gaugeColorLocations_(std::move(locations)) {}

private:
    CLKGaugeProviderStyle style_;
    std::vector<uikit::UIColor> gaugeColors_;
    std::optional<std::vector<float>> gaugeColorLocations_;
};

// A gauge filled to a fixed fraction.
class CLKSimpleGaugeProvider final : public CLKGaugeProvider {
public:
    CLKSimpleGaugeProvider(CLKGaugeProviderStyle style, std::vector<uikit::UIColor> gaugeColors,
                           std::optional<std::vector<float>> gaugeColorLocations, float fillFraction)
        : CLKGaugeProvider(style, std::move(gaugeColors), std::move(gaugeColorLocations))
        , fillFraction_(fillFraction) {}

    float fillFraction() const { return fillFraction_; }

private:
    float fillFraction_;
};

} // namespace clockkit
