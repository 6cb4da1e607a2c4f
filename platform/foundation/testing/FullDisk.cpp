/*
 * Test helpers for full disks and short paths. One lowers the process's file size limit for a
 * scope, so writes fail as on a full disk. The other builds a folder whose path leaves room for
 * names of only a given length.
 */
#include "foundation/testing/FullDisk.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace foundation::testing {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::size_t maximumBytes) {
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0)
        throw std::runtime_error("cannot read the file size limit");
    // SIGXFSZ is ignored before the limit is lowered, so a write past it fails with EFBIG instead
    // of ending the process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    limited.rlim_cur = static_cast<rlim_t>(maximumBytes);
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0)
        throw std::runtime_error("cannot limit the size of files");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

std::filesystem::path folderWithRoomFor(const std::filesystem::path& parent, std::size_t room) {
    // A path names at most PATH_MAX - 1 characters: the folder, "/" and the name.
    const std::size_t length = PATH_MAX - 1 - 1 - room;
    std::filesystem::path folder = parent;
    while (folder.string().size() < length) {
        const std::size_t left = length - folder.string().size() - 1;
        // Each part within NAME_MAX, and the last never shorter than one character.
        const std::size_t part = left > 200 ? (left - 200 < 2 ? 150 : 200) : left;
        folder /= std::string(part, 'd');
    }
    if (folder.string().size() != length)
        throw std::runtime_error("cannot make a folder path of " + std::to_string(length) + " characters");
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace foundation::testing
