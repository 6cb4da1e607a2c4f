#pragma once

#include "analyticsclient/Logger.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace analyticsclient::detail {

// The file that keeps what a client has queued and not yet uploaded, one event a line
// ("journal-PID-TOKEN.jsonl" in the storage directory), so the events outlive a crash; and the
// taking over of the journals that processes now gone left behind.
//
// Not thread-safe: the client calls it under its lock.
class Journal {
public:
    static constexpr std::string_view setAsidePrefix = "set-aside-";

    Journal(std::filesystem::path directory, std::shared_ptr<Logger> logger);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Claims the journals of processes that are gone (by renaming them, so two clients starting
    // at once never both take one) and answers their events, oldest journal first. A line a
    // crash cut short is skipped. A journal that cannot be replayed whole (not a readable file
    // of its size, a line that is not an event or is nested too deep) is set aside under
    // setAsidePrefix with one warning, so no later start takes it up again; the events it
    // did hold are answered all the same. The claimed files stay until their events are in this
    // journal or uploaded: a run that cannot write its journal leaves them to the next.
    std::vector<nlohmann::ordered_json> takeOver();

    // Adds one event; answers whether it is on disk.
    bool append(const nlohmann::ordered_json& event);
    // Makes the journal hold exactly the queue (no file for an empty one); answers whether the
    // queue is on disk. Once it is, the claimed files go.
    bool rewrite(const std::deque<nlohmann::ordered_json>& queue);
    // The first count events of the queue were uploaded; the claimed files go once none of their
    // events is queued.
    void uploaded(std::size_t count);
    // How many queued events are still in claimed files, which the next run takes over.
    std::size_t keptInClaimedFiles() const;

    const std::filesystem::path& path() const { return path_; }

private:
    void warnOnce(const std::string& message);
    void setAside(const std::filesystem::path& claimed, const std::string& originalName, const std::string& reason);
    void removeTakenOver();

    std::filesystem::path directory_;
    std::shared_ptr<Logger> logger_;
    std::string token_;
    std::filesystem::path path_;
    std::vector<std::filesystem::path> claimed_;
    // Tokens of the claimed files' names, live while this journal is, so that no other client
    // of this process takes them over.
    std::vector<std::string> claimTokens_;
    // The events takeOver() answered that are still queued, journal by journal from the front
    // of the queue: how many, and whether a claimed file still holds them.
    std::deque<std::pair<std::size_t, bool>> takenOver_;
    bool warned_ = false;
};

} // namespace analyticsclient::detail
