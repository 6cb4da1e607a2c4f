#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <filesystem>

namespace foundation::testing {

// While the object lives, no file of this process can grow past maximumBytes, as on a disk
// that is nearly full: a write past it fails with "File too large" instead of ending the
// process. Files up to the limit are written as usual.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(std::size_t maximumBytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// A new folder inside parent whose path leaves room for names of up to `room` characters in
// it and not one more: a file is made, written and renamed there under a short name, while a
// rename to a longer name (a copy kept aside, say) fails.
std::filesystem::path folderWithRoomFor(const std::filesystem::path& parent, std::size_t room);

} // namespace foundation::testing
