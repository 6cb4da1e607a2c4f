#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace foundation {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public ::testing::Test {
protected:
    static Data read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return Data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<fs::path> filesInDirectory() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(directory.path()))
            files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    testing::ScopedDataDirectory directory;
};

TEST_F(UserDefaultsTest, StoresEveryTypeAndRemoves) {
    auto& defaults = UserDefaults::standard();
    const Dictionary values = {
        {"text", "a"},        {"number", 2.5},
        {"flag", true},       {"data", Data{1, 2}},
        {"list", Array{"x"}}, {"date", Date::fromTimeIntervalSinceReferenceDate(12.25)}};
    for (const auto& [key, value] : values)
        defaults.set(value, key);
    for (const auto& [key, value] : values)
        EXPECT_EQ(defaults.object(key), value) << key;
    defaults.removeObject("text");
    EXPECT_EQ(defaults.object("text"), std::nullopt);
    EXPECT_EQ(defaults.object("never"), std::nullopt);
}

TEST_F(UserDefaultsTest, TypedReadersConvertLikeThePlatform) {
    struct Case {
        std::optional<Value> stored;
        bool boolean;
        double number;
        std::int64_t integer;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, 0, 0},
        {Value(true), true, 1, 1},
        {Value(false), false, 0, 0},
        {Value(94), true, 94, 94},
        {Value(94.7), true, 94.7, 94},
        {Value(0.0), false, 0, 0},
        {Value("1"), false, 0, 0},
        {Value(Data{1}), false, 0, 0},
        {Value(Array{1}), false, 0, 0},
        {Value(-94.7), true, -94.7, -94},
        {Value(std::numeric_limits<std::uint64_t>::max()), true, 1.8446744073709552e19,
         std::numeric_limits<std::int64_t>::max()},
        {Value(-1e300), true, -1e300, std::numeric_limits<std::int64_t>::min()},
    };
    auto& defaults = UserDefaults::standard();
    for (const auto& c : cases) {
        if (c.stored) {
            defaults.set(*c.stored, "key");
        } else {
            defaults.removeObject("key");
        }
        EXPECT_EQ(defaults.boolValue("key"), c.boolean);
        EXPECT_EQ(defaults.doubleValue("key"), c.number);
        EXPECT_EQ(defaults.integer("key"), c.integer);
    }
    defaults.set(Value(5), "key");
    EXPECT_EQ(defaults.string("key"), std::nullopt);
    EXPECT_EQ(defaults.array("key"), std::nullopt);
    EXPECT_EQ(defaults.data("key"), std::nullopt);
}

TEST_F(UserDefaultsTest, PersistsAsABinaryPropertyListThatAFreshStoreReads) {
    UserDefaults::standard().set(Value("kept"), "key");
    const fs::path file = UserDefaults::standard().filePath();
    EXPECT_EQ(file.parent_path(), directory.path());
    const Data bytes = read(file);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");

    // A store in another folder that never saw the write reads only what is on disk.
    testing::ScopedDataDirectory elsewhere;
    fs::copy_file(file, elsewhere.path() / file.filename());
    EXPECT_EQ(UserDefaults::standard().string("key"), "kept");
}

TEST_F(UserDefaultsTest, SeesAChangeMadeByAnotherProcess) {
    auto suite = UserDefaults::suite("group.kavelin.widget");
    ASSERT_NE(suite, nullptr);
    suite->set(Value(1), "key");
    const auto bytes = encodePropertyList(Value(Dictionary{{"key", 2}, {"more", "x"}}));
    write(suite->filePath(), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(suite->integer("key"), 2);
    EXPECT_EQ(suite->string("more"), "x");
}

TEST_F(UserDefaultsTest, SuitesAreSeparateDomainsSharedByTheirObjects) {
    auto first = UserDefaults::suite("group.kavelin.widget");
    auto second = UserDefaults::suite("group.kavelin.widget");
    first->set(Value("shared"), "key");
    EXPECT_EQ(second->string("key"), "shared");
    EXPECT_EQ(UserDefaults::standard().object("key"), std::nullopt);
    EXPECT_EQ(first->filePath(), directory.path() / "group.kavelin.widget.plist");
}

TEST_F(UserDefaultsTest, RefusesSuiteNamesThatLeaveTheDataDirectory) {
    for (const char* name : {"", ".", "..", "../escape", "a/b", "/etc/passwd"}) {
        EXPECT_EQ(UserDefaults::suite(name), nullptr) << name;
    }
}

TEST_F(UserDefaultsTest, StandardDomainFollowsTheBundleIdentifier) {
    const std::string previous = UserDefaults::standardDomainName();
    UserDefaults::setStandardDomainName("com.example.watchkitextension");
    UserDefaults::standard().set(Value(true), "flag");
    EXPECT_EQ(UserDefaults::standard().filePath(), directory.path() / "com.example.watchkitextension.plist");
    UserDefaults::setStandardDomainName(previous);
    EXPECT_FALSE(UserDefaults::standard().boolValue("flag"));
}

TEST_F(UserDefaultsTest, UnreadableFileReadsEmptyAndIsKeptAsideBeforeTheNextWrite) {
    const fs::path file = UserDefaults::standard().filePath();
    const std::string garbage = "this is what the user had, damaged";
    write(file, garbage);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(UserDefaults::standard().object("key"), std::nullopt);
    UserDefaults::standard().set(Value("new"), "key");
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("cannot be read"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("kept as"), std::string::npos) << warnings;

    EXPECT_EQ(UserDefaults::standard().string("key"), "new");
    const auto files = filesInDirectory();
    ASSERT_EQ(files.size(), 2u);
    const fs::path aside = directory.path() / files[1];
    EXPECT_TRUE(files[1].string().starts_with(file.filename().string() + ".unreadable-")) << files[1];
    const Data kept = read(aside);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), garbage);
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothingAndLeaveNoTemporaryFiles) {
    constexpr int threads = 6;
    constexpr int writesEach = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            auto suite = UserDefaults::suite("concurrent");
            for (int i = 0; i < writesEach; ++i) {
                suite->set(Value(i), "writer" + std::to_string(t));
                (void)UserDefaults::suite("concurrent")->dictionaryRepresentation();
            }
        });
    }
    for (auto& worker : workers)
        worker.join();

    const auto contents = decodePropertyList(read(directory.path() / "concurrent.plist"));
    ASSERT_TRUE(contents);
    for (int t = 0; t < threads; ++t) {
        const Value* stored = contents.value->operator[]("writer" + std::to_string(t));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, Value(writesEach - 1));
    }
    EXPECT_EQ(filesInDirectory(), std::vector<fs::path>{"concurrent.plist"});
}

} // namespace
} // namespace foundation
