#include "foundation/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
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

std::optional<std::string> readFile(const fs::path& path, std::size_t maximumSize) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    while (text.size() < maximumSize) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maximumSize - text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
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
