#pragma once

// What the harnesses of the watch program share: its data folder and a report that goes nowhere.
#include "FuzzSupport.h"

#include "foundation/UserDefaults.h"

#include <filesystem>
#include <ostream>

namespace watchhostfuzz {

// The watch's data folder, fresh for this process, under the watch's bundle identifier.
inline const std::filesystem::path& useWatchDataDirectory() {
    static const auto folder = [] {
        auto folder = fuzzsupport::scratchFolder("data");
        foundation::UserDefaults::setDataDirectory(folder);
        foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
        return folder;
    }();
    return folder;
}

inline std::ostream& nowhere() {
    static fuzzsupport::NullBuffer buffer;
    static std::ostream out(&buffer);
    return out;
}

} // namespace watchhostfuzz
