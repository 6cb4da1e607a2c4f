#pragma once

// What the harnesses share: a scratch folder of their own, and a way to turn an input into the
// file a program finds on disk. Header-only, for every harness of the fuzz preset.
#include "foundation/Console.h"
#include "foundation/Files.h"
#include "foundation/TemporaryFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace fuzzsupport {

// A fresh folder for this process, made on first use and removed at exit, in memory where there
// is such a folder: harnesses write a file per input. What the code under test prints (warnings
// about the very files the inputs are) would come once per input, so console lines are dropped
// from then on.
inline const std::filesystem::path& scratchFolder() {
    static const auto folder = [] {
        auto made = foundation::TemporaryFolder::make("kavelin-fuzz",
                                                      foundation::TemporaryPlace::memoryWhereAvailable);
        if (!std::holds_alternative<foundation::TemporaryFolder>(made))
            std::abort();
        foundation::setConsoleSink([](const std::string&) {});
        return std::move(std::get<foundation::TemporaryFolder>(made));
    }();
    return folder.path();
}

// A folder of that name in the scratch folder, made when missing.
inline std::filesystem::path scratchFolder(const std::string& name) {
    const auto folder = scratchFolder() / name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        std::abort();
    return folder;
}

// The input as the whole file at path, written the way the programs write their files. A
// harness that cannot set up its input is broken, not the code under test: it stops.
inline void placeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (foundation::writeFileAtomically(path, bytes))
        std::abort();
}

// Removes everything in the folder, keeping the folder: the next input starts from nothing.
inline void emptyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

// Where the standard error stream goes while a reader writes its own warnings there.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

} // namespace fuzzsupport
