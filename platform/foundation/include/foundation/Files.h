#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace foundation {

// Why a file could not be written: the file and the system's reason, ready for one line.
struct FileError {
    std::filesystem::path path;
    std::string reason;

    std::string description() const { return path.string() + ": " + reason; }
    bool operator==(const FileError&) const = default;
};

// The one way files are written. Replaces the file's contents through a temporary file in the
// same folder ("NAME.tmp-PID-N"): written, synced, renamed over the file, then the folder is
// synced, so a reader or a crash sees the old contents or the new, never a mix. The folder is
// made when missing. New files are readable by the owner only.
std::optional<FileError> writeFileAtomically(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes);
std::optional<FileError> writeFileAtomically(const std::filesystem::path& path, std::string_view text);

// Appends one line (a newline is added) and syncs it. A last line that a crash left without
// its newline is ended first, so the new line never runs into it. A failed write is cut back.
std::optional<FileError> appendLine(const std::filesystem::path& path, std::string_view line);

// The whole file, or nothing when it cannot be read; at most maximumSize bytes are read.
std::optional<std::string> readFile(const std::filesystem::path& path,
                                    std::size_t maximumSize = std::size_t{1} << 31);

// Removes the temporary files that writers of path left behind when they died before their
// rename: those whose process is no longer alive. Others' files in progress are left alone.
void removeStaleTemporaryFiles(const std::filesystem::path& path);
// The same for every file of a folder whose name starts with namePrefix.
void removeStaleTemporaryFiles(const std::filesystem::path& folder, std::string_view namePrefix);

// Whether a process with that id is running (or exists but belongs to someone else).
bool processIsAlive(long processId);

// An advisory lock (flock) on a lock file, held for the object's life. Other processes taking
// the same lock wait; it goes with the process if that dies.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The reason the lock could not be taken (its folder is not writable, say), or nothing.
    const std::optional<FileError>& error() const { return error_; }

private:
    int fd_ = -1;
    std::optional<FileError> error_;
};

} // namespace foundation
