/*
 * Tests the file helpers. These are writeFileAtomically and appendLine for writing,
 * readStoredFile, checkStoredFile and OpenedStoredFile for reads held to a byte limit, and
 * FileLock. Failures come back as a FileError holding the path and a reason text. The planted-file
 * tests put links at the names these helpers open, and check that an outside file keeps its bytes
 * and permissions. The last test runs DEFAULTS_WRITER under LINK_PLANTER, which takes over the
 * names of its temporary files first.
 */
#include "foundation/Files.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "foundation/testing/StrangeFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Reads up to one mebibyte, and gives "" if the read fails, so it serves only to compare contents.
std::string contentsOf(const fs::path& path) {
    return readStoredFile(path, fileLimits::mebibyte).bytes;
}

class FilesTest : public ::testing::Test {
protected:
    // Names a file inside this test's own data directory, which each test gets fresh.
    fs::path file(const std::string& name) const { return directory.path() / name; }
    testing::ScopedDataDirectory directory;
};

// The second write replaces the first whole, including its NUL, which is why it has 15 bytes. The
// missing folders are created, the file is owner read and write only, and the folder holds just
// this one file afterwards.
TEST_F(FilesTest, WritesWholeFilesOwnerOnlyAndMakesTheFolder) {
    const fs::path path = file("deeper/folder/file");
    ASSERT_EQ(writeFileAtomically(path, std::string_view("first")), std::nullopt);
    ASSERT_EQ(writeFileAtomically(path, std::string_view("second\0with NUL", 15)), std::nullopt);
    EXPECT_EQ(contentsOf(path), std::string("second\0with NUL", 15));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file stays behind";
}

// The three failures are: a path through a regular file, a name under /proc that cannot be made,
// and a directory. Both writers must report the given path, and a reason containing the system's
// error text. The reason is matched as a substring.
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

// appendLine first ends an unfinished last line with a newline, so "new" starts on a line of its
// own after a torn write.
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
        // Binary and truncate, so the file holds exactly the case's bytes before the append.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.before;
        ASSERT_EQ(appendLine(path, "new"), std::nullopt);
        EXPECT_EQ(contentsOf(path), c.after) << c.before;
    }
}

// A file exactly at the limit is read: 10 bytes with a limit of 10 pass, and a limit of 9 refuses.
// Only a missing file sets missing. All three entry points must report the same FileError for the
// same path and limit.
TEST_F(FilesTest, AStoredFileIsReadWholeOrNamesWhyNot) {
    std::ofstream(file("ten")) << std::string(10, 'a');
    std::ofstream(file("empty"));
    struct Case {
        fs::path path;
        std::size_t limit;
        std::optional<std::string> contents;
        std::string reason;
        bool missing = false;
    };
    const std::vector<Case> cases = {
        {file("ten"), 10, std::string(10, 'a'), ""},
        {file("empty"), 10, std::string(), ""},
        {file("ten"), 9, std::nullopt, "it is larger than 9 bytes"},
        {file("missing"), 10, std::nullopt, "no such file", true},
        {file("ten") / "inside", 10, std::nullopt, "a part of its name is not a folder"},
        {"/dev/null", 10, std::nullopt, "it is a device, not a regular file"},
    };
    for (const auto& c : cases) {
        const auto read = readStoredFile(c.path, c.limit);
        const auto checked = checkStoredFile(c.path, c.limit);
        const OpenedStoredFile opened(c.path, c.limit);
        if (c.contents) {
            ASSERT_TRUE(read) << c.path << ": " << read.error->description();
            EXPECT_EQ(read.bytes, *c.contents);
            EXPECT_EQ(checked, std::nullopt);
            EXPECT_TRUE(opened);
            EXPECT_EQ(opened.size(), c.contents->size());
            // A successful case has no error fields to check.
            continue;
        }
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error, (FileError{c.path, c.reason}));
        EXPECT_EQ(read.missing, c.missing) << c.path;
        EXPECT_EQ(checked, read.error);
        EXPECT_EQ(opened.error(), read.error);
        EXPECT_EQ(opened.missing(), c.missing) << c.path;
    }
}

// A file may hold more than its size says (those under /proc say 0): it is read to its end, or
// refused once it passes the limit, also when there is no limit at all.
TEST_F(FilesTest, AFileLargerThanItsStatedSizeIsReadToItsEnd) {
    const fs::path status = "/proc/self/status";
    ASSERT_EQ(fs::file_size(status), 0u);
    for (const std::size_t limit : {std::numeric_limits<std::size_t>::max(), std::size_t{1} << 20}) {
        const auto read = readStoredFile(status, limit);
        ASSERT_TRUE(read) << read.error->description();
        EXPECT_TRUE(read.bytes.starts_with("Name:")) << read.bytes;
        EXPECT_NE(read.bytes.find("\nPid:"), std::string::npos) << read.bytes;
    }
    EXPECT_EQ(readStoredFile(status, 100).error, (FileError{status, "it is larger than 100 bytes"}));
}

// An opened file is read in pieces, and what is read is the file that was opened and checked,
// whatever stands under its name by then.
TEST_F(FilesTest, AnOpenedFileIsTheOneReadWhenItsNameIsReplaced) {
    // writeFileAtomically puts a new file under the name. The opened object keeps the old one, so
    // its ten bytes are read and the size stays 10.
    const fs::path path = file("clip");
    ASSERT_EQ(writeFileAtomically(path, std::string_view("0123456789")), std::nullopt);
    OpenedStoredFile opened(path, 100);
    ASSERT_TRUE(opened);
    ASSERT_EQ(writeFileAtomically(path, std::string_view("replaced, and longer than before")), std::nullopt);

    // Reading through the moved-to object shows the open file passes with the move.
    OpenedStoredFile moved = std::move(opened);
    std::array<std::uint8_t, 4> piece{};
    std::string read;
    // Pieces of 4 bytes give 4, 4 and then the 2 left. After that, 0 marks the end, and the object
    // still tests true.
    for (const std::size_t expected : {4u, 4u, 2u, 0u}) {
        const std::size_t n = moved.read(piece);
        EXPECT_EQ(n, expected);
        read.append(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
    }
    EXPECT_EQ(read, "0123456789");
    EXPECT_TRUE(moved) << "the end of the file is no failure";
    EXPECT_EQ(moved.size(), 10u);
}

// What stands in a stored file's place is refused at once: a named pipe is never waited on,
// a device never read, however large the limit.
TEST_F(FilesTest, APipeADeviceAFolderOrAnOversizedFileIsRefusedAtOnce) {
    // Every strange kind except the oversized file is read with a limit of 2^40. Its refusal must
    // therefore come from what the file is, not from its size. The oversized file is read with
    // 1000, so its reason names that limit.
    constexpr std::size_t limit = 1000;
    const fs::path path = file("stored");
    for (const auto& strange : foundation::testing::strangeFiles()) {
        strange.place(path, limit);
        StoredFile read;
        std::optional<FileError> checked;
        EXPECT_TRUE(foundation::testing::finishesWithoutWaiting(
            [&] {
                read = readStoredFile(path,
                                      strange.name == "file over the limit" ? limit : std::size_t{1} << 40);
                checked = checkStoredFile(path, limit);
            },
            path))
            << strange.name << " was waited on";
        EXPECT_EQ(read.error, (FileError{path, strange.reason(limit)})) << strange.name;
        EXPECT_EQ(checked, read.error) << strange.name;
        EXPECT_TRUE(foundation::testing::finishesWithoutWaiting(
            [&] { EXPECT_EQ(OpenedStoredFile(path, limit).error(), read.error) << strange.name; }, path))
            << strange.name << " was waited on";
        // A refused read leaves no partial bytes behind.
        EXPECT_TRUE(read.bytes.empty()) << strange.name;
    }
}

// Names someone else prepared in the folder: whatever stands at a name the programs write by
// name is refused rather than written through, and the file it leads to keeps its bytes.
class PlantedFilesTest : public FilesTest {
protected:
    // One kind of planted name: plant makes something at "at" tied to the outside file.
    // createsOutside marks a dangling link, where writing through it would create the outside
    // file.
    struct Planted {
        std::string name;
        std::function<void(const fs::path& at, const fs::path& outside)> plant;
        bool createsOutside = false; // the link leads to a file not there yet
    };
    static std::vector<Planted> planted() {
        return {
            {"link to a file",
             [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
            {"link to no file yet",
             [](const fs::path& at, const fs::path& outside) {
                 fs::remove(outside);
                 fs::create_symlink(outside, at);
             },
             true},
            {"hard link",
             [](const fs::path& at, const fs::path& outside) { fs::create_hard_link(outside, at); }},
        };
    }
    // The outside file is made readable by group and others, so any change to owner-only through a
    // link would show in its permissions.
    void SetUp() override {
        fs::create_directories(file("elsewhere"));
        std::ofstream(outside) << "not ours\n";
        fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
    }
    // The outside file as it was before, or (for a link to no file yet) still not there.
    void expectOutsideUntouched(const Planted& planted) const {
        if (planted.createsOutside) {
            EXPECT_FALSE(fs::exists(outside)) << planted.name;
            return;
        }
        EXPECT_EQ(contentsOf(outside), "not ours\n") << planted.name;
        EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read)
            << planted.name;
    }
    // Built from the base class's data directory, which is constructed before this member.
    const fs::path outside = file("elsewhere/outside");
};

// Each kind is planted at both names. The append and the lock must each refuse, name their own
// path, and give the same reason, which differs only for hard links. Both names are removed at the
// end, so the next kind plants fresh.
TEST_F(PlantedFilesTest, AppendsAndLocksNeverGoThroughALink) {
    for (const auto& planted : planted()) {
        SCOPED_TRACE(planted.name);
        const fs::path outbox = file("outbox.jsonl");
        const fs::path lock = file("store.lock");
        // Rewritten for each kind, because the dangling-link kind deletes it and the hard-link
        // kind after it needs it present.
        std::ofstream(outside) << "not ours\n";
        planted.plant(outbox, outside);
        planted.plant(lock, outside);

        const auto appended = appendLine(outbox, "{\"api_key\": \"secret\"}");
        ASSERT_TRUE(appended);
        EXPECT_EQ(appended->path, outbox);
        const FileLock locked(lock);
        ASSERT_TRUE(locked.error());
        EXPECT_EQ(locked.error()->path, lock);
        EXPECT_EQ(locked.error()->reason,
                  planted.name == "hard link" ? "it has other names (hard links)" : "it is a symbolic link");
        EXPECT_EQ(appended->reason, locked.error()->reason);
        expectOutsideUntouched(planted);
        fs::remove(outbox);
        fs::remove(lock);
    }
}

// Plain files that were already there and readable by others are made owner-only. The append keeps
// the old line and adds the new one after it.
TEST_F(PlantedFilesTest, AnExistingFileIsMadeOwnerOnly) {
    const fs::path outbox = file("outbox.jsonl");
    const fs::path lock = file("store.lock");
    for (const auto& path : {outbox, lock}) {
        std::ofstream(path) << "{}\n";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }
    ASSERT_EQ(appendLine(outbox, "{\"api_key\": \"secret\"}"), std::nullopt);
    const FileLock locked(lock);
    ASSERT_EQ(locked.error(), std::nullopt);
    EXPECT_EQ(contentsOf(outbox), "{}\n{\"api_key\": \"secret\"}\n");
    for (const auto& path : {outbox, lock})
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << path;
}

// The exit status of PROGRAM ARGUMENTS run with links planted at the names of the first count
// temporary files it makes for each of files.
int runWithPlantedTemporaries(const fs::path& target, int count, const std::vector<fs::path>& files,
                              const std::vector<std::string>& program) {
    // Each path and argument is wrapped in single quotes, so the shell passes them as single
    // words.
    std::string command = std::string(LINK_PLANTER) + " '" + target.string() + "' " + std::to_string(count);
    for (const auto& path : files)
        command += " '" + path.string() + "'";
    command += " --";
    for (const auto& argument : program)
        command += " '" + argument + "'";
    const int status = std::system(command.c_str());
    // A program that ended by a signal has no exit status, so -1 stands for that case.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process makes its temporary files under names it can tell in advance; links planted there
// are passed over, and the store is written as if they were not there.
TEST_F(PlantedFilesTest, TemporaryFilesAreNewFilesNeverLinksFoundAtTheirNames) {
    // With 5 names taken, the writer passes over them, exits 0 and stores a regular file holding
    // the case's list. With 100 taken, it exits 1 and leaves nothing at the store's name. In both
    // cases the outside file keeps its bytes.
    struct Case {
        int planted;
        int status;
        std::string stored; // the store's list afterwards, or nothing
    };
    const std::vector<Case> cases = {
        {5, 0, "writer-0"},
        // A hundred names taken in a row: no write, and it says so.
        {100, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planted);
        const fs::path data = file("data-" + std::to_string(c.planted));
        fs::create_directories(data);
        const fs::path store = data / "suite.plist";
        std::ofstream(outside) << "not ours\n";
        EXPECT_EQ(
            runWithPlantedTemporaries(outside, c.planted, {store},
                                      {DEFAULTS_WRITER, "merge", data.string(), "suite", "writer", "1"}),
            c.status);
        EXPECT_EQ(contentsOf(outside), "not ours\n");
        if (c.stored.empty()) {
            // symlink_status is used, so a link left at the store's name would also count as
            // existing.
            EXPECT_FALSE(fs::exists(fs::symlink_status(store)));
            continue;
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store)));
        const auto bytes = contentsOf(store);
        // The stored bytes must decode as a property list whose "list" holds just the expected
        // entry.
        const auto decoded =
            decodePropertyList(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.value->dictionary()->at("list"), Value(Array{Value(c.stored)}));
    }
}

} // namespace
} // namespace foundation
