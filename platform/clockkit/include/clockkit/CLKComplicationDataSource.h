#pragma once

#include "clockkit/CLKComplication.h"
#include "clockkit/CLKComplicationDescriptor.h"
#include "clockkit/CLKComplicationTemplate.h"
#include "clockkit/CLKComplicationTimelineEntry.h"

#include "foundation/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace clockkit {

enum class CLKComplicationPrivacyBehavior { showOnLockScreen, hideOnLockScreen };

using CLKComplicationTemplateHandler = std::function<void(std::shared_ptr<const CLKComplicationTemplate>)>;
using CLKComplicationTimelineEntryHandler =
    std::function<void(std::shared_ptr<const CLKComplicationTimelineEntry>)>;
using CLKComplicationTimelineEntriesHandler =
    std::function<void(std::optional<std::vector<CLKComplicationTimelineEntry>>)>;

// What an extension answers when the platform asks about its complications. Every request
// hands its answer to the handler, exactly once; a null template or entry means "none". The
// requests that an extension need not answer have the platform's defaults.
class CLKComplicationDataSource {
public:
    virtual ~CLKComplicationDataSource() = default;

    virtual void getCurrentTimelineEntry(const CLKComplication& complication,
                                         CLKComplicationTimelineEntryHandler withHandler) = 0;
    virtual void getPrivacyBehavior(const CLKComplication& complication,
                                    std::function<void(CLKComplicationPrivacyBehavior)> withHandler) = 0;

    // Default: no descriptors, which offers nothing on the face editor.
    virtual void
    getComplicationDescriptors(std::function<void(std::vector<CLKComplicationDescriptor>)> handler);
    // Default: nothing.
    virtual void
    handleSharedComplicationDescriptors(const std::vector<CLKComplicationDescriptor>& descriptors);
    // Default: no end date.
    virtual void getTimelineEndDate(const CLKComplication& complication,
                                    std::function<void(std::optional<foundation::Date>)> withHandler);
    // Entries after the date, at most `limit` of them. Default: none.
    virtual void getTimelineEntries(const CLKComplication& complication, foundation::Date after, int limit,
                                    CLKComplicationTimelineEntriesHandler withHandler);
    // The template the face editor shows. Default: none.
    virtual void getLocalizableSampleTemplate(const CLKComplication& complication,
                                              CLKComplicationTemplateHandler withHandler);
};

} // namespace clockkit
