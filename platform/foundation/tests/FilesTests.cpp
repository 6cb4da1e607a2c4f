#include "foundation/Files.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace foundation {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name) const { return directory.path() / name; }
    testing::ScopedDataDirectory directory;
};

TEST_F(FilesTest, WritesWholeFilesOwnerOnlyAndMakesTheFolder) {
    const fs::path path = file("deeper/folder/file");
    ASSERT_EQ(writeFileAtomically(path, std::string_view("first")), std::nullopt);
    ASSERT_EQ(writeFileAtomically(path, std::string_view("second\0with NUL", 15)), std::nullopt);
    EXPECT_EQ(readFile(path), std::string("second\0with NUL", 15));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file stays behind";
}

TEST_F(FilesTest, AWriteThatCannotHappenNamesTheFileAndTheReason) {
    std::ofstream(file("regular")) << "x";
    struct Case {
        fs::path path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {file("regular") / "inside", "Not a directory"},
        {"/proc/kavelin-cannot-be-here", "No such file or directory"},
        {directory.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        for (auto error : {writeFileAtomically(c.path, std::string_view("x")), appendLine(c.path, "x")}) {
            ASSERT_TRUE(error) << c.path;
            EXPECT_EQ(error->path, c.path);
            EXPECT_NE(error->reason.find(c.reason), std::string::npos) << c.path << ": " << error->reason;
        }
    }
}

TEST_F(FilesTest, AppendedLinesNeverRunIntoATornLastLine) {
    struct Case {
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"", "new\n"},
        {"whole\n", "whole\nnew\n"},
        {"{\"torn\":", "{\"torn\":\nnew\n"},
    };
    for (const auto& c : cases) {
        const fs::path path = file("outbox");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.before;
        ASSERT_EQ(appendLine(path, "new"), std::nullopt);
        EXPECT_EQ(readFile(path), c.after) << c.before;
    }
}

TEST_F(FilesTest, ReadingStopsAtTheLimitAndAnswersNothingForAMissingFile) {
    std::ofstream(file("long")) << std::string(100, 'a');
    EXPECT_EQ(readFile(file("long"), 10), std::string(10, 'a'));
    EXPECT_EQ(readFile(file("missing")), std::nullopt);
}

} // namespace
} // namespace foundation
