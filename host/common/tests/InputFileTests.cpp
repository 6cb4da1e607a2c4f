/*
 * Tests readInputFile and openInputFile on real files in a temporary folder made fresh for each
 * test. The cases include a plain file, a missing name, a path through a file, a folder, an empty
 * file and a size limit. The tests expect both functions to give the same message for the same
 * failure. Further tests check a named pipe and a device, run on separate threads so a blocking
 * open cannot hang the test, and a file without read permission.
 */
#include "cli/InputFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name make the folder unique, so concurrent test processes and
        // separate tests do not share files.
        folder = std::filesystem::temp_directory_path() /
                 ("input-file-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything a previous run left under the same name before creating the files.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "folder");
        write("data.json", "[1]");
        write("empty.json", "");
    }
    void TearDown() override {
        // Gives back the owner permissions that the permission test removes from data.json.
        std::filesystem::permissions(folder / "data.json", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(folder);
    }
    void write(const std::string& name, const std::string& contents) {
        // Binary mode writes the contents byte for byte.
        std::ofstream(folder / name, std::ios::binary) << contents;
    }

    std::filesystem::path folder;
};

// A maximum of 3 accepts the 3-byte file while 2 refuses it, so a file exactly at the limit is
// read. "data.json/x" goes through a regular file as if it were a folder.
TEST_F(InputFileTest, readsAFileOrNamesWhyItCannot) {
    const struct {
        std::string name;
        std::uintmax_t maximum;
        std::string contentsOrReason;
    } cases[] = {
        {"data.json", 100, "[1]"},
        {"data.json", 3, "[1]"},
        {"missing.json", 100, "no such file"},
        {"data.json/x", 100, "a part of its name is not a folder"},
        {"folder", 100, "it is a folder"},
        {"empty.json", 100, "it is empty"},
        {"data.json", 2, "it is larger than 2 bytes"},
    };
    for (const auto& c : cases) {
        const auto path = folder / c.name;
        const auto result = readInputFile(path, c.maximum);
        if (const auto* contents = std::get_if<std::string>(&result)) {
            EXPECT_EQ(*contents, c.contentsOrReason) << c.name;
            // A file that reads whole must also open for streaming.
            EXPECT_TRUE(std::holds_alternative<foundation::OpenedStoredFile>(openInputFile(path))) << c.name;
            continue;
        }
        const std::string expected = "cannot read " + path.string() + ": " + c.contentsOrReason;
        EXPECT_EQ(std::get<InputFileError>(result).message, expected) << c.name;
        // Only the cases with the roomy limit are compared with openInputFile, which has no
        // caller-given limit and would open data.json with limit 2.
        if (c.maximum == 100) {
            const auto opened = openInputFile(path);
            ASSERT_TRUE(std::holds_alternative<InputFileError>(opened)) << c.name;
            EXPECT_EQ(std::get<InputFileError>(opened).message, expected);
        }
    }
}

// A named pipe without a writer, or a device, is refused at once: opening the pipe must not wait
// for a writer that never comes.
TEST_F(InputFileTest, aPipeOrADeviceIsRefusedWithoutWaiting) {
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // /dev/null stands for a device.
    const std::filesystem::path files[] = {pipe, "/dev/null"};
    for (const auto& path : files) {
        // Each call runs on its own thread so a blocking open shows up as a timeout instead of
        // hanging the test.
        auto read = std::async(std::launch::async, [&] { return readInputFile(path, 100); });
        auto opened = std::async(std::launch::async, [&] { return openInputFile(path); });
        const auto ready = [](auto& pending, std::chrono::milliseconds wait) {
            return pending.wait_for(wait) == std::future_status::ready;
        };
        const bool waitedOn =
            !ready(read, std::chrono::seconds(10)) || !ready(opened, std::chrono::seconds(10));
        EXPECT_FALSE(waitedOn) << path << " was waited on";
        // A reader left waiting goes on once a writer comes and goes, so the test ends either way.
        while (!ready(read, std::chrono::milliseconds(10)) || !ready(opened, std::chrono::milliseconds(10))) {
            const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
        const std::string expected = "cannot read " + path.string() + ": " +
                                     (path == pipe ? "it is a named pipe" : "it is a device") +
                                     ", not a regular file";
        const auto result = read.get();
        ASSERT_TRUE(std::holds_alternative<InputFileError>(result)) << path;
        EXPECT_EQ(std::get<InputFileError>(result).message, expected);
        const auto open = opened.get();
        ASSERT_TRUE(std::holds_alternative<InputFileError>(open)) << path;
        EXPECT_EQ(std::get<InputFileError>(open).message, expected);
    }
}

TEST_F(InputFileTest, aFileWithoutReadPermissionSaysSo) {
    // Root can read the file despite its permissions, so the test would not see the error.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    // Removing every permission makes opening the file fail with permission denied for a non-root
    // user.
    std::filesystem::permissions(folder / "data.json", std::filesystem::perms::none);
    const auto result = readInputFile(folder / "data.json", 100);
    ASSERT_TRUE(std::holds_alternative<InputFileError>(result));
    EXPECT_EQ(std::get<InputFileError>(result).message,
              "cannot read " + (folder / "data.json").string() + ": permission denied");
}

} // namespace
} // namespace cli
