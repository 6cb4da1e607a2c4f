/*
 * Answers ClockKit's data-source questions for the app's complications: which complications exist,
 * that they are hidden on the lock screen, and that each has only a current entry, with no past or
 * future timeline. The templates come from the complication service, so a family or identifier
 * that the service cannot fill yields no entry.
 */
#include "watch/app/ComplicationController.h"

namespace watch {

using clockkit::CLKComplicationFamily;

// The default instance reads through the process-wide service, whose first use also starts reloads
// on reading changes.
ComplicationController::ComplicationController()
    : ComplicationController(ComplicationService::shared()) {}

ComplicationController::ComplicationController(const ComplicationServiceProtocol& complicationService)
    : complicationService_(complicationService) {}

std::vector<clockkit::CLKComplicationDescriptor> ComplicationController::descriptors() {
    // One identifier spans eight families with the live reading. The three design identifiers
    // exist only in the rectangular family, and each selects its own view.
    const std::vector<CLKComplicationFamily> rectangular{CLKComplicationFamily::graphicRectangular};
    return {
        {complicationIdentifiers::oxygenSaturation,
         displayName,
         {CLKComplicationFamily::circularSmall, CLKComplicationFamily::modularSmall,
          CLKComplicationFamily::extraLarge, CLKComplicationFamily::graphicCorner,
          CLKComplicationFamily::graphicCircular, CLKComplicationFamily::graphicBezel,
          CLKComplicationFamily::graphicExtraLarge, CLKComplicationFamily::utilitarianLarge}},
        {complicationIdentifiers::wave, displayName, rectangular},
        {complicationIdentifiers::gradient, displayName, rectangular},
        {complicationIdentifiers::twoColor, displayName, rectangular},
    };
}

void ComplicationController::getComplicationDescriptors(
    std::function<void(std::vector<clockkit::CLKComplicationDescriptor>)> handler) {
    handler(descriptors());
}

void ComplicationController::handleSharedComplicationDescriptors(
    const std::vector<clockkit::CLKComplicationDescriptor>&) {}

void ComplicationController::getTimelineEndDate(
    const clockkit::CLKComplication&, std::function<void(std::optional<foundation::Date>)> withHandler) {
    // There is no end date, so the timeline is never extended ahead.
    withHandler(std::nullopt);
}

void ComplicationController::getPrivacyBehavior(
    const clockkit::CLKComplication&,
    std::function<void(clockkit::CLKComplicationPrivacyBehavior)> withHandler) {
    withHandler(clockkit::CLKComplicationPrivacyBehavior::hideOnLockScreen);
}

void ComplicationController::getCurrentTimelineEntry(
    const clockkit::CLKComplication& complication,
    clockkit::CLKComplicationTimelineEntryHandler withHandler) {
    auto complicationTemplate = complicationService_.complicationTemplate(complication);
    if (!complicationTemplate) {
        // A nil entry leaves the slot empty rather than showing a stale value.
        withHandler(nullptr);
        return;
    }
    // The entry is dated now, so each reload shows the store's state at reload time.
    withHandler(std::make_shared<clockkit::CLKComplicationTimelineEntry>(
        clockkit::CLKComplicationTimelineEntry{foundation::Date::now(), std::move(complicationTemplate)}));
}

void ComplicationController::getTimelineEntries(const clockkit::CLKComplication&, foundation::Date, int,
                                                clockkit::CLKComplicationTimelineEntriesHandler withHandler) {
    withHandler(std::nullopt);
}

void ComplicationController::getLocalizableSampleTemplate(
    const clockkit::CLKComplication& complication, clockkit::CLKComplicationTemplateHandler withHandler) {
    // The sample template is built from the stored readings, not from fixed sample values, so it
    // is nil whenever no template matches.
    withHandler(complicationService_.complicationTemplate(complication));
}

} // namespace watch
