/*
 * Checks whether the data directory path can be used as the folder the programs read from, and
 * returns a one-line reason if it cannot.
 */
#include "cli/DataDirectory.h"

#include "foundation/Escaping.h"

#include <system_error>

namespace cli {

std::optional<std::string> dataDirectoryProblem(const std::filesystem::path& directory) {
    const std::string named = "the data directory " + foundation::escapedText(directory.string());
    std::error_code error;
    const auto status = std::filesystem::status(directory, error);
    // A missing path is checked before error, because status can report it with error set as well;
    // checking error first would call a missing folder unreadable.
    if (status.type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    if (error)
        return named + " cannot be read: " + error.message();
    if (status.type() != std::filesystem::file_type::directory)
        return named + " is not a folder";
    return std::nullopt;
}

} // namespace cli
