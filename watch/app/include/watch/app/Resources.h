#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace watch {

// The extension's resource folder, which the program that starts the extension (or a test)
// names; none until then.
void setResourceDirectory(std::optional<std::filesystem::path> directory);

// The file of a resource by name and type ("WaveWatchFace", "watchface"), when the folder has
// it. Names that would leave the folder find nothing.
std::optional<std::filesystem::path> urlForResource(const std::string& name, const std::string& withExtension);

} // namespace watch
