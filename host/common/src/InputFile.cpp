#include "cli/InputFile.h"

#include "foundation/Escaping.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

std::string reasonOf(int error) {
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
    default:
        return std::strerror(error);
    }
}

InputFileError errorFor(const std::filesystem::path& path, const std::string& reason) {
    return InputFileError{"cannot read " + foundation::escapedText(path.string()) + ": " + reason, reason};
}

// An open descriptor, closed when it goes. It is opened without waiting: opening a named pipe
// for reading would otherwise wait for a writer that may never come, before the check below
// could refuse it. Reading a regular file does not heed the flag.
class Descriptor {
public:
    explicit Descriptor(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Checks what the opened file is: its size, or why it cannot be read.
std::optional<InputFileError> check(const std::filesystem::path& path, const Descriptor& file,
                                    std::uintmax_t& size) {
    if (file.get() < 0)
        return errorFor(path, reasonOf(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return errorFor(path, reasonOf(errno));
    if (S_ISDIR(status.st_mode))
        return errorFor(path, "it is a folder");
    if (!S_ISREG(status.st_mode))
        return errorFor(path, "it is not a regular file");
    if (status.st_size == 0)
        return errorFor(path, "it is empty");
    size = static_cast<std::uintmax_t>(status.st_size);
    return std::nullopt;
}

} // namespace

std::variant<std::string, InputFileError> readInputFile(const std::filesystem::path& path,
                                                        std::uintmax_t maximumBytes) {
    const Descriptor file(path);
    std::uintmax_t size = 0;
    if (auto error = check(path, file, size))
        return *error;
    if (size > maximumBytes)
        return errorFor(path, "it is larger than " + std::to_string(maximumBytes) + " bytes");
    std::string contents(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t got = ::read(file.get(), contents.data() + done, contents.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errorFor(path, reasonOf(errno));
        if (got == 0)
            break; // shrank while being read: take what there was
        done += static_cast<std::size_t>(got);
    }
    contents.resize(done);
    if (contents.empty())
        return errorFor(path, "it is empty");
    return contents;
}

std::optional<InputFileError> checkInputFile(const std::filesystem::path& path) {
    const Descriptor file(path);
    std::uintmax_t size = 0;
    return check(path, file, size);
}

} // namespace cli
