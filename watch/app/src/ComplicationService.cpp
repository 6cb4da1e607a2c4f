/*
 * Builds the complication template for each family from the readings in the watch value store. The
 * ring and gauge families share one text-and-fraction pair, the corner gauge summarises the newest
 * reading's day, and the rectangular family draws one of three views chosen by identifier. The
 * process-wide instance is created on first use. Creating it also subscribes complication reloads
 * to changes of the blood-oxygen list, so the templates rebuilt then show the new readings.
 */
#include "watch/app/ComplicationService.h"

#include "watch/app/ComplicationReloads.h"
#include "watch/app/RectangularComplicationViews.h"
#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKGaugeProvider.h"
#include "foundation/Calendar.h"
#include "foundation/Console.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace watch {

using clockkit::CLKComplicationFamily;
using clockkit::CLKComplicationTemplate;
using clockkit::CLKGaugeProviderStyle;
using clockkit::CLKSimpleGaugeProvider;
using clockkit::CLKSimpleTextProvider;
using uikit::UIColor;

namespace {

using Template = std::shared_ptr<const CLKComplicationTemplate>;

// A failed load reads as no readings. Callers treat the front of the list as the newest reading.
std::vector<OxygenSaturation> storedOxygenSaturations() {
    return loadWatchOxygenSaturations().value_or(std::vector<OxygenSaturation>{});
}

// A colour of the extension's asset catalogue, or the system blue when it has none of that name.
UIColor assetColor(const char* name) {
    return UIColor::named(name).value_or(UIColor::systemBlue());
}

std::shared_ptr<CLKSimpleTextProvider> text(std::string value) {
    return std::make_shared<CLKSimpleTextProvider>(std::move(value));
}

std::shared_ptr<CLKSimpleTextProvider> whiteText(std::string value) {
    auto provider = text(std::move(value));
    provider->setTintColor(UIColor::white());
    return provider;
}

// The ring is closed and filled to fillFraction of the newest value, with the value, or the
// no-value text, in white.
template <class RingTemplate> Template ringTextTemplate(const ComplicationService& service) {
    auto [textProvider, fraction] = service.ringTextAndFraction();
    return std::make_shared<RingTemplate>(std::move(textProvider), fraction,
                                          clockkit::CLKComplicationRingStyle::closed);
}

// One line in utilitarianFormat from three parts: the reading, the percent sign and the
// blood-oxygen label.
Template utilitarianLargeTemplate(const ComplicationService& service) {
    return std::make_shared<clockkit::CLKComplicationTemplateUtilitarianLargeFlat>(
        clockkit::CLKTextProvider::textProvider(ComplicationService::utilitarianFormat,
                                                {service.ringTextAndFraction().textProvider,
                                                 text(ComplicationService::percentText),
                                                 text(ComplicationService::bloodOxygenText)}));
}

enum class PercentTint { none, white };

// The open gauge in the start-to-end gradient, the value in its centre and "%" below it.
template <class GaugeTemplate, PercentTint tint>
std::shared_ptr<const GaugeTemplate> openGaugeTemplate(const ComplicationService& service) {
    auto [textProvider, fraction] = service.ringTextAndFraction();
    // The two stops put the start colour at 0, and the end colour is reached at half the gauge.
    auto gauge = std::make_shared<CLKSimpleGaugeProvider>(
        CLKGaugeProviderStyle::fill,
        std::vector<UIColor>{assetColor(ComplicationService::startGradientColorName),
                             assetColor(ComplicationService::endGradientColorName)},
        std::vector<float>{0.0f, 0.5f}, fraction);
    // Only the extra-large gauge tints the percent sign white.
    auto percent = tint == PercentTint::white ? whiteText(ComplicationService::percentText)
                                              : text(ComplicationService::percentText);
    return std::make_shared<GaugeTemplate>(std::move(gauge), std::move(percent), std::move(textProvider));
}

Template graphicBezelTemplate(const ComplicationService& service) {
    return std::make_shared<clockkit::CLKComplicationTemplateGraphicBezelCircularText>(
        openGaugeTemplate<clockkit::CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText,
                          PercentTint::none>(service),
        text(ComplicationService::bloodOxygenText));
}

// The newest reading on the outside, the lowest and highest of its calendar day at the gauge's
// ends. The day is half-open, from its start up to the next day's start, so that a reading in
// the day's last second still belongs to it, and a daylight-saving day keeps its true length.
Template graphicCornerTemplate(const ComplicationService& service) {
    const auto stored = storedOxygenSaturations();
    std::shared_ptr<CLKSimpleTextProvider> leading, trailing, outer;
    CLKGaugeProviderStyle style = CLKGaugeProviderStyle::ring;
    float fraction = 0;
    // Without readings, the gauge is drawn full in the fill style behind the placeholder text,
    // with both ends empty.
    if (stored.empty()) {
        style = CLKGaugeProviderStyle::fill;
        fraction = 1.0f;
        outer = text(ComplicationService::cornerPlaceholderText);
    } else {
        const OxygenSaturation newest = stored.front();
        const auto day = foundation::Calendar::current().dayInterval(newest.date);
        std::vector<OxygenSaturation> ofTheDay;
        // For example, a newest reading at 23:59:30 gives the day from 00:00 to the next day's
        // 00:00, and only readings inside that day enter the list.
        for (const auto& record : storedOxygenSaturations())
            if (day.start <= record.date && record.date < day.end)
                ofTheDay.push_back(record);
        // When no reading falls in the day, the line incorrectCountLine is printed and noValueText
        // is shown over an empty ring.
        if (ofTheDay.empty()) {
            foundation::print(ComplicationService::incorrectCountLine);
            outer = text(ComplicationService::noValueText);
        } else {
            // With one reading that day, that reading is shown. With more, the newest is shown and
            // the day's lowest and highest label the gauge's ends. For example, 93 (newest), 96
            // and 91 give "93%" outside, 91 leading and 96 trailing.
            const auto& shown = ofTheDay.size() == 1 ? ofTheDay.front() : newest;
            outer = text(std::to_string(shown.value) + ComplicationService::percentText);
            fraction = ComplicationService::fillFraction(shown.value);
            if (ofTheDay.size() > 1) {
                // Ties go to the first minimum and the last maximum, but only their values are
                // shown.
                const auto [lowest, highest] = std::minmax_element(
                    ofTheDay.begin(), ofTheDay.end(),
                    [](const OxygenSaturation& a, const OxygenSaturation& b) { return a.value < b.value; });
                leading = text(std::to_string(lowest->value));
                trailing = text(std::to_string(highest->value));
            }
        }
    }
    // One colour at stop 0, so the corner gauge is plain blue from the service's asset colour.
    auto gauge = std::make_shared<CLKSimpleGaugeProvider>(style, std::vector<UIColor>{service.blueColor()},
                                                          std::vector<float>{0.0f}, fraction);
    return std::make_shared<clockkit::CLKComplicationTemplateGraphicCornerGaugeText>(
        std::move(gauge), std::move(leading), std::move(trailing), std::move(outer));
}

template <class Design> ui::View rectangularView(const ComplicationService::RectangularViewData& data) {
    Design view;
    view.oxygenValue = data.oxygenValue;
    view.pulseValue = data.pulseValue;
    view.shouldShowSelector = data.shouldShowSelector;
    return ui::View(std::move(view));
}

// The rectangular family has one design per identifier, and none for any other.
Template graphicRectangularTemplate(const ComplicationService& service, const std::string& identifier) {
    // The table is built once, and each design's maker copies the same view data into its own view
    // type.
    static const std::array<
        std::pair<std::string_view, ui::View (*)(const ComplicationService::RectangularViewData&)>, 3>
        designs{{{complicationIdentifiers::wave, rectangularView<WaveComplicationView>},
                 {complicationIdentifiers::gradient, rectangularView<GradientComplicationView>},
                 {complicationIdentifiers::twoColor, rectangularView<TwoColorComplicationView>}}};
    for (const auto& [name, make] : designs)
        if (name == identifier)
            return std::make_shared<clockkit::CLKComplicationTemplateGraphicRectangularFullView>(
                make(service.rectangularViewData()));
    // Any other identifier in the rectangular family gives no template.
    return nullptr;
}

} // namespace

ComplicationService& ComplicationService::shared() {
    // The lambda runs once, on first use, and the instance is never destroyed.
    static ComplicationService* service = [] {
        // The complications may be asked for before the extension launches: from then on, a
        // change of the readings they show reloads them.
        reloadComplicationsOnSharedStoreChanges();
        return new ComplicationService(StorageService::shared());
    }();
    return *service;
}

// The blue is looked up once per instance; a missing asset leaves system blue.
ComplicationService::ComplicationService(StorageService& storageService)
    : storageService_(storageService)
    , blueColor_(assetColor(blueColorName)) {}

float ComplicationService::fillFraction(std::uint16_t value) {
    // Maps 84..100 onto 0..1 in sixteenths: 92 gives (92 − 84) × 0.0625 = 0.5, 100 gives 1, and 84
    // or below is clamped to 0.
    const float fraction = (static_cast<float>(value) - 84.0f) * 0.0625f;
    return fraction <= 0.0f ? 0.0f : fraction;
}

ComplicationService::RingTextAndFraction ComplicationService::ringTextAndFraction() const {
    const auto stored = storedOxygenSaturations();
    if (stored.empty())
        return {whiteText(noValueText), 0.0f};
    return {whiteText(std::to_string(stored.front().value)), fillFraction(stored.front().value)};
}

ComplicationService::RectangularViewData ComplicationService::rectangularViewData() const {
    // The selector shows only while no blood-oxygen measurement date is stored. addWatchFace
    // clears that date, and a new blood-oxygen delivery sets it again.
    RectangularViewData data{std::nullopt, std::nullopt, !loadLastMeasuredOxygenDate().has_value()};
    // Each value stays empty when its list fails to load or is empty, so the view can show oxygen
    // without pulse, and the reverse.
    if (auto oxygen = loadWatchOxygenSaturations(); oxygen && !oxygen->empty())
        data.oxygenValue = std::to_string(oxygen->front().value);
    if (auto heartRates = loadWatchHeartRates(); heartRates && !heartRates->empty())
        data.pulseValue = std::to_string(heartRates->front().value);
    return data;
}

std::shared_ptr<const CLKComplicationTemplate>
ComplicationService::complicationTemplate(const clockkit::CLKComplication& complication) const {
    using Builder = std::function<Template(const ComplicationService&, const std::string& identifier)>;
    // Wraps a builder that needs only the service so that it fits the table's signature; the
    // identifier is ignored.
    auto byFamily = [](Template (*build)(const ComplicationService&)) -> Builder {
        return [build](const ComplicationService& service, const std::string&) { return build(service); };
    };
    // Built once per process; graphicRectangular is the only entry that uses the identifier.
    static const std::array<std::pair<CLKComplicationFamily, Builder>, 9> templates{{
        {CLKComplicationFamily::modularSmall,
         byFamily(ringTextTemplate<clockkit::CLKComplicationTemplateModularSmallRingText>)},
        {CLKComplicationFamily::utilitarianLarge, byFamily(utilitarianLargeTemplate)},
        {CLKComplicationFamily::circularSmall,
         byFamily(ringTextTemplate<clockkit::CLKComplicationTemplateCircularSmallRingText>)},
        {CLKComplicationFamily::extraLarge,
         byFamily(ringTextTemplate<clockkit::CLKComplicationTemplateExtraLargeRingText>)},
        {CLKComplicationFamily::graphicCorner, byFamily(graphicCornerTemplate)},
        {CLKComplicationFamily::graphicBezel, byFamily(graphicBezelTemplate)},
        {CLKComplicationFamily::graphicCircular, byFamily([](const ComplicationService& service) -> Template {
             return openGaugeTemplate<clockkit::CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText,
                                      PercentTint::none>(service);
         })},
        {CLKComplicationFamily::graphicRectangular, graphicRectangularTemplate},
        {CLKComplicationFamily::graphicExtraLarge,
         byFamily([](const ComplicationService& service) -> Template {
             return openGaugeTemplate<
                 clockkit::CLKComplicationTemplateGraphicExtraLargeCircularOpenGaugeSimpleText,
                 PercentTint::white>(service);
         })},
    }};
    for (const auto& [family, build] : templates)
        if (family == complication.family)
            return build(*this, complication.identifier);
    // A family with no entry in the table gives no template.
    return nullptr;
}

} // namespace watch
