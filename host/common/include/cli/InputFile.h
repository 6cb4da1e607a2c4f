#pragma once

#include "foundation/Files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace cli {

// Why a file cannot be read, as one line: "cannot read NAME: no such file" (or "it is a folder",
// "it is empty", "it is a named pipe, not a regular file", "permission denied", "it is larger
// than N bytes", or the system's own words). The checks are foundation's readStoredFile: a named
// pipe or a device is refused at once, never waited on.
struct InputFileError {
    std::string message;
    std::string reason; // the part after the name
};

// Reads the whole file, refusing one of more than maximumBytes before reading it.
std::variant<std::string, InputFileError> readInputFile(const std::filesystem::path& path,
                                                        std::uintmax_t maximumBytes);

// Opens the file for a reader that streams it: a regular file with something in it, checked on
// the opened file, so the file read is the one checked; the error when it cannot be.
std::variant<foundation::OpenedStoredFile, InputFileError> openInputFile(const std::filesystem::path& path);

} // namespace cli
