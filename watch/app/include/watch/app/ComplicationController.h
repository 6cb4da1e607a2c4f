#pragma once

#include "watch/app/ComplicationService.h"

#include "clockkit/CLKComplicationDataSource.h"

#include <vector>

namespace watch {

// The extension's complication data source. Every content request gets one entry, made now
// from the stored values; there are no past or future entries, because the record store and
// the screens ask the platform to reload the complications whenever the values change. Each
// handler is called exactly once, before the request returns.
class ComplicationController final : public clockkit::CLKComplicationDataSource {
public:
    static constexpr const char* displayName = "Kavelin";

    // Takes the shared template factory, making it (and the record store) if need be.
    ComplicationController();
    // With a template factory of the caller's, for tests.
    explicit ComplicationController(const ComplicationServiceProtocol& complicationService);

    static std::vector<clockkit::CLKComplicationDescriptor> descriptors();

    void getComplicationDescriptors(
        std::function<void(std::vector<clockkit::CLKComplicationDescriptor>)> handler) override;
    void handleSharedComplicationDescriptors(
        const std::vector<clockkit::CLKComplicationDescriptor>& descriptors) override;
    void getTimelineEndDate(const clockkit::CLKComplication& complication,
                            std::function<void(std::optional<foundation::Date>)> withHandler) override;
    void
    getPrivacyBehavior(const clockkit::CLKComplication& complication,
                       std::function<void(clockkit::CLKComplicationPrivacyBehavior)> withHandler) override;
    void getCurrentTimelineEntry(const clockkit::CLKComplication& complication,
                                 clockkit::CLKComplicationTimelineEntryHandler withHandler) override;
    void getTimelineEntries(const clockkit::CLKComplication& complication, foundation::Date after, int limit,
                            clockkit::CLKComplicationTimelineEntriesHandler withHandler) override;
    void getLocalizableSampleTemplate(const clockkit::CLKComplication& complication,
                                      clockkit::CLKComplicationTemplateHandler withHandler) override;

private:
    const ComplicationServiceProtocol& complicationService_;
};

} // namespace watch
