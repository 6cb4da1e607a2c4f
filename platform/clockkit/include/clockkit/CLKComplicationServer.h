#pragma once

#include "clockkit/CLKComplication.h"

#include <mutex>
#include <optional>
#include <vector>

namespace clockkit {

// The platform's complication server. Which complications are active is set by the program or
// the test that plays the watch face; timeline reloads have no effect here beyond being
// recorded, in order, so that they can be seen. Safe to use from several threads.
class CLKComplicationServer {
public:
    static CLKComplicationServer& shared();

    // Absent until a watch face is set up, as the platform may answer.
    std::optional<std::vector<CLKComplication>> activeComplications() const;
    void setActiveComplications(std::optional<std::vector<CLKComplication>> complications);

    void reloadTimeline(const CLKComplication& complication);

    std::vector<CLKComplication> reloadedTimelines() const;
    // The reloads so far, leaving the record empty.
    std::vector<CLKComplication> takeReloadedTimelines();

    // No active complications and no reloads, for tests.
    void reset();

private:
    CLKComplicationServer() = default;

    mutable std::mutex mutex_;
    std::optional<std::vector<CLKComplication>> active_;
    std::vector<CLKComplication> reloads_;
};

} // namespace clockkit
