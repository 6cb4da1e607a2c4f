#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace foundation::testing {

// Things that can stand where a reader expects a stored file, and what the file module says
// about each: the cases every reader of stored files is tested with.
struct StrangeFile {
    std::string name;
    // Puts it at path; tooLarge files get one byte more than the limit (a sparse file).
    std::function<void(const std::filesystem::path& path, std::size_t limit)> place;
    // The reason readStoredFile gives.
    std::function<std::string(std::size_t limit)> reason;
};

// A named pipe, a link to /dev/zero, a folder, and a file one byte over the limit.
const std::vector<StrangeFile>& strangeFiles();

// Runs call on another thread and answers whether it came back within the wait. One that is
// left waiting on a named pipe at path is freed by writers opened on that pipe, so a test of a
// reader that still waits fails instead of hanging.
bool finishesWithoutWaiting(const std::function<void()>& call, const std::filesystem::path& path,
                            std::chrono::milliseconds wait = std::chrono::seconds(10));

} // namespace foundation::testing
