/*
 * Default answers that each call their handler at once with an empty result: no descriptors, no
 * end date, no entries and no sample template. Shared descriptors are ignored. Because each
 * handler runs before the call returns, a server that waits only for an immediate answer gets
 * these empty values rather than nothing.
 */
#include "clockkit/CLKComplicationDataSource.h"

namespace clockkit {

void CLKComplicationDataSource::getComplicationDescriptors(
    std::function<void(std::vector<CLKComplicationDescriptor>)> handler) {
    // Answers with an empty list, not by skipping the handler, so a caller can tell "no
    // descriptors" apart from "no answer".
    handler({});
}

void CLKComplicationDataSource::handleSharedComplicationDescriptors(
    const std::vector<CLKComplicationDescriptor>&) {}

void CLKComplicationDataSource::getTimelineEndDate(
    const CLKComplication&, std::function<void(std::optional<foundation::Date>)> withHandler) {
    withHandler(std::nullopt);
}

void CLKComplicationDataSource::getTimelineEntries(const CLKComplication&, foundation::Date, int,
                                                   CLKComplicationTimelineEntriesHandler withHandler) {
    withHandler(std::nullopt);
}

void CLKComplicationDataSource::getLocalizableSampleTemplate(const CLKComplication&,
                                                             CLKComplicationTemplateHandler withHandler) {
    withHandler(nullptr);
}

} // namespace clockkit
