/*
 * Provides file operations for stored state. Whole files are written atomically: the bytes go to
 * an exclusively created temporary, which is synced and renamed over the target. Lines are
 * appended to files the process owns, and files are read with a size limit, refusing anything that
 * is not a regular file. The file also covers change stamps, moving files aside, clearing
 * temporaries left by processes that have ended, and an exclusive flock. OwnFile opens or creates
 * a file and refuses links, other owners and hard links; appendLine and FileLock build on it.
 * OpenedStoredFile checks a file before and after opening it, and it backs readStoredFile and
 * checkStoredFile.
 */
#include "foundation/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace foundation {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporaryMarker = ".tmp-";

// The message is strerror of the code, reported against the path given, which callers pass as the
// target rather than the temporary.
FileError errorFor(const fs::path& path, int error) {
    return {path, std::strerror(error)};
}

// A write may take fewer bytes than asked, hence the loop. EINTR retries, and a zero-byte write is
// turned into EIO so that errno always explains a false result.
bool writeAll(int fd, const char* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates every missing parent folder; a bare file name has no parent and needs none.
std::optional<FileError> makeFolder(const fs::path& path) {
    if (!path.has_parent_path())
        return std::nullopt;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return FileError{path, error.message()};
    return std::nullopt;
}

// Syncing the folder makes the rename itself durable. A failure here is not reported, since the
// file is already in place.
void syncFolder(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<FileError> writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // The counter keeps names apart within the process and the pid keeps them apart across
    // processes, as in "state.json.tmp-4242-0".
    static std::atomic<unsigned> counter{0};
    // Names taken by someone else's files (or links planted there) are passed over; this many in a
    // row is no accident.
    constexpr int temporaryNameTries = 100;
    if (auto error = makeFolder(path))
        return error;
    fs::path temporary;
    int fd = -1;
    // Only EEXIST moves on to the next name; any other open failure ends the write.
    for (int tries = 0; fd < 0; ++tries) {
        if (tries == temporaryNameTries)
            return FileError{path, "no free name for a temporary file (" + std::to_string(tries) + " taken)"};
        temporary = path;
        temporary +=
            std::string(temporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // Made here and now, never an existing file or the target of a link found at the name.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return errorFor(path, errno);
    }
    // The data is synced before the rename, so the target name never points at bytes that are not
    // on disk yet.
    bool ok = writeAll(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size()) && ::fsync(fd) == 0;
    // errno is kept before close, which may change it.
    int failure = ok ? 0 : errno;
    // A close failure is reported only when nothing failed earlier, so the first error wins.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    // On any failure the temporary is removed, and the target keeps its old contents.
    if (!ok) {
        ::unlink(temporary.c_str());
        return errorFor(path, failure);
    }
    syncFolder(path);
    return std::nullopt;
}

std::optional<FileError> writeFileAtomically(const fs::path& path, std::string_view text) {
    return writeFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// On any refusal the descriptor is closed and fd_ is left at -1, with error_ saying why.
OwnFile::OwnFile(const fs::path& path, int flags) {
    if (auto error = makeFolder(path)) {
        error_ = std::move(error);
        return;
    }
    // O_NOFOLLOW makes a link at the final name fail with ELOOP. O_NONBLOCK keeps a named pipe
    // from blocking the open, and O_NOCTTY keeps a terminal from becoming the controlling one.
    fd_ = ::open(path.c_str(), flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    struct stat status {};
    if (fd_ < 0) {
        error_ = FileError{path, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno)};
    } else if (::fstat(fd_, &status) != 0) {
        error_ = errorFor(path, errno);
    } else if (!S_ISREG(status.st_mode)) {
        error_ = FileError{path, "it is not a regular file"};
    } else if (status.st_uid != ::geteuid()) {
        error_ = FileError{path, "it belongs to another user"};
    } else if (status.st_nlink != 1) {
        // Another name of the same file may be anywhere; writing here would write there.
        error_ = FileError{path, "it has other names (hard links)"};
    } else if ((status.st_mode & 07777) != 0600 && ::fchmod(fd_, 0600) != 0) {
        error_ = errorFor(path, errno);
    }
    if (error_ && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

OwnFile::~OwnFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<FileError> appendLine(const fs::path& path, std::string_view line) {
    // O_APPEND makes every write land at the current end, even if another writer has extended the
    // file.
    const OwnFile file(path, O_RDWR | O_APPEND);
    if (!file)
        return file.error();
    const int fd = file.fd();
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    // The size before appending is where the file is cut back to if the append fails.
    const off_t start = status.st_size;
    std::string text;
    if (ok && start > 0) {
        char last = '\n';
        // A file whose last byte is not a newline gets one first, so "a" plus the line "b" becomes
        // "a\nb\n". If pread fails, last stays '\n' and ok is false.
        ok = ::pread(fd, &last, 1, start - 1) == 1;
        if (last != '\n')
            text += '\n';
    }
    text.append(line);
    text += '\n';
    ok = ok && writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const int failure = ok ? 0 : errno;
    // Truncating to the old size removes a partly written line.
    if (!ok && ::ftruncate(fd, start) != 0) {
        // The cut failed too; the torn line is ended by the next append.
    }
    if (!ok)
        return errorFor(path, failure);
    return std::nullopt;
}

namespace {

std::string readReason(int error) {
    switch (error) {
    case ENOENT:
        return "no such file";
    case ENOTDIR:
        return "a part of its name is not a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "it is a folder";
    case ELOOP:
        return "too many symbolic links";
    default:
        return std::strerror(error);
    }
}

// Why a file of that mode is not read, or nothing for a regular file.
std::optional<std::string> kindReason(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    return "it is not a regular file";
}

std::string tooLarge(std::size_t maximumSize) {
    return "it is larger than " + std::to_string(maximumSize) + " bytes";
}

// Why a file of that status is not read, or nothing.
std::optional<std::string> refusal(const struct stat& status, std::size_t maximumSize) {
    // The kind is checked before the size, so a folder is reported as a folder whatever its size.
    if (auto reason = kindReason(status.st_mode))
        return reason;
    if (static_cast<std::uintmax_t>(status.st_size) > maximumSize)
        return tooLarge(maximumSize);
    return std::nullopt;
}

} // namespace

OpenedStoredFile::OpenedStoredFile(const fs::path& path, std::size_t maximumSize)
    : path_(path) {
    // Looked at before opening, so a device is never opened at all; then again on the opened
    // descriptor, since the name may have been replaced in between. Opening without waiting: a
    // named pipe would otherwise wait for a writer that may never come.
    struct stat status {};
    // The stat follows links, unlike OwnFile, so a link to a regular file is read.
    if (::stat(path.c_str(), &status) != 0) {
        fail(errno);
    } else if (auto reason = refusal(status, maximumSize)) {
        fail(std::move(*reason));
    } else if (fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); fd_ < 0) {
        fail(errno);
    } else if (::fstat(fd_, &status) != 0) {
        fail(errno);
    } else if (auto opened = refusal(status, maximumSize)) {
        fail(std::move(*opened));
    } else {
        // The size comes from the opened descriptor, which is the file actually read.
        size_ = static_cast<std::size_t>(status.st_size);
    }
}

OpenedStoredFile::~OpenedStoredFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The source's descriptor becomes -1, so only one object ever closes it.
OpenedStoredFile::OpenedStoredFile(OpenedStoredFile&& other) noexcept
    : path_(std::move(other.path_))
    , fd_(std::exchange(other.fd_, -1))
    , size_(other.size_)
    , missing_(other.missing_)
    , error_(std::move(other.error_)) {}

// The old descriptor is closed before a new one is taken.
OpenedStoredFile& OpenedStoredFile::operator=(OpenedStoredFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        missing_ = other.missing_;
        error_ = std::move(other.error_);
    }
    return *this;
}

// Returns what was read when the buffer is full, at end of file, or at an error. The error is
// recorded, and later calls return 0.
std::size_t OpenedStoredFile::read(std::span<std::uint8_t> bytes) {
    if (fd_ < 0 || error_)
        return 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(errno);
            break;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void OpenedStoredFile::fail(int error) {
    // missing_ is set only for ENOENT, so callers can tell an absent file from an unreadable one.
    missing_ = error == ENOENT;
    error_ = FileError{path_, readReason(error)};
}

void OpenedStoredFile::fail(std::string reason) {
    error_ = FileError{path_, std::move(reason)};
}

StoredFile readStoredFile(const fs::path& path, std::size_t maximumSize) {
    OpenedStoredFile file(path, maximumSize);
    if (!file)
        return {{}, file.error(), file.missing()};
    // One byte more than the size, so that a file that grew past the limit is seen.
    std::string bytes(std::min(file.size(), maximumSize) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        const std::size_t wanted = bytes.size() - done;
        done += file.read({reinterpret_cast<std::uint8_t*>(bytes.data()) + done, wanted});
        if (!file)
            return {{}, file.error()};
        // A short read means end of file was reached within the buffer.
        if (done < bytes.size())
            break;
        if (done > maximumSize)
            return {{}, FileError{path, tooLarge(maximumSize)}}; // grew while being read
        // Doubled, up to a byte past the limit (maximumSize + 1 would wrap for no limit at all).
        bytes.resize(bytes.size() + std::min(bytes.size(), maximumSize - bytes.size() + 1));
    }
    bytes.resize(done);
    return {std::move(bytes), std::nullopt};
}

std::optional<FileError> checkStoredFile(const fs::path& path, std::size_t maximumSize) {
    // Runs the same checks as a read but reads nothing.
    return OpenedStoredFile(path, maximumSize).error();
}

std::optional<FileError> writeStoredFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                                         std::size_t maximumSize) {
    // Refuses writes larger than a read with the same limit would accept.
    if (bytes.size() > maximumSize)
        return FileError{path, "it would be larger than " + std::to_string(maximumSize) +
                                   " bytes, more than is read back"};
    return writeFileAtomically(path, bytes);
}

namespace {
std::int64_t nanoseconds(const timespec& time) {
    // The seconds and nanoseconds are combined into one count, so a stamp at 2 s and 5 ns becomes
    // 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}
} // namespace

// A file that cannot be stat'ed gives a value-initialised stamp.
FileStamp fileStamp(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true,
            static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

// A file changed within the last second may change again inside the same timestamp tick. Equal
// stamps then do not prove that the file is unchanged; for example, a change 0.3 s ago returns
// true.
bool mayChangeUnseen(const FileStamp& stamp) {
    // Wider than any clock tick of the file systems we run on.
    constexpr std::int64_t settled = 1'000'000'000;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return stamp.exists && nanoseconds(now) - stamp.modifiedNanoseconds < settled;
}

namespace {
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}
} // namespace

// The name is the file's name, then the label, then the UTC time. While that name exists, -2, -3
// and so on are added; symlink_status makes a dangling link count as existing.
fs::path asideName(const fs::path& path, std::string_view label) {
    const std::string stem = path.filename().string() + "." + std::string(label) + "-" + timestamp();
    fs::path aside = path.parent_path() / stem;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n)
        aside = path.parent_path() / (stem + "-" + std::to_string(n));
    return aside;
}

KeptAside keepFileAside(const fs::path& path, std::string_view label) {
    const fs::path aside = asideName(path, label);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return {aside, errorFor(path, errno)};
    return {aside, std::nullopt};
}

// Signal 0 only tests for the process. EPERM means it exists but belongs to another user.
bool processIsAlive(long processId) {
    if (processId <= 0)
        return false;
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

namespace {

// Removes "NAME.tmp-PID-N" files of folder whose NAME passes the test and whose PID is gone.
template <class Test> void removeStaleTemporaries(const fs::path& folder, Test&& nameMatches) {
    std::error_code error;
    // A listing error ends the scan quietly, and removal errors are ignored as well.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The last marker is used, so a NAME that itself contains ".tmp-" still parses.
        const auto marker = name.rfind(temporaryMarker);
        if (marker == std::string::npos || !nameMatches(std::string_view(name).substr(0, marker)))
            continue;
        const char* first = name.data() + marker + temporaryMarker.size();
        const char* last = name.data() + name.size();
        long processId = 0;
        const auto [next, parsed] = std::from_chars(first, last, processId);
        // Needs digits followed by '-', so "x.tmp-4242-7" yields process 4242 and "x.tmp-abc" is
        // skipped.
        if (parsed != std::errc() || next == last || *next != '-')
            continue;
        // This process's own temporaries may still be in use, so they are kept even though the pid
        // is this one.
        if (processId == ::getpid() || processIsAlive(processId))
            continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

} // namespace

// Only temporaries of exactly this file name are considered, in its folder.
void removeStaleTemporaryFiles(const fs::path& path) {
    const std::string target = path.filename().string();
    removeStaleTemporaries(path.parent_path(), [&](std::string_view name) { return name == target; });
}

void removeStaleTemporaryFiles(const fs::path& folder, std::string_view namePrefix) {
    removeStaleTemporaries(folder, [&](std::string_view name) { return name.starts_with(namePrefix); });
}

// The file is opened through OwnFile, so a link or another user's file is refused before locking.
FileLock::FileLock(const fs::path& lockFile)
    : file_(lockFile, O_RDWR) {
    if (!file_) {
        error_ = file_.error();
        return;
    }
    // Blocks until the exclusive lock is held; EINTR retries, and any other failure leaves error_
    // set.
    while (::flock(file_.fd(), LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        error_ = errorFor(lockFile, errno);
        return;
    }
}

// Closing the file releases the lock.
FileLock::~FileLock() = default;

} // namespace foundation
