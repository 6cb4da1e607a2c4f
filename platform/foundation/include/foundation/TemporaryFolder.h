#pragma once

#include "foundation/Files.h"

#include <filesystem>
#include <string_view>
#include <variant>

namespace foundation {

// Where a temporary folder is made: the system's temporary folder ($TMPDIR, else /tmp), or memory
// (/dev/shm) where the system has it, for work that writes files all the time.
enum class TemporaryPlace { disk, memoryWhereAvailable };

// A new, empty folder of the user's own (readable by the owner only), named "PREFIX-XXXXXX"
// with a part no other folder has; the reason when it cannot be made.
std::variant<std::filesystem::path, FileError>
makeTemporaryFolder(std::string_view prefix, TemporaryPlace place = TemporaryPlace::disk);

// Such a folder for a while: removed with everything in it when the object goes, or when a
// program that asked for it is ended by a signal (see Signals.h).
class TemporaryFolder {
public:
    static std::variant<TemporaryFolder, FileError> make(std::string_view prefix,
                                                         TemporaryPlace place = TemporaryPlace::disk);
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&& other) noexcept;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    explicit TemporaryFolder(std::filesystem::path path)
        : path_(std::move(path)) {}
    void remove();

    std::filesystem::path path_;
};

} // namespace foundation
