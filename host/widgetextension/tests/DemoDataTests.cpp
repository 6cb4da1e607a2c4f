/*
 * Checks that demo files are parsed, refused with a reason, and stored in the app-group user
 * defaults suite that the widgets read. The DemoDataTest fixture gives each test its own data
 * directory with a "demo" folder for JSON and photos. It parses JSON against that folder and
 * drains the dispatch queue at teardown. Tests parse or read a demo, write it, and read it back
 * through the widget loaders or the suite. Others run the widget program as a separate process and
 * compare its exit status, streams and suite file byte for byte. WholeDemoTest races writers
 * against a reader to check that each look sees one whole demo.
 */
#include "DemoData.h"
#include "ProgramRun.h"

#include "dispatch/Dispatch.h"
#include "foundation/Files.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "widget/common/AppGroup.h"
#include "widget/testing/TestPhotos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace widgetextension {
namespace {

class DemoDataTest : public ::testing::Test {
protected:
    // Draining here lets queued work finish inside the test that queued it, while dataDirectory_
    // still exists; members are destroyed only after TearDown returns.
    void TearDown() override { dispatch::drain(); }

    // Parent folders are created first so nested names such as "photos/anna.jpg" can be written. A
    // name like "../outside.jpg" lands beside the demo folder, which the tests use as a place
    // outside it.
    void writeFile(const std::filesystem::path& relative, const foundation::Data& bytes) {
        std::filesystem::create_directories((folder() / relative).parent_path());
        std::ofstream(folder() / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The folder that image names in the JSON are resolved against.
    std::filesystem::path folder() const { return dataDirectory_.path() / "demo"; }

    // Parses JSON as though it were read from a file in folder(), so relative photo names resolve
    // there.
    DemoDataResult parse(const std::string& json) { return parseDemoData(json, folder()); }

    foundation::testing::ScopedDataDirectory dataDirectory_;
};

TEST_F(DemoDataTest, aDemoFileIsStoredAsThePhoneAppStoresIt) {
    writeFile("photos/anna.jpg", widget::testing::makeJpeg(30, 20));
    const auto result = parse(R"({
        "familyMemberModels": [{"id": "a1", "name": "Anna"}, {"id": "b2", "name": "Ben"}],
        "pulseOxygenWidgetModels": {
            "a1": {"value": {"name": "Anna", "oxygen": "97", "heartRate": "72",
                             "oxygenTime": "2026-12-16T08:30:00Z", "image": "photos/anna.jpg"}},
            "b2": {}
        },
        "isOnboardingPresented": true,
        "idSelectedFamilyMember": "b2"
    })");
    // On failure the streamed message shows the parser's own reason for refusing.
    ASSERT_TRUE(std::holds_alternative<DemoData>(result)) << std::get<DemoDataError>(result).message;
    const auto& demo = std::get<DemoData>(result);
    writeDemoData(demo);
    // Drains so any storing that writeDemoData queued is finished before the loaders read back.
    dispatch::drain();

    EXPECT_EQ(widget::loadFamilyMemberModels(), demo.familyMembers);
    const auto models = widget::loadWidgetModels();
    EXPECT_EQ(models, demo.widgetModels);
    ASSERT_TRUE(models.at("a1").value);
    // The oxygenTime text in the JSON must decode to this count of seconds since 1970, read as UTC
    // as its trailing Z says.
    EXPECT_EQ(models.at("a1").value->oxygenTime, foundation::Date::fromTimeIntervalSince1970(1'797'409'800));
    // heartRateTime is absent from the JSON, so it stays empty rather than taking a default.
    EXPECT_FALSE(models.at("a1").value->heartRateTime);
    // What is stored is the photo's bytes, read from the file the relative name points to, not the
    // name itself.
    EXPECT_EQ(models.at("a1").value->image, widget::testing::makeJpeg(30, 20));
    // "b2": {} has no "value" key, so its model holds no value.
    EXPECT_FALSE(models.at("b2").value);
    EXPECT_TRUE(widget::isOnboardingPresented());
    EXPECT_EQ(widget::idSelectedFamilyMember(), "b2");

    // A later demo that leaves keys out removes them: the lists as well as the selected member.
    writeDemoData(DemoData{});
    // Writing an empty DemoData removes the selected member, which then reads back as empty text.
    EXPECT_EQ(widget::idSelectedFamilyMember(), "");
    EXPECT_TRUE(widget::loadFamilyMemberModels().empty());
    const auto suite = foundation::UserDefaults::suite(widget::appGroupSuiteName);
    for (const char* key : {widget::familyMemberModelsKey, widget::pulseOxygenWidgetModelsKey,
                            widget::idSelectedFamilyMemberKey})
        EXPECT_FALSE(suite->object(key)) << key;
    // Unlike the removed keys, isOnboardingPresented is kept and stored as false when a demo
    // leaves it out.
    EXPECT_EQ(suite->object(widget::isOnboardingPresentedKey), foundation::Value(false));

    // An empty list given in the file is stored as an empty list.
    const auto empty = parse(R"({"familyMemberModels": [], "pulseOxygenWidgetModels": {}})");
    ASSERT_TRUE(std::holds_alternative<DemoData>(empty));
    writeDemoData(std::get<DemoData>(empty));
    // An empty list in the file is present as data, not removed like an absent key.
    EXPECT_TRUE(suite->data(widget::familyMemberModelsKey));
    EXPECT_TRUE(suite->data(widget::pulseOxygenWidgetModelsKey));
}

TEST_F(DemoDataTest, theBuiltInDemoIsValid) {
    writeDemoData(builtInDemoData());
    // The built-in demo has three members and two widget models. Both counts must come back after
    // a write.
    EXPECT_EQ(widget::loadFamilyMemberModels().size(), 3u);
    EXPECT_EQ(widget::loadWidgetModels().size(), 2u);
}

TEST_F(DemoDataTest, malformedFilesAreRefusedWithAReason) {
    // A real file just outside the folder makes the "../outside.jpg" case fail on the path rule,
    // not on a missing file.
    writeFile("../outside.jpg", widget::testing::makeJpeg(8, 8));
    std::filesystem::create_directories(folder());
    // A named pipe with a .jpg name checks that photos must be regular files. Opening a pipe for
    // reading waits for a writer.
    ASSERT_EQ(::mkfifo((folder() / "pipe.jpg").c_str(), 0600), 0);
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "one JSON object"},
        {R"({"familyMemberModels": {}})", "must be a list"},
        {R"({"familyMemberModels": [{"id": "a1"}]})", "familyMemberModels[0]: \"name\" must be a text"},
        {R"({"familyMemberModels": [{"id": 1, "name": "A"}]})", "\"id\" must be a text"},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9"}}}})",
         "\"heartRate\" must be a text"},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9", "heartRate": "1",
             "oxygenTime": "yesterday"}}}})",
         "must be a date text"},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9", "heartRate": "1",
             "oxygenTime": "2026-02-31T10:00:00Z"}}}})",
         "must be a date text"},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9", "heartRate": "1",
             "image": "../outside.jpg"}}}})",
         "must not leave"},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9", "heartRate": "1",
             "image": "/etc/hostname"}}}})",
         "must be a relative file name"},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9", "heartRate": "1",
             "image": "missing.jpg"}}}})",
         "cannot read the photo"},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9", "heartRate": "1",
             "image": "pipe.jpg"}}}})",
         "cannot read the photo pipe.jpg: it is a named pipe, not a regular file"},
        {R"({"bogus": 1})", "the demo file: unknown key \"bogus\""},
        {R"({"familyMemberModels": [{"id": "a", "name": "A", "age": 3}]})",
         "familyMemberModels[0]: unknown key \"age\""},
        {R"({"pulseOxygenWidgetModels": {"a1": {"valu": {}}}})",
         "pulseOxygenWidgetModels[\"a1\"]: unknown key \"valu\""},
        {R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A", "oxygen": "9", "heartRate": "1",
             "oxygentime": "2026-12-16T08:30:00Z"}}}})",
         "pulseOxygenWidgetModels[\"a1\"].value: unknown key \"oxygentime\""},
        {R"({"isOnboardingPresented": "yes"})", "true or false"},
        {R"({"idSelectedFamilyMember": 3})", "must be a text"},
    };
    // Each case must be refused. Its reason only has to appear somewhere in the message, so the
    // path context before it, such as "familyMemberModels[0]: ", is also matched where a case
    // includes it.
    for (const auto& c : cases) {
        const auto result = parse(c.json);
        ASSERT_TRUE(std::holds_alternative<DemoDataError>(result)) << c.json;
        EXPECT_NE(std::get<DemoDataError>(result).message.find(c.reason), std::string::npos)
            << std::get<DemoDataError>(result).message;
    }
    // A missing demo file is an error, not an empty demo.
    EXPECT_TRUE(std::holds_alternative<DemoDataError>(readDemoData(folder() / "no-such-file.json")));
}

// Photos must stay inside the demo file's folder, and a symbolic link is followed to see where a
// name leads before the photo is read.
TEST_F(DemoDataTest, photosReachedThroughSymbolicLinksMustStayInsideTheFolder) {
    writeFile("../outside.jpg", widget::testing::makeJpeg(8, 8));
    writeFile("photos/anna.jpg", widget::testing::makeJpeg(8, 8));
    std::filesystem::create_directories(folder() / "links");
    // The relative target resolves from links/, so two levels up reaches outside.jpg beside the
    // demo folder.
    std::filesystem::create_symlink("../../outside.jpg", folder() / "links/outside.jpg");
    // A link to the data directory itself, so "links/up/outside.jpg" leaves the folder through a
    // directory link in the middle of the path.
    std::filesystem::create_symlink(folder().parent_path(), folder() / "links/up");
    // These two links, to a file and to a directory, resolve inside the folder and must be
    // accepted.
    std::filesystem::create_symlink("../photos/anna.jpg", folder() / "links/anna.jpg");
    std::filesystem::create_directory_symlink(folder() / "photos", folder() / "links/photos");
    const struct {
        const char* image;
        const char* reasonOrNothing; // nothing: the photo is read
    } cases[] = {
        {"links/outside.jpg", "must not leave the demo file's folder"},
        {"links/up/outside.jpg", "must not leave the demo file's folder"},
        {"links/anna.jpg", nullptr},
        {"links/photos/anna.jpg", nullptr},
    };
    for (const auto& c : cases) {
        const auto result = parse(std::string(R"({"pulseOxygenWidgetModels": {"a1": {"value": {"name": "A",
            "oxygen": "9", "heartRate": "1", "image": ")") +
                                  c.image + "\"}}}}");
        // A null reason means the photo must be read and stored on the model.
        if (!c.reasonOrNothing) {
            ASSERT_TRUE(std::holds_alternative<DemoData>(result)) << c.image;
            EXPECT_TRUE(std::get<DemoData>(result).widgetModels->at("a1").value->image) << c.image;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<DemoDataError>(result)) << c.image;
        EXPECT_NE(std::get<DemoDataError>(result).message.find(c.reasonOrNothing), std::string::npos)
            << std::get<DemoDataError>(result).message;
    }
}

TEST_F(DemoDataTest, aDemoFileThatCannotBeReadSaysWhy) {
    // Writing no bytes leaves a file that exists but is empty.
    writeFile("empty.json", {});
    std::filesystem::create_directories(folder() / "a-folder");
    ASSERT_EQ(::mkfifo((folder() / "pipe.json").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.json", "no such file"},
        {"a-folder", "it is a folder"},
        {"empty.json", "it is empty"},
        {"pipe.json", "it is a named pipe, not a regular file"},
    };
    for (const auto& c : cases) {
        const auto result = readDemoData(folder() / c.name);
        ASSERT_TRUE(std::holds_alternative<DemoDataError>(result)) << c.name;
        // The whole message is compared: "cannot read", the full path, then the reason.
        EXPECT_EQ(std::get<DemoDataError>(result).message,
                  "cannot read " + (folder() / c.name).string() + ": " + c.reason);
    }
}

// The widgets read a copy of a photo for every member that names it. A demo whose photos
// together, so counted, pass what the suite is read with is refused before any of it is stored,
// the program saying where, and the suite keeps what it held.
TEST_F(DemoDataTest, aDemoWhosePhotosPassTheSuitesLimitIsRefused) {
    // The program runs as a separate process, so the test compares what actually reached the suite
    // file on disk.
    const auto scratch = dataDirectory_.path();
    const std::string data = (scratch / "data").string();
    // write-demo without a file stores the built-in demo. This gives the suite file content to
    // compare against later.
    ASSERT_EQ(testing::runProgram({"--data-dir", data, "write-demo"}, scratch).status, 0);
    const auto suiteFile = scratch / "data" / (std::string(widget::appGroupSuiteName) + ".plist");
    const auto readSuite = [&] {
        std::ifstream in(suiteFile, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto before = readSuite();
    ASSERT_FALSE(before.empty());

    // 3 MiB, named by 22 members: the 22nd passes the 64 MiB.
    foundation::Data photo = widget::testing::makeJpeg(8, 8);
    // Pads the JPEG to exactly 3 MiB. Twenty-one copies make 63 MiB, within the 64 MiB limit; the
    // 22nd makes 66 MiB, so the error must name m22.
    photo.resize(3 * foundation::fileLimits::mebibyte, 0x55);
    writeFile("photos/big.jpg", photo);
    std::string members, models;
    for (int i = 1; i <= 22; ++i) {
        // Ids run from m01 to m22, so the member that crosses the limit is m22, as the expected
        // message says.
        const std::string id = (i < 10 ? "m0" : "m") + std::to_string(i);
        members += std::string(i > 1 ? ", " : "") + R"({"id": ")" + id + R"(", "name": "M"})";
        models += std::string(i > 1 ? ", " : "") + R"(")" + id +
                  R"(": {"value": {"name": "M", "oxygen": "97", "heartRate": "72", "image": "photos/big.jpg"}})";
    }
    const auto demo = folder() / "many.json";
    std::ofstream(demo) << R"({"familyMemberModels": [)" << members << R"(], "pulseOxygenWidgetModels": {)"
                        << models << "}}";

    const auto run = testing::runProgram({"--data-dir", data, "write-demo", demo.string()}, scratch);
    // A refused demo exits with 2, unlike the failed store in the lock test, which exits with 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "KavelinWidgetExtension: pulseOxygenWidgetModels[\"m22\"].value: with the photo "
                          "photos/big.jpg the demo's photos come to more than 67108864 bytes, more than the "
                          "app-group suite holds\n");
    // The suite file is unchanged byte for byte, so nothing of the refused demo was stored, not
    // even its first 21 photos.
    EXPECT_TRUE(readSuite() == before) << "the suite changed";
}

// Reads a whole file as bytes. A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// write-demo that cannot take the suite's lock (a folder stands at the lock file's name) says
// so and stores nothing: the suite keeps the demo stored before, byte for byte.
TEST_F(DemoDataTest, writeDemoThatCannotTakeTheLockStoresNothing) {
    const auto data = dataDirectory_.path() / "data";
    const auto stored = testing::runProgram({"--data-dir", data.string(), "write-demo",
                                           KAVELIN_SOURCE_DIR "/host/widgetextension/tests/one-member.json"},
                                          dataDirectory_.path());
    ASSERT_EQ(stored.status, 0) << stored.errors;
    const auto suite = data / "group.kavelin.widget.plist";
    const std::string before = readFile(suite);
    auto lock = suite;
    lock += ".lock";
    // Removes any lock file left by the first run, then puts a folder at that name so the lock
    // cannot be taken.
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);

    const auto run = testing::runProgram({"--data-dir", data.string(), "write-demo"}, dataDirectory_.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    // Only the start is fixed: context, suite path and lock path. Whatever follows the last ": "
    // is not compared.
    EXPECT_TRUE(run.errors.starts_with("KavelinWidgetExtension: could not store the demo: " + suite.string() +
                                       ": cannot take its lock " + lock.string() + ": "))
        << run.errors;
    // The failure is reported on exactly one line.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(readFile(suite), before);
}

// A member list that does not decode (a member without a name) reads as no members with a
// warning, and write-demo keeps it aside, with a warning, before it replaces it.
TEST_F(DemoDataTest, aMemberListThatDoesNotDecodeIsWarnedAboutAndKeptAsideByWriteDemo) {
    const auto data = dataDirectory_.path() / "data";
    // Points user defaults at the same data directory that the program is given, so the value set
    // here is what the program reads.
    foundation::UserDefaults::setDataDirectory(data);
    // An encoded property list of two members, the second without a name, stored as data so that
    // the member list fails to decode.
    const foundation::Value damaged(foundation::encodePropertyList(foundation::Value(
        foundation::Array{foundation::Value(foundation::Dictionary{{"id", foundation::Value("anna-1")},
                                                                   {"name", foundation::Value("Anna")}}),
                          foundation::Value(foundation::Dictionary{{"id", foundation::Value("ben-2")}})})));
    const auto suite = foundation::UserDefaults::suite(widget::appGroupSuiteName);
    ASSERT_TRUE(suite->set(damaged, widget::familyMemberModelsKey));
    const auto file = suite->filePath();
    const std::string where =
        "unreadable value of user defaults file " + file.string() + ", key familyMemberModels";

    // A snapshot request only reads. It must still succeed and print a state, with exactly one
    // warning naming the file and key.
    const auto read =
        testing::runProgram({"--data-dir", data.string(), "request", "OxygenWidget", "systemSmall", "snapshot"},
                          dataDirectory_.path());
    EXPECT_EQ(read.status, 0) << read.errors;
    EXPECT_NE(read.output.find("state: "), std::string::npos) << read.output;
    EXPECT_EQ(read.errors,
              "warning: " + where +
                  "; it reads as nothing stored and will be kept aside before a write replaces it\n");

    const auto written =
        testing::runProgram({"--data-dir", data.string(), "write-demo"}, dataDirectory_.path());
    EXPECT_EQ(written.status, 0) << written.errors;
    // The kept copy is named after the suite file, the key and ".unreadable-". Exactly one must
    // exist.
    const auto aside = foundation::testing::filesStartingWith(data, file.filename().string() +
                                                                        ".familyMemberModels.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(written.errors, "warning: " + where + " kept as " + aside[0].string() + "\n");
    const std::string kept = readFile(aside[0]);
    const auto decoded = foundation::decodePropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size()));
    ASSERT_TRUE(decoded);
    // The kept file is a property list holding the damaged value under its own key, so it can be
    // restored as it was.
    EXPECT_EQ(*decoded.value,
              foundation::Value(foundation::Dictionary{{widget::familyMemberModelsKey, damaged}}));
}

// Two demos that share no member and differ in every key.
constexpr const char* demoA = R"({
    "familyMemberModels": [{"id": "a1", "name": "Anna"}, {"id": "a2", "name": "Aron"}],
    "pulseOxygenWidgetModels": {"a1": {"value": {"name": "Anna", "oxygen": "97", "heartRate": "72"}}},
    "isOnboardingPresented": true,
    "idSelectedFamilyMember": "a2"
})";
// Has a widget model, b2, with no matching member, and no selected member at all.
constexpr const char* demoB = R"({
    "familyMemberModels": [{"id": "b1", "name": "Ben"}],
    "pulseOxygenWidgetModels": {"b1": {}, "b2": {"value": {"name": "Bo", "oxygen": "90", "heartRate": "60"}}},
    "isOnboardingPresented": false
})";

// Writers storing the two demos over and over while a reader looks: each look sees one demo
// whole (or nothing yet), never the members of one with the widget models of the other.
class WholeDemoTest : public DemoDataTest {
protected:
    // Writes each demo and snapshots the suite after each one. stored_ then holds the only two
    // states a look may equal, and demos_ the parsed demos for the writers.
    void SetUp() override {
        for (const auto* json : {demoA, demoB}) {
            auto parsed = parse(json);
            ASSERT_TRUE(std::holds_alternative<DemoData>(parsed));
            ASSERT_TRUE(writeDemoData(std::get<DemoData>(parsed)));
            stored_.push_back(suite()->dictionaryRepresentation());
            demos_.push_back(std::get<DemoData>(std::move(parsed)));
        }
        // The two snapshots must differ, or a mixed look could not be told apart from a whole one.
        ASSERT_NE(stored_[0], stored_[1]);
        // Empties the suite so the first looks see nothing, which mixedLooks counts as not mixed.
        for (const auto& [key, value] : suite()->dictionaryRepresentation())
            suite()->removeObject(key);
    }

    std::shared_ptr<foundation::UserDefaults> suite() const {
        return foundation::UserDefaults::suite(widget::appGroupSuiteName);
    }

    // Looks at the suite until done says the writers finished; the looks that saw a mix.
    int mixedLooks(const std::function<bool()>& done) const {
        const auto reader = suite();
        int mixed = 0;
        int looks = 0;
        // do-while takes at least one look even if the writers are already done. An empty look is
        // never counted as mixed.
        do {
            const auto seen = reader->dictionaryRepresentation();
            if (!seen.empty() && seen != stored_[0] && seen != stored_[1])
                ++mixed;
            ++looks;
        } while (!done());
        const auto last = reader->dictionaryRepresentation();
        // Once the writers stop, the suite must hold one demo whole.
        EXPECT_TRUE(last == stored_[0] || last == stored_[1]);
        // More than one look, so the result does not rest on a single reading.
        EXPECT_GT(looks, 1);
        return mixed;
    }

    std::vector<DemoData> demos_;
    std::vector<foundation::Dictionary> stored_;
};

TEST_F(WholeDemoTest, threadsWritingDifferentDemos) {
    // Counts writers still running. The reader stops when it reaches zero.
    std::atomic<int> running{2};
    std::vector<std::thread> writers;
    for (const auto& demo : demos_)
        writers.emplace_back([&demo, &running] {
            // Each thread stores its own demo 60 times, and every store must report success.
            for (int i = 0; i < 60; ++i)
                EXPECT_TRUE(writeDemoData(demo));
            --running;
        });
    EXPECT_EQ(mixedLooks([&] { return running == 0; }), 0);
    for (auto& writer : writers)
        writer.join();
}

TEST_F(WholeDemoTest, programsWritingDifferentDemos) {
    std::vector<std::string> files;
    for (const auto* json : {demoA, demoB}) {
        files.push_back(
            (dataDirectory_.path() / ("demo-" + std::to_string(files.size()) + ".json")).string());
        std::ofstream(files.back()) << json;
    }
    // Each writer runs the program again and again, its output going nowhere.
    const auto runWriter = [this](const std::string& file) {
        for (int i = 0; i < 15; ++i) {
            const std::string dataDirectory = dataDirectory_.path().string();
            // argv for posix_spawn ends with nullptr. Its first entry is the program path again.
            const char* argv[] = {KAVELIN_WIDGET_PROGRAM, "--data-dir", dataDirectory.c_str(),
                                  "write-demo",           file.c_str(), nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // Sends stdout to /dev/null. stderr is inherited, so any failure shows in the test
            // output.
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            pid_t child = 0;
            const int spawned = posix_spawn(&child, KAVELIN_WIDGET_PROGRAM, &actions, nullptr,
                                            const_cast<char* const*>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            ASSERT_EQ(spawned, 0);
            int status = 0;
            // Waits for each child before starting the next one. Each run must exit normally with
            // status 0.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    };
    std::atomic<int> running{2};
    std::vector<std::thread> writers;
    for (const auto& file : files)
        writers.emplace_back([&, file] {
            runWriter(file);
            --running;
        });
    EXPECT_EQ(mixedLooks([&] { return running == 0; }), 0);
    for (auto& writer : writers)
        writer.join();
}

} // namespace
} // namespace widgetextension
