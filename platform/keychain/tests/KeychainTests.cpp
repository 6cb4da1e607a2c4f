/*
 * Tests the Keychain against a fresh data directory per test: which items a keychain sees, files
 * that give no items, things other than files where the items file belongs, keeping an unreadable
 * file aside, failed writes and their record, permissions, and the size limit. Warnings are
 * captured from the console and compared word for word.
 */
#include "keychain/Keychain.h"

#include "foundation/Console.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/FullDisk.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "foundation/testing/StrangeFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace keychain {
namespace {

constexpr const char* service = "com.example.service";
constexpr const char* group = "TEAM.com.example.group";

// Writes raw bytes straight to the items file, bypassing Keychain, to plant damaged contents.
void writeFile(const std::string& bytes) {
    std::ofstream(Keychain::itemsFilePath(), std::ios::binary) << bytes;
}

// Service, group, key and synchronizability must all match. At 739 the plain item is added beside
// the synchronizable one rather than replacing it, because isItem compares the synchronizable
// flag.
TEST(Keychain, AnItemIsFoundOnlyUnderItsServiceGroupKeyAndSynchronizability) {
    foundation::testing::ScopedDataDirectory data;
    const auto shared = Keychain(service, group).synchronizable(true);
    ASSERT_TRUE(shared.set("user-42", "userId"));

    EXPECT_EQ(shared.get("userId"), "user-42");
    EXPECT_EQ(Keychain(service, group).get("userId"), std::nullopt);
    EXPECT_EQ(Keychain("other", group).synchronizable(true).get("userId"), std::nullopt);
    EXPECT_EQ(Keychain(service, "other").synchronizable(true).get("userId"), std::nullopt);
    EXPECT_EQ(shared.get("other"), std::nullopt);

    ASSERT_TRUE(shared.set("user-43", "userId"));
    ASSERT_TRUE(Keychain(service, group).set("local", "userId"));
    EXPECT_EQ(shared.get("userId"), "user-43");
    EXPECT_EQ(Keychain(service, group).get("userId"), "local");
}

// The cases are plain text, an empty file, a well-formed item whose value is the number 42 (not
// text, so get returns nothing), and a binary header followed by junk.
TEST(Keychain, EveryFaultyFileReadsAsNoItem) {
    foundation::testing::ScopedDataDirectory data;
    const auto shared = Keychain(service, group).synchronizable(true);
    EXPECT_EQ(shared.get("userId"), std::nullopt); // no file

    const foundation::Value wrongValueType(foundation::Array{foundation::Value(foundation::Dictionary{
        {"service", foundation::Value(service)},
        {"accessGroup", foundation::Value(group)},
        {"account", foundation::Value("userId")},
        {"synchronizable", foundation::Value(true)},
        {"value", foundation::Value(42)},
    })});
    const auto encoded = foundation::encodePropertyList(wrongValueType);
    const std::vector<std::string> files{
        "not a property list",
        "",
        std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size()),
        std::string("bplist00") + std::string(40, '\xff'),
    };
    for (const auto& bytes : files) {
        writeFile(bytes);
        EXPECT_EQ(shared.get("userId"), std::nullopt);
    }
    // A broken file is replaced by a good one on the next write.
    ASSERT_TRUE(shared.set("user-1", "userId"));
    EXPECT_EQ(shared.get("userId"), "user-1");
}

// What stands where keychain.plist belongs is no item, at once and with one warning: a pipe
// once made the start-up wait for ever, a link to /dev/zero ran out of memory and a folder
// ended the program.
TEST(Keychain, AFileThatIsNotAKeychainIsNoItemAtOnce) {
    foundation::testing::ScopedDataDirectory data;
    const auto shared = Keychain(service, group).synchronizable(true);
    const auto path = Keychain::itemsFilePath();
    // Each strange thing is placed and read twice, yet exactly one warning is expected, because
    // warnUnreadable remembers every line it has printed.
    for (const auto& strange : foundation::testing::strangeFiles()) {
        strange.place(path, Keychain::maximumFileSize);
        std::optional<std::string> value = "unset";
        std::vector<std::string> warnings;
        {
            foundation::ScopedConsoleCapture capture;
            // Checks that the two reads finish without waiting, so a pipe at the path cannot hang
            // the test.
            EXPECT_TRUE(foundation::testing::finishesWithoutWaiting(
                [&] {
                    value = shared.get("userId");
                    value = shared.get("userId");
                },
                path))
                << strange.name << " was waited on";
            warnings = capture.lines();
        }
        EXPECT_EQ(value, std::nullopt) << strange.name;
        EXPECT_EQ(warnings, std::vector<std::string>{"warning: keychain file " + path.string() + ": " +
                                                     strange.reason(Keychain::maximumFileSize) +
                                                     "; no item is read from it"});
    }
}

// The copies of the items file kept aside in folder.
std::vector<std::filesystem::path> keptAside(const std::filesystem::path& folder) {
    // The prefix matches the "keychain.plist.unreadable-TIME" name that set gives a kept copy.
    return foundation::testing::filesStartingWith(folder,
                                                  std::string(Keychain::itemsFileName) + ".unreadable-");
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file that gives no items may still hold another account's item: it is kept beside the new
// file, as it was, with a warning, before the phone's item is written.
TEST(Keychain, AFileThatGivesNoItemsIsKeptAsideBeforeAnItemIsWritten) {
    // The item belongs to another group and account, so once the file stops decoding, only the
    // kept copy still holds it.
    const foundation::Array items{
        foundation::Value(foundation::Dictionary{{"service", foundation::Value(service)},
                                                 {"accessGroup", foundation::Value("TEAM.other")},
                                                 {"account", foundation::Value("other")},
                                                 {"value", foundation::Value("kept")}}),
    };
    const auto asText = [](const foundation::Data& bytes) { return std::string(bytes.begin(), bytes.end()); };
    std::string cut = asText(foundation::encodePropertyList(foundation::Value(items)));
    // Dropping the last byte of the binary encoding leaves a list that no longer decodes.
    cut.pop_back();
    std::string nested =
        asText(foundation::encodePropertyList(foundation::Value(items), foundation::PropertyListFormat::xml));
    std::string deep;
    for (int i = 0; i < 600; ++i)
        deep += "<array>";
    for (int i = 0; i < 600; ++i)
        deep += "</array>";
    // 600 nested empty arrays are inserted before the outermost closing tag of the XML encoding,
    // which makes the file too deep to decode.
    nested.insert(nested.rfind("</array>"), deep);
    // A list of 3,000 references to one data of 2,000 bytes: 6 MB made from 5 KB, past what
    // decoding may make for a file of the keychain's size.
    const auto bigEndian = [](std::uint64_t value, int width) {
        std::string out;
        for (int i = width - 1; i >= 0; --i)
            out.push_back(static_cast<char>(value >> (8 * i)));
        return out;
    };
    std::string shared = "bplist00\xaf\x11" + bigEndian(3000, 2) + std::string(3000, '\x01');
    // dataOffset and table record where each part begins as the string grows, so the closing
    // fields can refer to them.
    const std::size_t dataOffset = shared.size();
    shared += "\x4f\x11" + bigEndian(2000, 2) + std::string(2000, 'x');
    const std::size_t table = shared.size();
    shared += bigEndian(8, 2) + bigEndian(dataOffset, 2) + std::string(6, '\0') + "\x02\x01" +
              bigEndian(2, 8) + bigEndian(0, 8) + bigEndian(table, 8);
    // A dictionary at the top decodes but is no list, so it gives no items just as bytes that fail
    // to decode do.
    const std::pair<const char*, std::string> undecodable[] = {
        {"the last byte cut", cut},
        {"a dictionary at the top", asText(foundation::encodePropertyList(foundation::Value(
                                        foundation::Dictionary{{"items", foundation::Value(items)}})))},
        {"nesting too deep", nested},
        {"a part shared too many times", shared},
    };
    std::vector<foundation::testing::StrangeFile> cases;
    for (const auto& [name, bytes] : undecodable)
        cases.push_back({name,
                         [bytes = bytes](const std::filesystem::path& path, std::size_t) {
                             std::ofstream(path, std::ios::binary) << bytes;
                         },
                         {}});
    // The folder is left out here: set never moves a folder, which the next test covers.
    for (const auto& strange : foundation::testing::strangeFiles())
        if (strange.name != "folder")
            cases.push_back(strange);

    for (const auto& c : cases) {
        // Each case gets its own directory, so exactly one kept copy is expected.
        foundation::testing::ScopedDataDirectory data;
        const auto path = Keychain::itemsFilePath();
        c.place(path, Keychain::maximumFileSize);
        // The type is taken before the write so the kept copy can be checked against it. Bytes are
        // read only from regular files, because reading a pipe could block.
        const auto type = std::filesystem::symlink_status(path).type();
        const auto bytes = type == std::filesystem::file_type::regular ? readFile(path) : std::string();
        const auto shared = Keychain(service, group).synchronizable(true);
        std::vector<std::string> warnings;
        {
            foundation::ScopedConsoleCapture capture;
            EXPECT_TRUE(foundation::testing::finishesWithoutWaiting(
                [&] { EXPECT_TRUE(shared.set("user-2", "userId")) << c.name; }, path));
            warnings = capture.lines();
        }
        EXPECT_EQ(shared.get("userId"), "user-2") << c.name;
        const auto aside = keptAside(data.path());
        ASSERT_EQ(aside.size(), 1u) << c.name;
        ASSERT_FALSE(warnings.empty()) << c.name;
        // The last warning is checked because readItems may already have warned about the strange
        // file before the copy was kept.
        EXPECT_EQ(warnings.back(),
                  "warning: unreadable keychain file " + path.string() + " kept as " + aside[0].string())
            << c.name;
        // Only regular files can be compared byte for byte; for other kinds, the kept entry must
        // still be of the same type.
        EXPECT_EQ(std::filesystem::symlink_status(aside[0]).type(), type) << c.name;
        if (type == std::filesystem::file_type::regular) {
            EXPECT_EQ(readFile(aside[0]), bytes) << c.name;
        }
    }
}

// The phone's item cannot be written: the result says why, and the failure is one of the data
// folder's, which a program reports at its end.
TEST(Keychain, AFailedWriteSaysWhyAndIsNotedWithTheDataFoldersFailures) {
    foundation::testing::ScopedDataDirectory data;
    // The record of write failures is process-wide, so it is cleared before and after the test to
    // keep other tests out of it.
    foundation::UserDefaults::forgetWriteFailures();
    const auto path = Keychain::itemsFilePath();
    // A folder with contents gives no items. keepUnreadableFileAside leaves folders where they
    // are, so the write itself fails, and no copy is made.
    std::filesystem::create_directories(path / "inside");
    const auto written = Keychain(service, group).set("user-2", "userId");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error->path, path);
    EXPECT_EQ(foundation::UserDefaults::writeFailures(), std::vector<foundation::FileError>{*written.error});
    EXPECT_TRUE(std::filesystem::exists(path / "inside")) << "a folder is not moved";
    EXPECT_EQ(keptAside(data.path()), std::vector<std::filesystem::path>{});
    foundation::UserDefaults::forgetWriteFailures();
}

// A file that gives no items and cannot be kept aside (here its copy's longer name does not
// fit where it is) is not written over: the write fails, says why, and the file keeps its bytes.
TEST(Keychain, AFileThatGivesNoItemsAndCannotBeKeptAsideIsNotWrittenOver) {
    foundation::testing::ScopedDataDirectory data;
    foundation::UserDefaults::forgetWriteFailures();
    // Room for "keychain.plist.tmp-PID-N", not for "keychain.plist.unreadable-TIME".
    foundation::UserDefaults::setDataDirectory(foundation::testing::folderWithRoomFor(data.path(), 32));
    const auto path = Keychain::itemsFilePath();
    // A binary header followed by text, so the bytes do not decode and the file must be kept aside
    // before any write.
    const std::string damaged = "bplist00 another account's item, cut";
    writeFile(damaged);
    const auto written = Keychain(service, group).set("user-2", "userId");
    ASSERT_FALSE(written);
    // The error names the items file and carries the reason for which keeping it aside failed.
    EXPECT_EQ(*written.error,
              (foundation::FileError{path, "could not keep the unreadable file aside: File name too long"}));
    EXPECT_EQ(foundation::UserDefaults::writeFailures(), std::vector<foundation::FileError>{*written.error});
    EXPECT_EQ(readFile(path), damaged);
    // The damaged file is still in place, so no item is read from it.
    EXPECT_EQ(Keychain(service, group).get("userId"), std::nullopt);
    foundation::UserDefaults::forgetWriteFailures();
}

TEST(Keychain, AnItemIsWrittenWholeAndOwnerOnlyWithNoTemporaryLeft) {
    foundation::testing::ScopedDataDirectory data;
    ASSERT_TRUE(Keychain(service, group).set("user-1", "userId"));
    const auto path = Keychain::itemsFilePath();
    // Only the owner may read and write the file.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        files.push_back(entry.path());
    // Only the items file remains in the directory, so no temporary file is left behind.
    EXPECT_EQ(files, std::vector<std::filesystem::path>{path});

    // A folder in its place cannot be replaced: the write says so.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "inside");
    EXPECT_FALSE(Keychain(service, group).set("user-2", "userId"));
}

// A value of maximumFileSize bytes makes the encoded list larger than the limit passed to
// writeStoredFile, so set fails. userId still reads back afterwards, so the file was not replaced.
TEST(Keychain, AnItemTooLargeToReadBackIsRefusedAndTheOthersStay) {
    foundation::testing::ScopedDataDirectory data;
    const Keychain keychain(service, group);
    ASSERT_TRUE(keychain.set("user-1", "userId"));
    EXPECT_FALSE(keychain.set(std::string(Keychain::maximumFileSize, 'x'), "note"));
    EXPECT_EQ(keychain.get("userId"), "user-1");
    EXPECT_EQ(keychain.get("note"), std::nullopt);
}

} // namespace
} // namespace keychain
