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

namespace foundation {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporaryMarker = ".tmp-";

FileError errorFor(const fs::path& path, int error) {
    return {path, std::strerror(error)};
}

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

std::optional<FileError> makeFolder(const fs::path& path) {
    if (!path.has_parent_path())
        return std::nullopt;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return FileError{path, error.message()};
    return std::nullopt;
}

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
    static std::atomic<unsigned> counter{0};
    if (auto error = makeFolder(path))
        return error;
    fs::path temporary = path;
    temporary += std::string(temporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errorFor(path, errno);
    bool ok = writeAll(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size()) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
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

std::optional<FileError> appendLine(const fs::path& path, std::string_view line) {
    if (auto error = makeFolder(path))
        return error;
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return errorFor(path, errno);
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    const off_t start = status.st_size;
    std::string text;
    if (ok && start > 0) {
        char last = '\n';
        ok = ::pread(fd, &last, 1, start - 1) == 1;
        if (last != '\n')
            text += '\n';
    }
    text.append(line);
    text += '\n';
    ok = ok && writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const int failure = ok ? 0 : errno;
    if (!ok && ::ftruncate(fd, start) != 0) {
        // The cut failed too; the torn line is ended by the next append.
    }
    ::close(fd);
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

// A stored file opened for reading and checked, closed when it goes.
class OpenedFile {
public:
    OpenedFile(const fs::path& path, std::size_t maximumSize)
        : path_(path) {
        // Looked at before opening, so a device is never opened at all; then again on the
        // opened descriptor, since the name may have been replaced in between. Opening without
        // waiting: a named pipe would otherwise wait for a writer that may never come.
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            fail(errno);
            return;
        }
        if (refuse(status, maximumSize))
            return;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0) {
            fail(errno);
            return;
        }
        if (::fstat(fd_, &status) != 0) {
            fail(errno);
            return;
        }
        if (refuse(status, maximumSize))
            return;
        size_ = static_cast<std::size_t>(status.st_size);
    }
    ~OpenedFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    int descriptor() const { return fd_; }
    std::size_t size() const { return size_; }
    bool missing() const { return missing_; }
    const std::optional<FileError>& error() const { return error_; }
    void fail(int error) {
        missing_ = error == ENOENT;
        error_ = FileError{path_, readReason(error)};
    }
    void fail(std::string reason) { error_ = FileError{path_, std::move(reason)}; }

private:
    bool refuse(const struct stat& status, std::size_t maximumSize) {
        if (auto reason = kindReason(status.st_mode)) {
            fail(std::move(*reason));
            return true;
        }
        if (static_cast<std::uintmax_t>(status.st_size) > maximumSize) {
            fail(tooLarge(maximumSize));
            return true;
        }
        return false;
    }

    fs::path path_;
    int fd_ = -1;
    std::size_t size_ = 0;
    bool missing_ = false;
    std::optional<FileError> error_;
};

} // namespace

StoredFile readStoredFile(const fs::path& path, std::size_t maximumSize) {
    OpenedFile file(path, maximumSize);
    if (file.error())
        return {{}, file.error(), file.missing()};
    std::string bytes;
    bytes.resize(std::min(file.size(), maximumSize) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maximumSize) {
                file.fail(tooLarge(maximumSize)); // grew while being read
                return {{}, file.error()};
            }
            bytes.resize(std::min(bytes.size() * 2, maximumSize + 1));
        }
        const ssize_t n = ::read(file.descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            file.fail(errno);
            return {{}, file.error()};
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return {std::move(bytes), std::nullopt};
}

std::optional<FileError> checkStoredFile(const fs::path& path, std::size_t maximumSize) {
    return OpenedFile(path, maximumSize).error();
}

namespace {
std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}
} // namespace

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

bool mayChangeUnseen(const FileStamp& stamp) {
    // Wider than any clock tick of the file systems we run on.
    constexpr std::int64_t settled = 1'000'000'000;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return stamp.exists && nanoseconds(now) - stamp.modifiedNanoseconds < settled;
}

bool processIsAlive(long processId) {
    if (processId <= 0)
        return false;
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

namespace {

// Removes "NAME.tmp-PID-N" files of folder whose NAME passes the test and whose PID is gone.
template <class Test> void removeStaleTemporaries(const fs::path& folder, Test&& nameMatches) {
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const auto marker = name.rfind(temporaryMarker);
        if (marker == std::string::npos || !nameMatches(std::string_view(name).substr(0, marker)))
            continue;
        const char* first = name.data() + marker + temporaryMarker.size();
        const char* last = name.data() + name.size();
        long processId = 0;
        const auto [next, parsed] = std::from_chars(first, last, processId);
        if (parsed != std::errc() || next == last || *next != '-')
            continue;
        if (processId == ::getpid() || processIsAlive(processId))
            continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

} // namespace

void removeStaleTemporaryFiles(const fs::path& path) {
    const std::string target = path.filename().string();
    removeStaleTemporaries(path.parent_path(), [&](std::string_view name) { return name == target; });
}

void removeStaleTemporaryFiles(const fs::path& folder, std::string_view namePrefix) {
    removeStaleTemporaries(folder, [&](std::string_view name) { return name.starts_with(namePrefix); });
}

FileLock::FileLock(const fs::path& lockFile) {
    if (auto error = makeFolder(lockFile)) {
        error_ = error;
        return;
    }
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = errorFor(lockFile, errno);
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        error_ = errorFor(lockFile, errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

} // namespace foundation
