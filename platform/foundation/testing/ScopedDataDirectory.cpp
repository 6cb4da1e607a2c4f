/*
 * Test helpers that point user defaults at a fresh temporary folder for a scope, and that list a
 * folder's files by name prefix.
 */
#include "foundation/testing/ScopedDataDirectory.h"

#include "foundation/UserDefaults.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace foundation::testing {

namespace {

TemporaryFolder madeFolder() {
    auto made = TemporaryFolder::make("kavelin-test");
    // A failure to make the folder becomes an exception, so the constructor never runs without a
    // folder.
    if (const auto* error = std::get_if<FileError>(&made))
        throw std::runtime_error("cannot make a temporary folder: " + error->description());
    return std::move(std::get<TemporaryFolder>(made));
}

} // namespace

// previous_ is declared first, so the old directory is saved before the folder is made. The
// destructor restores it before folder_ is destroyed.
ScopedDataDirectory::ScopedDataDirectory()
    : previous_(UserDefaults::dataDirectory())
    , folder_(madeFolder()) {
    UserDefaults::setDataDirectory(folder_.path());
}

ScopedDataDirectory::~ScopedDataDirectory() {
    UserDefaults::setDataDirectory(previous_);
}

std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path());
    return found;
}

} // namespace foundation::testing
