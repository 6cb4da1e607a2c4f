#include "keychain/Keychain.h"

#include "foundation/PropertyList.h"
#include "foundation/Console.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "foundation/testing/StrangeFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace keychain {
namespace {

constexpr const char* service = "com.example.service";
constexpr const char* group = "TEAM.com.example.group";

void writeFile(const std::string& bytes) {
    std::ofstream(Keychain::itemsFilePath(), std::ios::binary) << bytes;
}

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
    for (const auto& strange : foundation::testing::strangeFiles()) {
        strange.place(path, Keychain::maximumFileSize);
        std::optional<std::string> value = "unset";
        std::vector<std::string> warnings;
        {
            foundation::ScopedConsoleCapture capture;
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

TEST(Keychain, AnItemIsWrittenWholeAndOwnerOnlyWithNoTemporaryLeft) {
    foundation::testing::ScopedDataDirectory data;
    ASSERT_TRUE(Keychain(service, group).set("user-1", "userId"));
    const auto path = Keychain::itemsFilePath();
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        files.push_back(entry.path());
    EXPECT_EQ(files, std::vector<std::filesystem::path>{path});

    // A folder in its place cannot be replaced: the write says so.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "inside");
    EXPECT_FALSE(Keychain(service, group).set("user-2", "userId"));
}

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
