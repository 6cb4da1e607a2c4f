/*
 * Creates private temporary folders with unique names and ties each one's lifetime to a
 * TemporaryFolder. makeTemporaryFolder picks the base folder and calls mkdtemp. make registers the
 * result with removeOnTermination so a termination handler can delete it, and remove deletes the
 * tree and then unregisters it. Moves hand over the path and leave the source empty, so one object
 * at a time owns a folder.
 */
#include "foundation/TemporaryFolder.h"

#include "foundation/Signals.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace foundation {

std::variant<std::filesystem::path, FileError> makeTemporaryFolder(std::string_view prefix,
                                                                   TemporaryPlace place) {
    std::error_code error;
    std::filesystem::path base = "/tmp";
    // /dev/shm is used only when memory is asked for and it exists; otherwise TMPDIR when set and
    // non-empty, else /tmp.
    if (place == TemporaryPlace::memoryWhereAvailable && std::filesystem::is_directory("/dev/shm", error))
        base = "/dev/shm";
    else if (const char* setting = std::getenv("TMPDIR"); setting && *setting)
        base = setting;
    // mkdtemp makes the folder with mode 0700 and a name no other folder has at that moment.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return FileError{pattern, std::strerror(errno)};
    return std::filesystem::path(pattern);
}

std::variant<TemporaryFolder, FileError> TemporaryFolder::make(std::string_view prefix,
                                                               TemporaryPlace place) {
    auto made = makeTemporaryFolder(prefix, place);
    if (auto* error = std::get_if<FileError>(&made))
        return std::move(*error);
    auto& path = std::get<std::filesystem::path>(made);
    removeOnTermination(path);
    return TemporaryFolder(std::move(path));
}

TemporaryFolder::~TemporaryFolder() {
    remove();
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept {
    // A self-move must not remove the folder it keeps.
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void TemporaryFolder::remove() {
    // An object that was moved from or already removed has an empty path and does nothing.
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    // Unregistering after the deletion means a signal in between only finds a tree already being
    // removed.
    keepOnTermination(path_);
    path_.clear();
}

} // namespace foundation
