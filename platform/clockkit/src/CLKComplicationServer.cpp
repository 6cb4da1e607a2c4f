#include "clockkit/CLKComplicationServer.h"

#include <utility>

namespace clockkit {

CLKComplicationServer& CLKComplicationServer::shared() {
    static CLKComplicationServer* server = new CLKComplicationServer();
    return *server;
}

std::optional<std::vector<CLKComplication>> CLKComplicationServer::activeComplications() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void CLKComplicationServer::setActiveComplications(
    std::optional<std::vector<CLKComplication>> complications) {
    std::lock_guard lock(mutex_);
    active_ = std::move(complications);
}

void CLKComplicationServer::reloadTimeline(const CLKComplication& complication) {
    std::lock_guard lock(mutex_);
    reloads_.push_back(complication);
}

std::vector<CLKComplication> CLKComplicationServer::reloadedTimelines() const {
    std::lock_guard lock(mutex_);
    return reloads_;
}

std::vector<CLKComplication> CLKComplicationServer::takeReloadedTimelines() {
    std::lock_guard lock(mutex_);
    return std::exchange(reloads_, {});
}

void CLKComplicationServer::reset() {
    std::lock_guard lock(mutex_);
    active_.reset();
    reloads_.clear();
}

} // namespace clockkit
