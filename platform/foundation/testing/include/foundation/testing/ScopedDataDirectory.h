#pragma once

#include "foundation/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace foundation::testing {

// Points every user-defaults domain at a fresh temporary folder for the life of a test, then
// removes the folder and restores the previous data directory.
class ScopedDataDirectory {
public:
    ScopedDataDirectory();
    ~ScopedDataDirectory();
    ScopedDataDirectory(const ScopedDataDirectory&) = delete;
    ScopedDataDirectory& operator=(const ScopedDataDirectory&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    std::filesystem::path previous_;
    TemporaryFolder folder_;
};

// The files of folder whose names start with prefix, such as the copies kept aside of a file.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix);

} // namespace foundation::testing
