#pragma once

#include "foundation/Escaping.h"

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

    // The name escaped, since it may come from outside.
    std::string description() const { return escapedText(path.string()) + ": " + reason; }
    bool operator==(const FileError&) const = default;
};

// The one way files are written. Replaces the file's contents through a temporary file in the
// same folder ("NAME.tmp-PID-N"): written, synced, renamed over the file, then the folder is
// synced, so a reader or a crash sees the old contents or the new, never a mix. The folder is
// made when missing. New files are readable by the owner only. The temporary file is always a
// new one, never a file or link found at its name: a name taken is passed for the next.
std::optional<FileError> writeFileAtomically(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes);
std::optional<FileError> writeFileAtomically(const std::filesystem::path& path, std::string_view text);

// A file of the program's own that is kept by name and written in place (a lock file, a journal,
// the outbox), opened with the given flags (O_RDWR, O_APPEND...) and made when missing. Since
// someone else may have prepared the name, it is never opened through a symbolic link and
// refused when it is not a regular file, belongs to another user or has other names (hard
// links); an existing file is made readable by the owner only. Closed when the object goes.
class OwnFile {
public:
    OwnFile(const std::filesystem::path& path, int flags);
    ~OwnFile();
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    // Why it could not be opened, or nothing.
    const std::optional<FileError>& error() const { return error_; }
    explicit operator bool() const { return !error_; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::optional<FileError> error_;
};

// Appends one line (a newline is added) to a file opened as an OwnFile, and syncs it. A last
// line that a crash left without its newline is ended first, so the new line never runs into
// it. A failed write is cut back.
std::optional<FileError> appendLine(const std::filesystem::path& path, std::string_view line);

// The contents of a stored file, or why they could not be read. A missing file is told apart
// from the other failures, since most readers take it for "nothing stored yet".
struct StoredFile {
    std::string bytes;
    std::optional<FileError> error;
    bool missing = false; // there is no such file; error says so too

    explicit operator bool() const { return !error; }
};

// The one way the programs read a file they find on disk (data-directory files, resources,
// files named on a command line). The file is opened without waiting and checked on the
// opened descriptor: only a regular file is read; a folder, named pipe, device or socket is
// an error that says what it is, at once, never a wait. A file larger than maximumSize is
// refused before anything is read (a file that grows past it while being read, too).
StoredFile readStoredFile(const std::filesystem::path& path, std::size_t maximumSize);

// The same checks without reading, for a caller that hands the file on: nothing when it is a
// regular file of at most maximumSize bytes that can be opened for reading.
std::optional<FileError> checkStoredFile(const std::filesystem::path& path, std::size_t maximumSize);

// Writes a file that is read back with readStoredFile(path, maximumSize), as writeFileAtomically
// does. Bytes more than maximumSize are refused and the file stays as it was: written, they would
// be a file its reader refuses, and what it held would be lost.
std::optional<FileError> writeStoredFile(const std::filesystem::path& path,
                                         std::span<const std::uint8_t> bytes, std::size_t maximumSize);

// A stored file opened and checked as readStoredFile does, for a reader that streams it rather
// than reading it whole. What it reads is the file that was checked, whatever the name comes to
// stand for meanwhile. The file is closed when the object goes.
class OpenedStoredFile {
public:
    OpenedStoredFile(const std::filesystem::path& path, std::size_t maximumSize);
    ~OpenedStoredFile();
    OpenedStoredFile(OpenedStoredFile&& other) noexcept;
    OpenedStoredFile& operator=(OpenedStoredFile&& other) noexcept;

    // Why it could not be opened, or why the last read failed; nothing while all is well.
    const std::optional<FileError>& error() const { return error_; }
    explicit operator bool() const { return !error_; }
    // There was no such file; error() says so too.
    bool missing() const { return missing_; }
    // Its size when it was opened.
    std::size_t size() const { return size_; }

    // Reads on from where the last read ended until bytes is full. Fewer bytes only at the end of
    // the file, or on a failure, which error() then tells.
    std::size_t read(std::span<std::uint8_t> bytes);

private:
    void fail(int error);
    void fail(std::string reason);

    std::filesystem::path path_;
    int fd_ = -1;
    std::size_t size_ = 0;
    bool missing_ = false;
    std::optional<FileError> error_;
};

// What tells one version of a file from the next without reading it: a file rewritten, replaced
// or removed has another stamp. Cheap next to reading the file, so a reader that keeps what it
// read can check at every use. A missing file has the empty stamp.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const std::filesystem::path& path);
// Whether the file of a stamp just taken was modified so recently that it may change again
// without its stamp changing: a rewrite of the same size within one tick of the file system's
// clock can keep every part of it. A reader that keeps what it read reads such a file again.
bool mayChangeUnseen(const FileStamp& stamp);

// Size limits, in bytes, by kind of file. A file above its limit is not one of ours.
namespace fileLimits {
inline constexpr std::size_t mebibyte = std::size_t{1} << 20;
// A user-defaults domain or app-group suite (the suite holds the members' photos).
inline constexpr std::size_t userDefaults = 64 * mebibyte;
// String tables, colour files and other small text resources.
inline constexpr std::size_t textResource = 4 * mebibyte;
// Pictures of the asset catalogue and the system symbols.
inline constexpr std::size_t picture = 32 * mebibyte;
// Other resources handed on whole (watch faces).
inline constexpr std::size_t resource = 64 * mebibyte;
} // namespace fileLimits

// Removes the temporary files that writers of path left behind when they died before their
// rename: those whose process is no longer alive. Others' files in progress are left alone.
void removeStaleTemporaryFiles(const std::filesystem::path& path);
// The same for every file of a folder whose name starts with namePrefix.
void removeStaleTemporaryFiles(const std::filesystem::path& folder, std::string_view namePrefix);

// A name beside path, free when asked, for a copy of it kept aside: "NAME.LABEL-TIME" (the time
// in UTC, to the second), with "-2", "-3", ... added when that is taken.
std::filesystem::path asideName(const std::filesystem::path& path, std::string_view label);

// Renames what stands at path (a link itself, not what it points to) to asideName(path, label):
// the new name, or why it could not be moved.
struct KeptAside {
    std::filesystem::path path;
    std::optional<FileError> error;
    explicit operator bool() const { return !error; }
};
KeptAside keepFileAside(const std::filesystem::path& path, std::string_view label);

// Whether a process with that id is running (or exists but belongs to someone else).
bool processIsAlive(long processId);

// An advisory lock (flock) on a lock file (an OwnFile), held for the object's life. Other
// processes taking the same lock wait; it goes with the process if that dies.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The reason the lock could not be taken (its folder is not writable, say), or nothing.
    const std::optional<FileError>& error() const { return error_; }

private:
    OwnFile file_;
    std::optional<FileError> error_;
};

} // namespace foundation
