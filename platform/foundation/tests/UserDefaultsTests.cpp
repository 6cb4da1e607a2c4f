/*
 * Tests UserDefaults, a store of property-list values kept per domain as a binary property list
 * file in a data directory that ScopedDataDirectory provides for each test. The standard domain
 * and named suites map to files there, and reads pick up a change written by another object or by
 * another process. The tests cover typed reads, unreadable files and values that are kept aside
 * before they are overwritten, failed and oversized writes that stay in memory and are recorded
 * once, leftover temporary files, and concurrent writers. These writers are threads, or helper
 * processes started through Writer, some of them killed mid-way.
 */
#include "foundation/Console.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/FullDisk.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "foundation/testing/StrangeFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

extern char** environ;

namespace foundation {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public ::testing::Test {
protected:
    // Returns the whole file as bytes, or empty Data when the size cannot be read, as for a
    // missing file.
    static Data read(const fs::path& path) {
        std::error_code error;
        const auto size = fs::file_size(path, error);
        if (error)
            return {};
        std::ifstream file(path, std::ios::binary);
        Data bytes(size);
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Everything but the lock files, which stay beside their domains.
    std::vector<fs::path> filesInDirectory() const {
        // Sorted by name, so the result can be compared with a fixed list and a kept-aside copy
        // indexed after its domain file.
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(directory.path()))
            if (entry.path().extension() != ".lock")
                files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    // The standard domain's file and the suite files land directly in this folder, as the filePath
    // checks show.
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
    // Each case stores a value, or removes the key, and then reads it as a bool, a double and an
    // integer. Numbers and booleans convert, and any nonzero number is true. Integers drop the
    // fraction toward zero and clamp to the int64 range, so the uint64 maximum reads as INT64_MAX
    // and -1e300 as INT64_MIN. A string, data or an array reads as false and 0.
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
    // Readers for the other kinds return nothing instead of converting the number.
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
    // A binary property list starts with this 8-byte marker.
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
    // The file is replaced behind the suite's back, and the next reads must return the new
    // contents rather than what the suite itself set.
    const auto bytes = encodePropertyList(Value(Dictionary{{"key", 2}, {"more", "x"}}));
    write(suite->filePath(), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(suite->integer("key"), 2);
    EXPECT_EQ(suite->string("more"), "x");
}

TEST_F(UserDefaultsTest, SuitesAreSeparateDomainsSharedByTheirObjects) {
    auto first = UserDefaults::suite("group.kavelin.widget");
    auto second = UserDefaults::suite("group.kavelin.widget");
    // Two objects for one suite name share a domain, kept apart from the standard domain and
    // stored as the name plus .plist.
    first->set(Value("shared"), "key");
    EXPECT_EQ(second->string("key"), "shared");
    EXPECT_EQ(UserDefaults::standard().object("key"), std::nullopt);
    EXPECT_EQ(first->filePath(), directory.path() / "group.kavelin.widget.plist");
}

TEST_F(UserDefaultsTest, RefusesSuiteNamesThatLeaveTheDataDirectory) {
    // Empty names, dot names and names holding a slash are all refused, so a suite's file cannot
    // be placed outside the data directory.
    for (const char* name : {"", ".", "..", "../escape", "a/b", "/etc/passwd"}) {
        EXPECT_EQ(UserDefaults::suite(name), nullptr) << name;
    }
}

TEST_F(UserDefaultsTest, StandardDomainFollowsTheBundleIdentifier) {
    const std::string previous = UserDefaults::standardDomainName();
    // The standard file's name follows the domain name set here. Switching back makes standard()
    // read the earlier domain, where flag was never set.
    UserDefaults::setStandardDomainName("com.example.watchkitextension");
    UserDefaults::standard().set(Value(true), "flag");
    EXPECT_EQ(UserDefaults::standard().filePath(), directory.path() / "com.example.watchkitextension.plist");
    UserDefaults::setStandardDomainName(previous);
    EXPECT_FALSE(UserDefaults::standard().boolValue("flag"));
}

TEST_F(UserDefaultsTest, UnreadableFileReadsEmptyAndIsKeptAsideBeforeTheNextWrite) {
    // Lists nested past the limit behind closing tags in a comment, which the parser passes over.
    const auto repeated = [](std::string_view text) {
        std::string out(text);
        while (out.size() < text.size() * 200000)
            out += out; // by doubling, quick in debug builds too
        return out.substr(0, text.size() * 200000);
    };
    // The comment holds closing tags that must not end any nesting. The 200000 nested arrays that
    // follow exceed the reader's depth limit, as the expected reason shows.
    const std::string deep = "<plist><!--" + repeated("</array>") + "-->" + repeated("<array>") +
                             repeated("</array>") + "</plist>";
    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    };
    const Case cases[] = {
        {"damaged", "this is what the user had, damaged", "data is not a binary or XML property list"},
        {"nested too deeply", deep, "property list nested too deeply"},
    };
    const fs::path file = UserDefaults::standard().filePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder apart from the lock files.
        for (const auto& name : filesInDirectory())
            fs::remove(directory.path() / name);
        write(file, c.contents);

        std::vector<std::string> warnings;
        {
            ScopedConsoleCapture capture;
            // The read returns nothing with one warning. The write then keeps the bad file aside,
            // warns again with "kept as", and stores the new value.
            EXPECT_EQ(UserDefaults::standard().object("key"), std::nullopt);
            UserDefaults::standard().set(Value("new"), "key");
            warnings = capture.lines();
        }
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_TRUE(warnings[0].starts_with("warning: user defaults file " + file.string() +
                                            " cannot be read (" + c.reason + ")"))
            << warnings[0];
        EXPECT_NE(warnings[1].find("kept as"), std::string::npos) << warnings[1];

        EXPECT_EQ(UserDefaults::standard().string("key"), "new");
        const auto files = filesInDirectory();
        // The new domain file and its copy. The copy's name extends the domain file's name with
        // .unreadable- and a suffix, so it sorts second.
        ASSERT_EQ(files.size(), 2u);
        const fs::path aside = directory.path() / files[1];
        EXPECT_TRUE(files[1].string().starts_with(file.filename().string() + ".unreadable-")) << files[1];
        const Data kept = read(aside);
        EXPECT_TRUE(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size()) == c.contents)
            << "kept aside as it was";
    }
}

// A value under a checked key that fails its check is kept aside by the first change that
// replaces or removes it, and by no other change.
TEST_F(UserDefaultsTest, AValueThatFailsItsCheckIsKeptAsideBeforeAChangeReplacesIt) {
    struct Case {
        const char* name;
        Value stored;
        std::function<void(UserDefaults&)> change;
        bool keptAside;
    };
    // Each case gives a stored value of count, a change that is run twice, and whether a copy of
    // the old value is expected. Only the first run can make the copy, since after it count holds
    // a passing value or is gone. A change that leaves count alone or sets it to the same value,
    // an update that returns false, and a value that passes the check keep nothing.
    const Case cases[] = {
        {"replaced", Value("not a number"), [](auto& d) { d.set(Value(1), "count"); }, true},
        {"removed", Value("not a number"), [](auto& d) { d.removeObject("count"); }, true},
        {"replaced in an update", Value(Array{}),
         [](auto& d) {
             d.update([](Dictionary& contents) {
                 contents["count"] = Value(2);
                 return true;
             });
         },
         true},
        {"another key changed", Value("not a number"), [](auto& d) { d.set(Value(1), "other"); }, false},
        {"set again as it is", Value("not a number"), [](auto& d) { d.set(Value("not a number"), "count"); },
         false},
        {"an update that changes nothing", Value("x"),
         [](auto& d) { d.update([](Dictionary&) { return false; }); }, false},
        {"a value that passes", Value(3), [](auto& d) { d.set(Value(1), "count"); }, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto suite = UserDefaults::suite("group.checked" + std::to_string(n++));
        // Only numbers pass the check on count, yet set still stores a failing value and reports
        // success, as asserted next.
        suite->setValueCheck("count", [](const Value& value) { return value.isNumber(); });
        ASSERT_TRUE(suite->set(c.stored, "count"));
        const fs::path file = suite->filePath();
        std::vector<std::string> warnings;
        {
            ScopedConsoleCapture capture;
            c.change(*suite);
            c.change(*suite);
            warnings = capture.lines();
        }
        // Copies of one key are named after the domain file plus .count.unreadable- and a suffix.
        const auto aside = foundation::testing::filesStartingWith(directory.path(), file.filename().string() +
                                                                                        ".count.unreadable-");
        if (!c.keptAside) {
            EXPECT_EQ(aside, std::vector<fs::path>{}) << c.name;
            EXPECT_EQ(warnings, std::vector<std::string>{}) << c.name;
            continue;
        }
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(warnings,
                  std::vector<std::string>{"warning: unreadable value of user defaults file " +
                                           file.string() + ", key count kept as " + aside[0].string()})
            << c.name;
        // The copy is a property list holding only that key with its old value.
        const auto kept = decodePropertyList(read(aside[0]));
        ASSERT_TRUE(kept) << c.name;
        EXPECT_EQ(*kept.value, Value(Dictionary{{"count", c.stored}})) << c.name;
    }
}

// On a full disk the copy of an unreadable value cannot be written: the change that would
// replace the value is not written, nor any later one, and the file keeps the value. The change
// stays in memory as for any failed write; the first write with room keeps the value first.
TEST_F(UserDefaultsTest, NoChangeIsWrittenOverAnUnreadableValueThatCannotBeKeptAside) {
    // Write failures are read and cleared through static calls, so the list is cleared before and
    // after the test.
    UserDefaults::forgetWriteFailures();
    const auto suite = UserDefaults::suite("group.full");
    suite->setValueCheck("list", [](const Value& value) { return value.array() != nullptr; });
    // 20000 bytes, which makes the copy too big for the 4096-byte limit below while the new file
    // without the value fits.
    const Value unreadable(Data(20'000, 7));
    ASSERT_TRUE(suite->set(unreadable, "list"));
    const fs::path file = suite->filePath();
    const Data before = read(file);
    const std::string expected = "could not keep the unreadable value of key list aside: File too large";
    std::vector<std::string> warnings;
    {
        const testing::ScopedFileSizeLimit full(4096); // the new file would fit, the copy does not
        ScopedConsoleCapture capture;
        // Both changes fail with the same path and reason, including the one to "other", which
        // does not touch list.
        for (const auto& [key, value] : {std::pair<std::string, Value>{"list", Value(Array{"new"})},
                                         std::pair<std::string, Value>{"other", Value(1)}}) {
            const WriteResult result = suite->set(value, key);
            ASSERT_TRUE(result.error) << key;
            EXPECT_EQ(result.error->path, file) << key;
            EXPECT_EQ(result.error->reason, expected) << key;
        }
        warnings = capture.lines();
    }
    // These failures come back as results and through writeFailures, not as console lines.
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(read(file), before);
    // One entry for two failed writes.
    EXPECT_EQ(UserDefaults::writeFailures(), (std::vector<FileError>{{file, expected}}));
    EXPECT_EQ(suite->array("list"), Array{"new"}) << "the change stays in memory";

    // With the limit gone, this write first keeps the old value aside and then stores every change
    // made in memory.
    ASSERT_TRUE(suite->set(Value(2), "other"));
    const auto aside =
        testing::filesStartingWith(directory.path(), file.filename().string() + ".list.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(*decodePropertyList(read(aside[0])).value, Value(Dictionary{{"list", unreadable}}));
    EXPECT_EQ(*decodePropertyList(read(file)).value, Value(Dictionary{{"list", Array{"new"}}, {"other", 2}}));
    UserDefaults::forgetWriteFailures();
}

// An unreadable file whose copy cannot be made (here its longer name does not fit where the
// file is) is not written over: the write fails and says why, and the file keeps its bytes.
TEST_F(UserDefaultsTest, AnUnreadableFileThatCannotBeKeptAsideIsNotWrittenOver) {
    UserDefaults::forgetWriteFailures();
    // Room for "group.room.plist.tmp-PID-N", not for "group.room.plist.unreadable-TIME".
    UserDefaults::setDataDirectory(testing::folderWithRoomFor(directory.path(), 32));
    const auto suite = UserDefaults::suite("group.room");
    const fs::path file = suite->filePath();
    const std::string garbage = "what the user had, damaged";
    write(file, garbage);
    {
        ScopedConsoleCapture quiet;
        // The damaged file must be kept aside before it is replaced, and its copy's name does not
        // fit, so the write stops and the bytes stay.
        const WriteResult result = suite->set(Value("new"), "key");
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->path, file);
        EXPECT_EQ(result.error->reason, "could not keep the unreadable file aside: File name too long");
    }
    const Data kept = read(file);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), garbage);
    // No temporary file is left behind either.
    EXPECT_EQ(testing::filesStartingWith(file.parent_path(), file.filename().string() + ".tmp-"),
              std::vector<fs::path>{});
    // Points writes back at the fixture's folder for the tests that follow.
    UserDefaults::setDataDirectory(directory.path());
    UserDefaults::forgetWriteFailures();
}

// A pipe, a device, a folder or a huge file where a domain belongs (the app group, say) reads
// as empty with one warning naming it, at once; the next write keeps it aside.
TEST_F(UserDefaultsTest, WhatIsNotADomainFileReadsEmptyAtOnceWithAWarning) {
    int n = 0;
    for (const auto& strange : foundation::testing::strangeFiles()) {
        const auto suite = UserDefaults::suite("group.strange" + std::to_string(n++));
        const fs::path file = suite->filePath();
        strange.place(file, fileLimits::userDefaults);
        std::vector<std::string> warnings;
        std::optional<Value> read;
        {
            ScopedConsoleCapture capture;
            // A read that blocked on the file, as opening a pipe with no writer would, fails this
            // check. The two reads give a single warning, so the warning is given once per file
            // and not once per read.
            EXPECT_TRUE(foundation::testing::finishesWithoutWaiting(
                [&] {
                    read = suite->object("key");
                    read = suite->object("key");
                },
                file))
                << strange.name << " was waited on";
            warnings = capture.lines();
        }
        EXPECT_EQ(read, std::nullopt) << strange.name;
        ASSERT_EQ(warnings.size(), 1u) << strange.name;
        EXPECT_EQ(warnings[0], "warning: user defaults file " + file.string() + " cannot be read (" +
                                   strange.reason(fileLimits::userDefaults) +
                                   "); it reads as empty and will be kept aside before the next write");
        ScopedConsoleCapture quiet;
        // The next write still succeeds, and the new value is read back.
        EXPECT_TRUE(suite->set(Value("new"), "key")) << strange.name;
        EXPECT_EQ(suite->string("key"), "new") << strange.name;
    }
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothingAndLeaveNoTemporaryFiles) {
    constexpr int threads = 6;
    constexpr int writesEach = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Six threads each write their own key 40 times in one suite and read the whole domain
        // between writes. The file must end up holding each key's last value.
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
    // Only the domain file is left; no temporary files remain.
    EXPECT_EQ(filesInDirectory(), std::vector<fs::path>{"concurrent.plist"});
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedOnceAndTheChangeStaysInMemory) {
    const fs::path regularFile = directory.path() / "not-a-folder";
    write(regularFile, "x");
    struct Case {
        fs::path dataDirectory;
        std::string reason;
    };
    // A regular file used as the folder, a path under that file, and /proc, where the domain file
    // cannot be created; each gives its system error text.
    const std::vector<Case> cases = {
        {regularFile, "Not a directory"},
        {regularFile / "deeper", "Not a directory"},
        {"/proc", "No such file or directory"},
    };
    for (const auto& c : cases) {
        UserDefaults::forgetWriteFailures();
        UserDefaults::setDataDirectory(c.dataDirectory);
        auto suite = UserDefaults::suite("unwritable");
        // All five writes fail and return the error, yet writeFailures holds it only once.
        for (int i = 0; i < 5; ++i) {
            const WriteResult result = suite->set(Value(i), "key");
            EXPECT_FALSE(result) << c.dataDirectory;
            ASSERT_TRUE(result.error) << c.dataDirectory;
            EXPECT_EQ(result.error->path, c.dataDirectory / "unwritable.plist");
            EXPECT_NE(result.error->reason.find(c.reason), std::string::npos) << result.error->reason;
        }
        EXPECT_EQ(suite->integer("key"), 4) << "the change stays visible in this process";
        // update fails to write as well, and the value from the earlier failed set stays in
        // memory.
        EXPECT_FALSE(suite->update([](Dictionary& contents) {
            contents["other"] = Value(1);
            return true;
        }));
        EXPECT_EQ(suite->integer("key"), 4) << "a later change starts from what is in memory";
        const auto failures = UserDefaults::writeFailures();
        ASSERT_EQ(failures.size(), 1u) << "one failure however many writes";
        EXPECT_EQ(failures[0].path, c.dataDirectory / "unwritable.plist");
    }
    UserDefaults::forgetWriteFailures();
    UserDefaults::setDataDirectory(directory.path());
    // After the failures are cleared, a write to a usable folder succeeds and records nothing.
    EXPECT_TRUE(UserDefaults::suite("writable")->set(Value(1), "key"));
    EXPECT_TRUE(UserDefaults::writeFailures().empty());
}

// A file over the reader's limit would read as empty later: the write is refused instead, the
// file keeps what it held, and the change stays in this process as for any failed write.
TEST_F(UserDefaultsTest, AWriteTooLargeToReadBackIsRefusedAndTheFileKept) {
    UserDefaults::forgetWriteFailures();
    auto suite = UserDefaults::suite("large");
    ASSERT_TRUE(suite->set(Value("kept"), "small"));
    const Data before = read(suite->filePath());

    // A value of exactly the limit makes the encoded file larger than the limit.
    const WriteResult result = suite->set(Value(Data(fileLimits::userDefaults, 7)), "photo");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->path, suite->filePath());
    EXPECT_NE(result.error->reason.find("larger than " + std::to_string(fileLimits::userDefaults) + " bytes"),
              std::string::npos)
        << result.error->reason;
    EXPECT_EQ(read(suite->filePath()), before);
    EXPECT_EQ(suite->string("small"), "kept");
    EXPECT_EQ(suite->data("photo")->size(), fileLimits::userDefaults) << "the change stays in memory";
    EXPECT_EQ(UserDefaults::writeFailures().size(), 1u);

    // Removing the big value brings the file back under the limit, so this write is stored.
    EXPECT_TRUE(suite->removeObject("photo")) << "a write that fits is stored again";
    EXPECT_EQ(UserDefaults::suite("large")->string("small"), "kept");
    UserDefaults::forgetWriteFailures();
}

// A process id that no process has now: a child that has exited and been reaped.
long deadProcessId() {
    // The child exits at once, and once waitpid has reaped it its id names no process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(UserDefaultsTest, TemporaryFilesOfDeadWritersGoWhenTheDomainIsFirstUsed) {
    const fs::path file = directory.path() / "litter.plist";
    // Temporary names follow the domain file's name with .tmp-, a process id and a number: one
    // file belongs to a dead writer, one to the live parent process, and one to a dead writer in
    // another domain.
    const std::string dead = "litter.plist.tmp-" + std::to_string(deadProcessId()) + "-3";
    const std::string alive = "litter.plist.tmp-" + std::to_string(::getppid()) + "-1";
    const std::string otherDomain = "other.plist.tmp-" + std::to_string(deadProcessId()) + "-0";
    for (const auto& name : {dead, alive, otherDomain})
        write(directory.path() / name, "half a write");

    // Reading the domain is enough to clear the dead writer's file; no write is needed.
    EXPECT_EQ(UserDefaults::suite("litter")->object("key"), std::nullopt);
    EXPECT_EQ(filesInDirectory(), (std::vector<fs::path>{alive, otherDomain}))
        << "only the dead writer's file of this domain goes, without waiting for a write";
    EXPECT_TRUE(UserDefaults::suite("litter")->set(Value(1), "key"));
    EXPECT_TRUE(fs::exists(file));
}

// Runs the second-process helper of these tests.
class Writer {
public:
    explicit Writer(std::vector<std::string> arguments, bool readOutput = false) {
        // DEFAULTS_WRITER names the helper program, which also becomes argv[0].
        arguments.insert(arguments.begin(), DEFAULTS_WRITER);
        std::vector<char*> argv;
        // argv points into the strings in arguments, which must outlive the spawn call.
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int fds[2] = {-1, -1};
        // With readOutput, the child's stdout becomes the pipe's write end and the read end is
        // closed in the child. The parent closes its write end after the spawn, so its reads reach
        // end of file once the child is gone.
        if (readOutput) {
            if (::pipe(fds) != 0)
                throw std::runtime_error("pipe");
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
        }
        if (posix_spawn(&pid_, DEFAULTS_WRITER, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start the writer");
        posix_spawn_file_actions_destroy(&actions);
        if (readOutput) {
            ::close(fds[1]);
            output_ = fds[0];
        }
    }
    // A writer still running at destruction is killed and reaped, so no child outlives its test.
    ~Writer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (output_ >= 0)
            ::close(output_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Reaps the child and marks it gone, so the destructor neither kills it nor waits again.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    // The last whole number the writer printed, after it has gone.
    long lastPrinted() {
        std::string text;
        char buffer[4096];
        // Reads to end of file, which comes once the child has exited, because no other copy of
        // the write end stays open.
        for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        // Takes the number between the last two newlines: "1\n2\n3\n" gives 3, while "1\n2\n3",
        // whose last line the kill cut short, gives 2. A single line gives its number, and no
        // newline at all gives 0.
        if (const auto end = text.rfind('\n'); end != std::string::npos) {
            const auto start = text.rfind('\n', end - 1);
            return std::stol(text.substr(start == std::string::npos ? 0 : start + 1));
        }
        return 0;
    }

private:
    // -1 while no child is running or after it has been reaped.
    pid_t pid_ = -1;
    // -1 when the output is not read.
    int output_ = -1;
};

TEST_F(UserDefaultsTest, ProcessesChangingOneDomainAtOnceLoseNothing) {
    constexpr int processes = 4;
    constexpr int changesEach = 25;
    std::vector<std::unique_ptr<Writer>> writers;
    // Four helper processes each make 25 changes to the shared domain with the merge command. All
    // 100 appended entries must survive, each distinct, and each writer's own key must hold its
    // last value, 24.
    for (int p = 0; p < processes; ++p)
        writers.push_back(std::make_unique<Writer>(
            std::vector<std::string>{"merge", directory.path().string(), "shared",
                                     "writer" + std::to_string(p), std::to_string(changesEach)}));
    for (auto& writer : writers) {
        const int status = writer->wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    auto suite = UserDefaults::suite("shared");
    const auto list = suite->array("list");
    ASSERT_TRUE(list);
    std::set<std::string> entries;
    for (const auto& item : *list)
        entries.insert(*item.string());
    EXPECT_EQ(list->size(), std::size_t{processes * changesEach});
    EXPECT_EQ(entries.size(), std::size_t{processes * changesEach}) << "every process's every append is kept";
    for (int p = 0; p < processes; ++p)
        EXPECT_EQ(suite->integer("writer" + std::to_string(p)), changesEach - 1);
    EXPECT_EQ(filesInDirectory(), std::vector<fs::path>{"shared.plist"});
}

TEST_F(UserDefaultsTest, AWriterKilledAtAnyMomentLeavesTheLastWriteOrTheOneBefore) {
    // A fixed seed makes the kill times the same on every run.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> microseconds(0, 30'000);
    const fs::path file = directory.path() / "killed.plist";
    long previous = 0;
    for (int round = 0; round < 40; ++round) {
        // Each round runs the count helper on the same domain, kills it after a random delay of up
        // to 30 ms, and reads what it printed.
        Writer writer({"count", directory.path().string(), "killed"}, true);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        writer.kill();
        writer.wait();
        const long printed = writer.lastPrinted();

        // No file means that no round so far stored anything, so nothing was printed now or
        // before.
        if (!fs::exists(file)) {
            EXPECT_EQ(printed, 0) << "round " << round;
            EXPECT_EQ(previous, 0) << "round " << round;
            continue;
        }
        const auto stored = decodePropertyList(read(file));
        ASSERT_TRUE(stored) << "round " << round << ": " << stored.error;
        const Value* counter = stored.value->operator[]("counter");
        ASSERT_NE(counter, nullptr) << "round " << round;
        const long value = static_cast<long>(*counter->exactInteger<std::int64_t>());
        // Each run counts from 1 again; what it stored is its last printed number or the one
        // after (stored, then killed before printing), unless it stored nothing at all.
        if (printed > 0) {
            EXPECT_TRUE(value == printed || value == printed + 1)
                << "round " << round << ": " << value << " after " << printed;
        } else {
            // A writer killed before it printed stored either its first value, 1, or nothing,
            // leaving the previous round's value.
            EXPECT_TRUE(value == 1 || value == previous) << "round " << round << ": " << value;
        }
        previous = value;
    }
    // The killed writers' temporary files go with the next write.
    EXPECT_TRUE(UserDefaults::suite("killed")->set(Value(0), "counter"));
    // Only the domain file remains.
    EXPECT_EQ(filesInDirectory(), std::vector<fs::path>{"killed.plist"});
}

} // namespace
} // namespace foundation
