#pragma once

#include "FuzzSupport.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchValueStore.h"

#include "foundation/UserDefaults.h"

#include <cstdlib>

namespace watchfuzz {

// One fresh data folder per process: the store writes its file on every change.
inline void useFreshDataDirectory() {
    static const bool ready = [] {
        foundation::UserDefaults::setDataDirectory(fuzzsupport::scratchFolder("data"));
        return true;
    }();
    (void)ready;
}

// Forgets everything the previous input stored.
inline void clearStandardDefaults() {
    auto& defaults = foundation::UserDefaults::standard();
    for (const auto& [key, value] : defaults.dictionaryRepresentation())
        (void)defaults.removeObject(key);
}

// What the store kept must read back as lists within the store's bound.
inline void checkStoredLists() {
    const auto oxygen = watch::loadWatchOxygenSaturations();
    const auto heart = watch::loadWatchHeartRates();
    if ((oxygen && oxygen->size() > watch::StorageService::maximumRecords) ||
        (heart && heart->size() > watch::StorageService::maximumRecords))
        std::abort();
}

} // namespace watchfuzz
