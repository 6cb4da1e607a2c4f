#pragma once

// What the watch's harnesses share: the record store on a data folder of its own, made once per
// process, and what is done after each input.
#include "FuzzSupport.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "watchconnectivity/WCSession.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace watchfuzz {

// One fresh data folder per process: the store writes its file on every change.
inline void useFreshDataDirectory() {
    static const bool ready = [] {
        foundation::UserDefaults::setDataDirectory(fuzzsupport::scratchFolder("data"));
        return true;
    }();
    (void)ready;
}

// The watch's record store, listening on a session of its own. prepare readies the session before
// the store is made (a phone that is there and answers, say).
class WatchStore {
public:
    explicit WatchStore(const std::function<void(watchconnectivity::WCSession&)>& prepare = {}) {
        useFreshDataDirectory();
        if (prepare)
            prepare(session_);
        store_ = watch::StorageService::make(watch::WatchConnectivityService::make(session_));
        dispatch::drain();
    }

    watchconnectivity::WCSession& session() { return session_; }
    watch::StorageService& store() { return *store_; }

private:
    watchconnectivity::WCSession session_;
    std::shared_ptr<watch::StorageService> store_;
};

// The input as a dictionary the phone sends: nothing when it is no property list of one.
inline std::optional<foundation::Dictionary> phoneDictionary(const std::uint8_t* data, std::size_t size) {
    auto decoded = foundation::decodePropertyList(std::span<const std::uint8_t>(data, size));
    if (!decoded || !decoded.value->dictionary())
        return std::nullopt;
    return std::move(*decoded.value->dictionary());
}

// Forgets everything the previous input stored, the copies of unreadable values it kept aside
// included: each input starts from an empty folder, so a campaign keeps its speed and a finding
// replays alone.
inline void clearStandardDefaults() {
    auto& defaults = foundation::UserDefaults::standard();
    for (const auto& [key, value] : defaults.dictionaryRepresentation())
        (void)defaults.removeObject(key);
    fuzzsupport::emptyFolder(foundation::UserDefaults::dataDirectory());
}

// What the store kept must read back as lists within the store's bound.
inline void checkStoredLists() {
    const auto oxygen = watch::loadWatchOxygenSaturations();
    const auto heart = watch::loadWatchHeartRates();
    if ((oxygen && oxygen->size() > watch::StorageService::maximumRecords) ||
        (heart && heart->size() > watch::StorageService::maximumRecords))
        std::abort();
}

// After an input from the phone: the store finishes what it set off, what it kept is checked, and
// the next input starts from nothing.
inline void settlePhoneInput() {
    dispatch::drain();
    checkStoredLists();
    clearStandardDefaults();
}

} // namespace watchfuzz
