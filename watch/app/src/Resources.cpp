/*
 * Keeps one process-wide resource folder and resolves resource names inside it.
 * setResourceDirectory replaces the folder under a mutex, and urlForResource copies it under the
 * same mutex, then joins and checks the path outside the lock. A lookup made before any folder is
 * set, or after it is cleared with nullopt, finds nothing, as does a name that does not exist on
 * disk.
 */
#include "watch/app/Resources.h"

#include <mutex>
#include <system_error>

namespace watch {

namespace {

struct Folder {
    std::mutex mutex;
    std::optional<std::filesystem::path> path;

    static Folder& shared() {
        static Folder* folder = new Folder; // read from completion handlers until exit
        return *folder;
    }
};

// Refuses an empty name, "." and "..", and any slash or NUL, so the joined path can only be a
// direct entry of the folder.
bool isPlainName(const std::string& text) {
    return !text.empty() && text != "." && text != ".." && text.find('/') == std::string::npos &&
           text.find('\0') == std::string::npos;
}

} // namespace

void setResourceDirectory(std::optional<std::filesystem::path> directory) {
    auto& folder = Folder::shared();
    std::lock_guard lock(folder.mutex);
    folder.path = std::move(directory);
}

std::optional<std::filesystem::path> urlForResource(const std::string& name, const std::string& withExtension) {
    // An empty extension is allowed and means the bare name; a non-empty one must pass the same
    // check as the name.
    if (!isPlainName(name) || (!withExtension.empty() && !isPlainName(withExtension)))
        return std::nullopt;
    std::optional<std::filesystem::path> directory;
    {
        auto& folder = Folder::shared();
        std::lock_guard lock(folder.mutex);
        directory = folder.path;
    }
    if (!directory)
        return std::nullopt;
    auto path = *directory / (withExtension.empty() ? name : name + "." + withExtension);
    std::error_code error;
    // A failing existence check is reported into error instead of being thrown, and counts as not
    // found.
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    return path;
}

} // namespace watch
