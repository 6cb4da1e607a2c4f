#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cli {

// Why the data directory cannot be what the programs read their stored data from, as one line:
// it is there but is not a folder (a regular file, say), or it cannot be looked at. A folder
// that is not there yet is no problem: nothing is stored yet, and readers show nothing.
std::optional<std::string> dataDirectoryProblem(const std::filesystem::path& directory);

} // namespace cli
