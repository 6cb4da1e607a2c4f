/*
 * Makes the fixed set of non-regular things that tests place where a stored file is expected, each
 * with the reason a reader should give. The list is built once on first use and shared. Also runs
 * a call on a thread, freeing a reader stuck opening a named pipe.
 */
#include "foundation/testing/StrangeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <stdexcept>
#include <system_error>

namespace foundation::testing {

namespace fs = std::filesystem;

namespace {

// Removes whatever was at path, folders included, and makes its parent, so any placement can
// follow any other. Errors are ignored here and surface at the making step.
void clear(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
    fs::create_directories(path.parent_path(), ignored);
}

} // namespace

const std::vector<StrangeFile>& strangeFiles() {
    static const std::vector<StrangeFile> files = {
        {"named pipe",
         [](const fs::path& path, std::size_t) {
             clear(path);
             if (::mkfifo(path.c_str(), 0600) != 0)
                 throw std::runtime_error("cannot make a named pipe");
         },
         [](std::size_t) { return std::string("it is a named pipe, not a regular file"); }},
        {"link to /dev/zero",
         [](const fs::path& path, std::size_t) {
             clear(path);
             fs::create_symlink("/dev/zero", path);
         },
         [](std::size_t) { return std::string("it is a device, not a regular file"); }},
        {"folder",
         [](const fs::path& path, std::size_t) {
             clear(path);
             fs::create_directories(path / "inside");
         },
         [](std::size_t) { return std::string("it is a folder"); }},
        {"file over the limit",
         [](const fs::path& path, std::size_t limit) {
             clear(path);
             std::ofstream(path, std::ios::binary) << "x";
             fs::resize_file(path, limit + 1);
         },
         [](std::size_t limit) { return "it is larger than " + std::to_string(limit) + " bytes"; }},
    };
    return files;
}

bool finishesWithoutWaiting(const std::function<void()>& call, const fs::path& path,
                            std::chrono::milliseconds wait) {
    auto pending = std::async(std::launch::async, call);
    const bool inTime = pending.wait_for(wait) == std::future_status::ready;
    // After the wait, a nonblocking writer is opened every 10 ms until the call returns. Each open
    // releases a reader blocked opening the pipe.
    while (pending.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    pending.get();
    return inTime;
}

} // namespace foundation::testing
