#pragma once

#include "foundation/Console.h"
#include "foundation/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace watchfuzz {

// One fresh data folder per process, in memory where there is such a folder: the store writes
// its file on every change. Console lines would come once per input, so they are dropped.
inline void useFreshDataDirectory() {
    static const bool ready = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "kavelin-watch-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        foundation::UserDefaults::setDataDirectory(pattern);
        foundation::setConsoleSink([](const std::string&) {});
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

} // namespace watchfuzz
