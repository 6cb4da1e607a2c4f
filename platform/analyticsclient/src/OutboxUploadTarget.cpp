#include "analyticsclient/UploadTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace analyticsclient {

namespace {

// Writes the whole line or, on failure, cuts the file back, so a half batch never stays in
// the outbox for a reader to trip over.
bool appendLine(int fd, const std::string& line) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    const off_t start = status.st_size;
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (::ftruncate(fd, start) != 0)
                return false;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

} // namespace

bool OutboxUploadTarget::upload(const nlohmann::ordered_json& batch) {
    // Texts that are not valid UTF-8 are written with replacement characters rather than
    // making the batch unwritable.
    const std::string line =
        batch.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    // Clients of one process may share an outbox; their lines must not interleave. Never
    // destroyed: a client released at exit still uploads what it holds.
    static auto& mutex = *new std::mutex;
    std::lock_guard lock(mutex);
    std::error_code error;
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), error);
    if (error)
        return false;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = appendLine(fd, line);
    return ::close(fd) == 0 && ok;
}

} // namespace analyticsclient
