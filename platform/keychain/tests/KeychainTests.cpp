#include "keychain/Keychain.h"

#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedDataDirectory.h"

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

} // namespace
} // namespace keychain
