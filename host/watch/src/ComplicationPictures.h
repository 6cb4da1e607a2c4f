#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace watchhost {

// Draws the three rectangular complications as the watch shows them now, in their normal and
// first-time states, in full colour and accented: one PNG each in folder and a contact sheet of
// them all ("complications.png"). The reason when a picture could not be written, or nothing.
std::optional<std::string> drawRectangularComplications(const std::filesystem::path& folder);

} // namespace watchhost
