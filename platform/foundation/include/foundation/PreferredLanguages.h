#pragma once

#include <optional>
#include <string>
#include <vector>

namespace foundation {

// The user's preferred languages, most wanted first, as language tags ("de-DE", "en"). Taken
// from the environment the way the C library reads it: the colon-separated list in LANGUAGE,
// else the first of LC_ALL, LC_MESSAGES and LANG that is set ("de_DE.UTF-8" gives "de-DE");
// "C" and "POSIX" name no language. Characters outside letters, digits and "-" are dropped, so a
// tag can always be used as part of a file name.
std::vector<std::string> preferredLanguages();

// Replaces the environment's list for the whole process (tests, a program's option); nothing
// restores the environment's list.
void setPreferredLanguages(std::optional<std::vector<std::string>> languages);

} // namespace foundation
