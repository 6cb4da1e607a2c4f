#pragma once

#include "watch/core/StorageService.h"

#include "clockkit/CLKComplication.h"
#include "clockkit/CLKComplicationTemplate.h"
#include "clockkit/CLKTextProvider.h"
#include "uikit/UIColor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace watch {

// The identifiers of the complications the extension offers: one for every family but the
// rectangular one, and one per rectangular design.
namespace complicationIdentifiers {
inline constexpr const char* oxygenSaturation = "Oxygen_Saturation";
inline constexpr const char* wave = "Oxygen_Saturation_Wave";
inline constexpr const char* gradient = "Oxygen_Saturation_Gradient";
inline constexpr const char* twoColor = "Oxygen_Saturation_TwoColor";
} // namespace complicationIdentifiers

class ComplicationServiceProtocol {
public:
    virtual ~ComplicationServiceProtocol() = default;
    // The template for the complication, or null for a family or identifier not served.
    virtual std::shared_ptr<const clockkit::CLKComplicationTemplate>
    complicationTemplate(const clockkit::CLKComplication& complication) const = 0;
};

// Makes every complication template from the stored readings. It keeps no readings: each
// template reads the value store afresh, so it shows the lists as they stand when asked. It
// takes no lock; it only reads the store, on whichever thread the platform asks.
class ComplicationService final : public ComplicationServiceProtocol {
public:
    static constexpr const char* incorrectCountLine = "CreateGraphicCornerTemplate incorrect count oxygens";
    static constexpr const char* noValueText = "-";
    static constexpr const char* percentText = "%";
    static constexpr const char* bloodOxygenText = "Blood Oxygen";
    static constexpr const char* cornerPlaceholderText = "SpO₂";
    static constexpr const char* utilitarianFormat = "%@%@ %@";
    static constexpr const char* blueColorName = "Blue";
    static constexpr const char* startGradientColorName = "StartGradient";
    static constexpr const char* endGradientColorName = "EndGradient";

    // Made on first use with the shared record store (which makes the phone link), never released.
    static ComplicationService& shared();

    std::shared_ptr<const clockkit::CLKComplicationTemplate>
    complicationTemplate(const clockkit::CLKComplication& complication) const override;

    // The newest blood-oxygen value as a text tinted white ("-" when none is stored), and how
    // full a gauge shows it.
    struct RingTextAndFraction {
        std::shared_ptr<const clockkit::CLKSimpleTextProvider> textProvider;
        float fraction;
    };
    RingTextAndFraction ringTextAndFraction() const;

    // What every rectangular design shows: the newest values, and whether to invite a first
    // measurement (no last-measured date is stored).
    struct RectangularViewData {
        std::optional<std::string> oxygenValue;
        std::optional<std::string> pulseValue;
        bool shouldShowSelector;

        bool operator==(const RectangularViewData&) const = default;
    };
    RectangularViewData rectangularViewData() const;

    // A gauge's fill for a blood-oxygen percentage: 84 and below empty, a sixteenth more per
    // point, 100 full; values above 100 overfill.
    static float fillFraction(std::uint16_t value);

    // The record store, taken when the service is made so that making it starts the store (and
    // the phone link); the templates read the value store directly.
    StorageService& storageService() const { return storageService_; }
    const uikit::UIColor& blueColor() const { return blueColor_; }

private:
    explicit ComplicationService(StorageService& storageService);

    StorageService& storageService_;
    uikit::UIColor blueColor_;
};

} // namespace watch
