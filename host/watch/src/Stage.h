#pragma once

#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/StorageService.h"

#include "dispatch/Dispatch.h"
#include "watchconnectivity/WCSession.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace watchhost {

// Where what happens during a step is collected until the step's report. Lines arrive from the
// session's queue, the main queue and global queues.
class EventLog {
public:
    using List = std::vector<std::string> EventLog::*;

    void add(List list, std::string line) {
        std::lock_guard lock(mutex_);
        (this->*list).push_back(std::move(line));
    }
    std::vector<std::string> take(List list) {
        std::lock_guard lock(mutex_);
        return std::exchange(this->*list, {});
    }

    std::vector<std::string> console;
    std::vector<std::string> notifications;
    std::vector<std::string> screenCalls;

private:
    std::mutex mutex_;
};

// Stands in for the screen that shows a list; it only reports what it is told.
class ListScreen final : public watch::OxygenSaturationDataSource, public watch::HeartRateDataSource {
public:
    ListScreen(EventLog& log, std::string name)
        : log_(log)
        , name_(std::move(name)) {}
    void remove(std::size_t at) override { say("remove(at: " + std::to_string(at) + ")"); }
    void insertNewest() override { say("insertNewest()"); }
    void reload() override { say("reload()"); }

private:
    void say(const std::string& call) {
        log_.add(&EventLog::screenCalls, "screen " + name_ + ": " + call +
                                             (dispatch::isMainThread() ? "" : " (off the main thread)"));
    }
    EventLog& log_;
    std::string name_;
};

// The watch as the steps see it: the running extension (once launched), its screens and where
// to print.
struct Stage {
    explicit Stage(std::ostream& stream)
        : out(stream) {}

    std::ostream& out;
    EventLog log;
    // Set once the extension is launched.
    watch::StorageService* store = nullptr;
    std::shared_ptr<ListScreen> oxygenScreen = std::make_shared<ListScreen>(log, "oxygenSaturation");
    std::shared_ptr<ListScreen> heartRateScreen = std::make_shared<ListScreen>(log, "heartRate");
    // UUID texts the scenario wrote; any other is new in this run.
    std::set<std::string> scenarioUuids;
    // Names given to the UUIDs made in this run, in the order they were first printed.
    std::map<std::string, std::string> newUuidNames;

    // The text with every UUID the scenario did not write replaced by "<new UUID 1>", "<new
    // UUID 2>"..., the same UUID by the same name, so that output is the same on every run.
    std::string withNewUuidsNamed(const std::string& text);

    watchconnectivity::WCSession& session() { return watchconnectivity::WCSession::defaultSession(); }
};

} // namespace watchhost
