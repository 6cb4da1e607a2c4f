#include "foundation/testing/ScopedDataDirectory.h"

#include "foundation/UserDefaults.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace foundation::testing {

ScopedDataDirectory::ScopedDataDirectory()
    : previous_(UserDefaults::dataDirectory()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavelin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    UserDefaults::setDataDirectory(path_);
}

ScopedDataDirectory::~ScopedDataDirectory() {
    UserDefaults::setDataDirectory(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace foundation::testing
