/*
 * Tests the temporary folder helpers. makeTemporaryFolder returns a fresh folder's path or a
 * FileError. TemporaryFolder::make wraps such a folder in an owner that removes it and all its
 * contents when destroyed, and that hands the folder over when moved. TemporaryDirectorySetting
 * points TMPDIR at a folder that cannot exist, which forces the failure path, and the memory place
 * is checked against /dev/shm.
 */
#include "foundation/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Points TMPDIR elsewhere for the life of a test.
class TemporaryDirectorySetting {
public:
    // Remembers any earlier TMPDIR so the destructor can put it back, or unset TMPDIR when there
    // was none, and later tests see the environment they started with.
    explicit TemporaryDirectorySetting(const std::string& value) {
        if (const char* old = std::getenv("TMPDIR"))
            previous_ = old;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TemporaryDirectorySetting() {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> previous_;
};

TEST(TemporaryFolder, NewPrivateFolderEachTime) {
    auto first = makeTemporaryFolder("kavelin-test-folder");
    auto second = makeTemporaryFolder("kavelin-test-folder");
    ASSERT_TRUE(std::holds_alternative<fs::path>(first));
    ASSERT_TRUE(std::holds_alternative<fs::path>(second));
    const auto& a = std::get<fs::path>(first);
    const auto& b = std::get<fs::path>(second);
    EXPECT_NE(a, b);
    // The folder sits directly in the system temporary directory, is named by the prefix plus a
    // dash, starts empty and is open to its owner only.
    EXPECT_EQ(a.parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(a.filename().string().starts_with("kavelin-test-folder-"));
    EXPECT_TRUE(fs::is_directory(a));
    EXPECT_TRUE(fs::is_empty(a));
    EXPECT_EQ(fs::status(a).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(TemporaryFolder, RemovedWithItsContentsWhenItGoes) {
    fs::path kept;
    {
        auto made = TemporaryFolder::make("kavelin-test-folder");
        ASSERT_TRUE(std::holds_alternative<TemporaryFolder>(made));
        TemporaryFolder folder = std::move(std::get<TemporaryFolder>(made));
        kept = folder.path();
        fs::create_directories(kept / "inner");
        std::ofstream(kept / "inner" / "file") << "bytes";
        // A moved-from folder leaves the folder to the new owner.
        TemporaryFolder moved = std::move(folder);
        EXPECT_EQ(moved.path(), kept);
        // The source now has an empty path, so destroying it at the closing brace removes nothing;
        // the folder goes only when moved is destroyed, as the check after the block shows.
        EXPECT_TRUE(folder.path().empty());
        EXPECT_TRUE(fs::exists(kept / "inner" / "file"));
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TemporaryFolder, AFolderThatCannotBeMadeNamesTheReason) {
    // The parent folder does not exist, so creation fails; both entry points must return the
    // error, and its description must name the prefix.
    const TemporaryDirectorySetting setting("/proc/self/no-such-folder");
    auto made = makeTemporaryFolder("kavelin-test-folder");
    ASSERT_TRUE(std::holds_alternative<FileError>(made));
    const auto& error = std::get<FileError>(made);
    EXPECT_FALSE(error.reason.empty());
    EXPECT_NE(error.description().find("kavelin-test-folder"), std::string::npos) << error.description();
    EXPECT_TRUE(std::holds_alternative<FileError>(TemporaryFolder::make("kavelin-test-folder")));
}

TEST(TemporaryFolder, InMemoryWhereTheSystemHasIt) {
    auto made = TemporaryFolder::make("kavelin-test-folder", TemporaryPlace::memoryWhereAvailable);
    ASSERT_TRUE(std::holds_alternative<TemporaryFolder>(made));
    const auto& folder = std::get<TemporaryFolder>(made);
    // Where /dev/shm exists the folder is expected there, otherwise in the usual temporary
    // directory.
    const fs::path expectedBase =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    EXPECT_EQ(folder.path().parent_path(), expectedBase);
}

} // namespace
} // namespace foundation
