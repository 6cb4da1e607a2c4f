/*
 * Tests the analytics Client end to end, using a RecordingTarget that keeps or refuses batches and
 * a CapturingLogger that keeps messages. A ScopedClock pins time at startDate, and each test gets
 * a scoped data directory. The tests cover batch-size and timed uploads, retries, the service's
 * batch shape, device id storage, the outbox target, calls from several threads, replay and
 * setting aside of journals, and the cleaning of values. Journal tests plant
 * "journal-<pid>-<token>.jsonl" files, using deadProcessId for a pid with no process and getppid
 * for one that is running.
 */
#include "analyticsclient/Client.h"
#include "analyticsclient/ClientRecord.h"

#include "foundation/Clock.h"
#include "foundation/Files.h"
#include "foundation/JSONNesting.h"
#include "foundation/UUID.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/FullDisk.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "foundation/testing/StrangeFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace analyticsclient {
namespace {

using json = nlohmann::ordered_json;

// Keeps every batch it is offered; refuses the first `refusals` offers.
class RecordingTarget final : public UploadTarget {
public:
    // refusals is how many of the next offers are refused before offers start being accepted.
    explicit RecordingTarget(int refusals = 0)
        : refusals_(refusals) {}

    // Every call counts as an offer, refused or not; only accepted batches are kept. The lock
    // matters because timer tasks and worker threads upload concurrently.
    bool upload(const json& batch) override {
        std::lock_guard lock(mutex_);
        ++offers_;
        if (refusals_ > 0) {
            --refusals_;
            return false;
        }
        batches_.push_back(batch);
        return true;
    }
    // Replaces whatever refusals were left rather than adding to them.
    void refuse(int count) {
        std::lock_guard lock(mutex_);
        refusals_ = count;
    }
    // Returns a copy taken under the lock, so callers can read it while uploads go on.
    std::vector<json> batches() const {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    int offers() const {
        std::lock_guard lock(mutex_);
        return offers_;
    }
    // Event types of every accepted batch, in upload order.
    std::vector<std::string> eventTypes() const {
        std::vector<std::string> types;
        for (const auto& batch : batches())
            for (const auto& event : batch["events"])
                types.push_back(event["event_type"].get<std::string>());
        return types;
    }

private:
    mutable std::mutex mutex_;
    int refusals_;
    int offers_ = 0;
    std::vector<json> batches_;
};

// Only write is overridden, so Logger::log still drops messages above the configured level;
// MessagesFollowTheConfiguredLogLevel depends on that.
class CapturingLogger final : public Logger {
public:
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

protected:
    void write(LogLevel, std::string_view message) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(message);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Events stamped at this clock time carry "time" 1'700'000'000'000, the same seconds in
// milliseconds.
const auto startDate = foundation::Date::fromTimeIntervalSince1970(1'700'000'000.0);

class ClientTest : public ::testing::Test {
protected:
    // Storage goes to "client" under the test's data directory; tests that plant files rebuild
    // that same path.
    Configuration configuration() {
        Configuration configuration;
        configuration.apiKey = "test-key";
        configuration.storageDirectory = data.path() / "client";
        configuration.uploadTarget = target;
        configuration.loggerProvider = logger;
        return configuration;
    }

    // names(3) gives event0, event1 and event2, matching the order in which tests track them.
    static std::vector<std::string> names(int count, const std::string& prefix = "event") {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i)
            result.push_back(prefix + std::to_string(i));
        return result;
    }

    // A client that tracks one event and tries once to flush it into the outbox at path: the
    // events it still holds.
    std::size_t queuedAfterOneFlushTo(const std::filesystem::path& path) {
        // With no retries, one failing append leaves the event queued. With flushing on close off,
        // destroying the client writes nothing more to path, which the link test checks
        // afterwards.
        auto config = configuration();
        config.uploadTarget = std::make_shared<OutboxUploadTarget>(path);
        config.flushMaxRetries = 0;
        config.flushEventsOnClose = false;
        Client client(config);
        client.track("kept");
        client.flush();
        return client.queuedEventCount();
    }

    foundation::testing::ScopedDataDirectory data;
    // Time moves only through foundation::Clock::advance while this is in place.
    foundation::ScopedClock clock{startDate};
    std::shared_ptr<RecordingTarget> target = std::make_shared<RecordingTarget>();
    std::shared_ptr<CapturingLogger> logger = std::make_shared<CapturingLogger>();
};

TEST_F(ClientTest, TheCallRecordKeepsCallsOnlyWhileSwitchedOn) {
    // "before" is tracked while recording is off, so it does not appear in the record.
    Client client(configuration());
    client.track("before");
    setClientRecording(true);
    client.setUserId("user-42");
    client.track("awappaddwatchfaceaddtap", {{"watch_face", foundation::Value("blueWaves")}});
    client.setUserId(std::nullopt);
    client.track("odd", {{"text", foundation::Value(std::string("\xff"))}});
    EXPECT_EQ(takeClientRecord(), (std::vector<std::string>{"user id user-42",
                                                            "track awappaddwatchfaceaddtap {\"watch_face\":\"blueWaves\"}",
                                                            "user id (none)", "track odd {\"text\":\"\ufffd\"}"}));
    // Taking the record empties it.
    EXPECT_TRUE(takeClientRecord().empty());
    client.track("kept");
    setClientRecording(false);
    // Switching recording off drops the "kept" call that was recorded while it was on.
    EXPECT_TRUE(takeClientRecord().empty());
}

// The default batch size is 30: 29 events wait, and the 30th sends all of them in one batch.
TEST_F(ClientTest, UploadsOnceABatchIsFullAndKeepsTheRestQueued) {
    Client client(configuration());
    for (const auto& name : names(29))
        client.track(name);
    EXPECT_TRUE(target->batches().empty());

    client.track("event29");
    ASSERT_EQ(target->batches().size(), 1u);
    EXPECT_EQ(target->eventTypes(), names(30));

    client.track("late");
    EXPECT_EQ(target->batches().size(), 1u);
    EXPECT_EQ(client.queuedEventCount(), 1u);
}

TEST_F(ClientTest, UploadsWhenTheIntervalRunsOutOnTickOrOnTheNextCall) {
    Client client(configuration());
    client.track("first");
    // The default interval is 30 s; 29.999 s falls short, and the extra 0.001 s reaches exactly 30
    // s, which is due.
    foundation::Clock::advance(29.999);
    client.tick();
    EXPECT_TRUE(target->batches().empty());

    foundation::Clock::advance(0.001);
    client.tick();
    EXPECT_EQ(target->eventTypes(), std::vector<std::string>{"first"});

    // The next interval starts at that upload; a call after it uploads what waited.
    client.track("second");
    foundation::Clock::advance(30.0);
    // The upload that this call triggers carries only what waited; "third" itself stays queued.
    client.track("third");
    EXPECT_EQ(target->eventTypes(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(client.queuedEventCount(), 1u);
}

TEST_F(ClientTest, EventAfterAQuietSpellWaitsForTheNextInterval) {
    Client client(configuration());
    // The interval runs out with nothing queued, so it starts again at the track call, and the
    // event waits a full 30 s from there.
    foundation::Clock::advance(120.0);
    client.track("after quiet");
    EXPECT_TRUE(target->batches().empty());
    foundation::Clock::advance(30.0);
    client.tick();
    EXPECT_EQ(target->eventTypes(), std::vector<std::string>{"after quiet"});
}

TEST_F(ClientTest, ClockSetBackStartsTheIntervalAfresh) {
    Client client(configuration());
    // The due check resets the last upload to the earlier time, so the upload comes 30 s after
    // that time rather than an hour later.
    foundation::Clock::advance(-3600.0);
    client.track("after the clock went back");
    foundation::Clock::advance(29.0);
    client.tick();
    EXPECT_TRUE(target->batches().empty());
    foundation::Clock::advance(1.0);
    client.tick();
    EXPECT_EQ(target->eventTypes(), std::vector<std::string>{"after the clock went back"});
}

TEST_F(ClientTest, ClosingUploadsWhatIsQueuedInBatches) {
    auto config = configuration();
    config.flushQueueSize = 4;
    {
        Client client(config);
        client.setUserId("someone");
        // Ten events: two full batches go as they fill, the last two wait for the close.
        for (const auto& name : names(10))
            client.track(name);
        // Batches go at the 4th and 8th events; events 8 and 9 wait.
        EXPECT_EQ(target->batches().size(), 2u);
    }
    const auto batches = target->batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2]["events"].size(), 2u);
    EXPECT_EQ(target->eventTypes(), names(10));
}

TEST_F(ClientTest, NothingIsUploadedOnCloseWhenFlushOnCloseIsOff) {
    auto config = configuration();
    config.flushEventsOnClose = false;
    {
        Client client(config);
        client.track("kept back");
        // An explicit close followed by destruction still offers nothing.
        client.close();
    }
    EXPECT_EQ(target->offers(), 0);
}

TEST_F(ClientTest, OptedOutClientQueuesNothing) {
    auto config = configuration();
    config.optOut = true;
    Client client(config);
    client.track("ignored");
    // identify is dropped too, not only track.
    client.identify(Identify().set("plan", "pro"));
    EXPECT_EQ(client.queuedEventCount(), 0u);
    client.flush();
    EXPECT_EQ(target->offers(), 0);
}

TEST_F(ClientTest, BatchHasTheServiceUploadShape) {
    Client client(configuration());
    client.track("anonymous");
    client.setUserId("user-1");
    // 1.5 s later, "opened" and the identify event are stamped 1'700'000'001'500.
    foundation::Clock::advance(1.5);
    client.track("opened", {{"text", "x"},
                            {"count", 3},
                            // Base64 of a whole group, and of tails of two bytes and of one.
                            {"data", foundation::Array{foundation::Data{0x14, 0xfb, 0x9c, 0x03, 0xd9, 0x7e},
                                                       foundation::Data{0x14, 0xfb, 0x9c, 0x03, 0xd9},
                                                       foundation::Data{0x14, 0xfb, 0x9c, 0x03}}},
                            {"ratio", 0.25},
                            {"flag", true},
                            {"nested", foundation::Dictionary{{"list", foundation::Array{1, "two"}}}}});
    client.identify(Identify()
                        .set("plan", "pro")
                        .setOnce("first", "yes")
                        .add("visits", std::int64_t{2})
                        .add("score", 0.1f));
    client.flush();

    const auto batches = target->batches();
    ASSERT_EQ(batches.size(), 1u);
    const json& batch = batches[0];
    // ordered_json keeps insertion order, so "api_key" is checked to be the batch's first key.
    EXPECT_EQ(batch.begin().key(), "api_key");
    EXPECT_EQ(batch["api_key"], "test-key");
    const auto deviceId = client.deviceId().value();
    ASSERT_EQ(batch["events"].size(), 3u);

    const json& anonymous = batch["events"][0];
    // Before setUserId there is no "user_id" key at all, not a null value.
    EXPECT_FALSE(anonymous.contains("user_id"));
    EXPECT_EQ(anonymous["device_id"], deviceId);
    EXPECT_EQ(anonymous["time"], 1'700'000'000'000);
    // An event with no properties still carries an empty "event_properties" object.
    EXPECT_EQ(anonymous["event_properties"], json::object());

    // Field order as the service documents it; the property maps in key order.
    const json opened = {
        {"event_type", "opened"},
        {"user_id", "user-1"},
        {"device_id", deviceId},
        {"time", 1'700'000'001'500},
        {"event_properties", json::parse(R"({"count": 3, "data": ["FPucA9l+", "FPucA9k=", "FPucAw=="],
                                             "flag": true, "nested": {"list": [1, "two"]},
                                             "ratio": 0.25, "text": "x"})")},
    };
    EXPECT_EQ(batch["events"][1], opened);
    // identify becomes a "$identify" event whose user_properties group the operations under
    // "$set", "$setOnce" and "$add".
    const json identify = {
        {"event_type", "$identify"},
        {"user_id", "user-1"},
        {"device_id", deviceId},
        {"time", 1'700'000'001'500},
        {"user_properties", json::parse(R"({"$set": {"plan": "pro"}, "$setOnce": {"first": "yes"},
                                            "$add": {"visits": 2, "score": 0.1}})")},
    };
    EXPECT_EQ(batch["events"][2], identify);
}

TEST_F(ClientTest, RefusedBatchIsRetriedUpToTheConfiguredCount) {
    auto config = configuration();
    config.flushMaxRetries = 6;
    // Six refusals with six retries: the seventh offer is accepted within the same flush.
    target->refuse(6);
    Client client(config);
    client.track("persistent");
    client.flush();
    EXPECT_EQ(target->offers(), 7);
    EXPECT_EQ(target->eventTypes(), std::vector<std::string>{"persistent"});
    EXPECT_EQ(client.queuedEventCount(), 0u);
}

TEST_F(ClientTest, BatchRefusedPastTheLastRetryStaysQueuedInOrder) {
    auto config = configuration();
    config.flushQueueSize = 2;
    config.flushMaxRetries = 2;
    Client client(config);
    client.track("a");
    client.track("b"); // uploads at once
    // The next three offers are refused, which is the first offer of c and d plus both retries.
    target->refuse(3);
    client.track("c");
    client.track("d"); // refused three times: kept
    EXPECT_EQ(target->offers(), 1 + 3);
    EXPECT_EQ(client.queuedEventCount(), 2u);
    // The refused retries were logged as warnings.
    EXPECT_FALSE(logger->lines().empty());

    // The refusals are used up, so the batch-full upload on "e" and the flush send c, d and e
    // behind a and b.
    client.track("e");
    client.flush();
    EXPECT_EQ(target->eventTypes(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(client.queuedEventCount(), 0u);
}

TEST_F(ClientTest, ThrowingTargetCountsAsARefusal) {
    class ThrowingTarget final : public UploadTarget {
    public:
        // Uploader::offer catches the exception and counts it as a refusal, so the event stays
        // queued.
        bool upload(const json&) override { throw std::runtime_error("disk gone"); }
    };
    auto config = configuration();
    config.uploadTarget = std::make_shared<ThrowingTarget>();
    // Flushing on close is off, so destroying the client does not offer to the throwing target
    // again.
    config.flushEventsOnClose = false;
    Client client(config);
    client.track("kept");
    client.flush();
    EXPECT_EQ(client.queuedEventCount(), 1u);
}

TEST_F(ClientTest, MessagesFollowTheConfiguredLogLevel) {
    for (const auto level : {LogLevel::off, LogLevel::warn}) {
        auto config = configuration();
        config.logLevel = level;
        config.flushMaxRetries = 1;
        config.flushEventsOnClose = false;
        auto quietLogger = std::make_shared<CapturingLogger>();
        config.loggerProvider = quietLogger;
        // Two refusals with one retry make two logged refusals in each round, since refuse resets
        // the shared target.
        target->refuse(2);
        Client client(config);
        client.track("refused");
        client.flush();
        // LogLevel::off drops every message; warn lets the refusal warnings through.
        EXPECT_EQ(quietLogger->lines().empty(), level == LogLevel::off);
    }
}

TEST_F(ClientTest, DeviceIdIsMadeOnceAndKept) {
    std::string first;
    {
        Client client(configuration());
        first = client.deviceId().value();
    }
    // The stored id must parse as a UUID.
    EXPECT_TRUE(foundation::UUID::fromString(first));
    Client again(configuration());
    EXPECT_EQ(again.deviceId(), first);
}

TEST_F(ClientTest, UnreadableDeviceIdFileIsReplaced) {
    const auto directory = data.path() / "client";
    std::filesystem::create_directories(directory);
    // An empty file, a non-id text and a 4096-byte file are each replaced, and the next client
    // reads the new id back.
    for (const std::string& stored : {std::string(), std::string("not an id"), std::string(4096, 'A')}) {
        std::ofstream(directory / Client::deviceIdFileName, std::ios::binary | std::ios::trunc) << stored;
        Client client(configuration());
        const auto id = client.deviceId().value();
        EXPECT_TRUE(foundation::UUID::fromString(id)) << id;
        Client again(configuration());
        EXPECT_EQ(again.deviceId(), id);
    }
}

// What stands where the device id belongs is never waited on or read whole: the client starts
// at once with a new id, and keeps it when the place can take a file.
TEST_F(ClientTest, ADeviceIdFileThatIsNotAFileIsReplacedAtOnce) {
    const auto path = data.path() / "client" / Client::deviceIdFileName;
    for (const auto& strange : foundation::testing::strangeFiles()) {
        // 256 is passed as the size limit for the planted entry.
        strange.place(path, 256);
        std::optional<std::string> id;
        EXPECT_TRUE(foundation::testing::finishesWithoutWaiting([&] { id = Client(configuration()).deviceId(); }, path))
            << strange.name << " was waited on";
        ASSERT_TRUE(id && foundation::UUID::fromString(*id)) << strange.name;
        // A folder at the path cannot be turned into a file, so only there is the id not expected
        // to persist.
        if (strange.name != "folder") {
            EXPECT_EQ(Client(configuration()).deviceId(), id) << strange.name;
        }
    }
}

TEST_F(ClientTest, UserIdIsAbsentUntilSet) {
    Client client(configuration());
    EXPECT_EQ(client.userId(), std::nullopt);
    client.setUserId("someone");
    EXPECT_EQ(client.userId(), "someone");
    client.setUserId(std::nullopt);
    EXPECT_EQ(client.userId(), std::nullopt);
}

// Each outbox line must parse as JSON; a line that does not throws and fails the test.
std::vector<json> readOutbox(const std::filesystem::path& file) {
    std::vector<json> documents;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        documents.push_back(json::parse(line));
    return documents;
}

TEST_F(ClientTest, DefaultTargetWritesEachBatchAsOneLineOfTheOutbox) {
    // With no upload target and no storage directory, the defaults apply: the data directory's
    // "analytics" folder and an OutboxUploadTarget file in it.
    Configuration config;
    config.apiKey = "outbox-key";
    config.flushQueueSize = 2;
    config.loggerProvider = logger;
    std::filesystem::path outbox;
    {
        Client client(config);
        outbox = client.storageDirectory() / OutboxUploadTarget::fileName;
        EXPECT_EQ(client.storageDirectory(), foundation::UserDefaults::dataDirectory() / "analytics");
        client.track("one");
        // The second event fills a batch of 2 and writes the first line; "three" is written as the
        // second line when the client closes.
        client.track("two");
        // Bytes that are not UTF-8 must not make the batch unwritable.
        client.track("three", {{"bad", std::string("\xff\xfe")}});
    }
    const auto documents = readOutbox(outbox);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]["api_key"], "outbox-key");
    EXPECT_EQ(documents[0]["events"].size(), 2u);
    EXPECT_EQ(documents[1]["events"][0]["event_type"], "three");
    // The outbox must not be readable by others.
    EXPECT_EQ(std::filesystem::status(outbox).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST_F(ClientTest, OutboxInAnUnwritablePlaceRefusesAndKeepsTheEvents) {
    const auto blocker = data.path() / "blocker";
    // A regular file where a directory is needed makes every append under it fail.
    std::ofstream(blocker) << "a file where a folder should be";
    OutboxUploadTarget unwritable(blocker / "outbox.jsonl");
    // upload answers false rather than throwing.
    EXPECT_FALSE(unwritable.upload(json::object()));

    EXPECT_EQ(queuedAfterOneFlushTo(blocker / "outbox.jsonl"), 1u);
}

// The outbox carries the API key: one that is there already is made owner-only before the
// batch goes in, and a link at its name is not written through, so the events stay queued.
TEST_F(ClientTest, TheOutboxIsOwnerOnlyAndNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    const auto outbox = data.path() / "outbox.jsonl";
    const auto elsewhere = data.path() / "elsewhere.jsonl";
    const auto readable =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    std::ofstream(outbox) << "{}\n";
    fs::permissions(outbox, readable);
    // The existing readable outbox is accepted and narrowed to owner read and write.
    EXPECT_TRUE(OutboxUploadTarget(outbox).upload(json{{"api_key", "secret"}}));
    EXPECT_EQ(fs::status(outbox).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The old "{}" line plus the new batch.
    EXPECT_EQ(readOutbox(outbox).size(), 2u);

    fs::remove(outbox);
    std::ofstream(elsewhere) << "{}\n";
    fs::permissions(elsewhere, readable);
    // The outbox name is now a symbolic link to another file, so the batch is refused.
    fs::create_symlink(elsewhere, outbox);
    EXPECT_EQ(queuedAfterOneFlushTo(outbox), 1u);
    // The file behind the link keeps its contents and its permissions.
    EXPECT_EQ(foundation::readStoredFile(elsewhere, 1000).bytes, "{}\n");
    EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all, readable);
}

TEST_F(ClientTest, CallsFromSeveralThreadsLoseNothingAndKeepEachThreadsOrder) {
    // Each thread identifies at i = 0, 25, ..., 175, which is 8 times, so 32 identify events in
    // all.
    constexpr int threads = 4;
    constexpr int perThread = 200;
    {
        Client client(configuration());
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&client, t] {
                for (int i = 0; i < perThread; ++i) {
                    client.track("t" + std::to_string(t) + "-" + std::to_string(i));
                    if (i % 10 == 0)
                        client.setUserId("user" + std::to_string(t));
                    if (i % 25 == 0)
                        client.identify(Identify().add("count", std::int64_t{1}));
                    if (i % 20 == 0) {
                        // Timed uploads race with size-triggered ones.
                        foundation::Clock::advance(10.0);
                        client.tick();
                        (void)client.userId();
                        (void)client.queuedEventCount();
                    }
                }
            });
        }
        for (auto& worker : workers)
            worker.join();
    }
    std::vector<int> next(threads, 0);
    std::size_t identifies = 0;
    // Uploads from all threads share one target, but each thread's own events must appear in its
    // tracking order; next[t] is the index expected next from thread t.
    for (const auto& batch : target->batches()) {
        // No batch exceeds the default size of 30.
        EXPECT_LE(batch["events"].size(), 30u);
        for (const auto& event : batch["events"]) {
            const auto type = event["event_type"].get<std::string>();
            if (type == Client::identifyEventType) {
                ++identifies;
                continue;
            }
            const auto dash = type.find('-');
            // For "t3-17", substr(1, dash - 1) is "3" and substr(dash + 1) is "17".
            const int thread = std::stoi(type.substr(1, dash - 1));
            EXPECT_EQ(std::stoi(type.substr(dash + 1)), next[thread]++) << type;
        }
    }
    EXPECT_EQ(next, std::vector<int>(threads, perThread));
    EXPECT_EQ(identifies, std::size_t{threads * (perThread / 25)});
}

TEST_F(ClientTest, ALoneEventGoesOutOneIntervalLaterWithoutAnyoneCallingTick) {
    // Real time is used so that the dispatch timer, not tick, sends the event.
    foundation::Clock::useSystemTime();
    auto config = configuration();
    config.flushIntervalMillis = 100;
    // The interval runs from the client's start (or its last upload).
    const auto start = std::chrono::steady_clock::now();
    Client client(config);
    client.track("lone");
    // Polls every 5 ms and gives up after 10 s, so a timer that never fires fails the test without
    // hanging it.
    while (target->batches().empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(target->eventTypes(), std::vector<std::string>{"lone"});
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(client.queuedEventCount(), 0u);
}

// Only names that start with "journal-" are listed, so "set-aside-journal-..." files are not
// counted.
std::vector<std::filesystem::path> journals(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().filename().string().starts_with("journal-"))
            found.push_back(entry.path());
    return found;
}

// A process id no process has now: a child that has exited and been reaped.
long deadProcessId() {
    const pid_t child = ::fork();
    // _exit ends the child without running the test process's exit handlers or flushing its stdio
    // buffers.
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // waitpid reaps the child, so the pid names no process until the system reuses it.
    return child;
}

TEST_F(ClientTest, EventsNotYetUploadedAreReplayedByTheNextClient) {
    auto config = configuration();
    config.flushEventsOnClose = false; // as good as a crash: nothing goes out at the end
    std::string journalText;
    {
        Client crashed(config);
        crashed.track("first");
        crashed.track("second", {{"n", 2}});
        const auto found = journals(crashed.storageDirectory());
        ASSERT_EQ(found.size(), 1u);
        // The journal still holds both events, because nothing was uploaded.
        journalText = foundation::readStoredFile(found[0], std::size_t{1} << 20).bytes;
    }
    // A journal of a process that is gone, its last line cut short by the crash, and a
    // temporary file that process never renamed.
    const auto directory = *config.storageDirectory;
    // The real journal is removed, and its text is planted under the dead pid below.
    std::filesystem::remove(journals(directory).at(0));
    const std::string dead = std::to_string(deadProcessId());
    std::ofstream(directory / ("journal-" + dead + "-a1b2.jsonl"), std::ios::binary)
        << journalText << R"({"event_type":"torn","ti)";
    std::ofstream(directory / ("journal-" + dead + "-a1b2.jsonl.tmp-" + dead + "-0")) << "half";

    {
        Client next(configuration());
        // Both whole events are replayed, and the torn "torn" line is dropped.
        EXPECT_EQ(next.queuedEventCount(), 2u);
        ASSERT_EQ(journals(directory).size(), 1u) << "the old journal and its litter are gone, one is kept";
        // The one journal left carries this process's id, so it is the new client's own.
        EXPECT_NE(journals(directory)[0].filename().string().find(std::to_string(::getpid())), std::string::npos);
        // Flushing on close is on here, so the close sends all three events in one batch.
        next.track("third");
    }
    EXPECT_EQ(target->eventTypes(), (std::vector<std::string>{"first", "second", "third"}));
    const auto events = target->batches().at(0)["events"];
    EXPECT_EQ(events[1]["event_properties"]["n"], 2);
    EXPECT_EQ(events[0]["time"], events[2]["time"]) << "replayed events keep their own stamps";
    EXPECT_TRUE(journals(directory).empty()) << "nothing queued, no journal";
    // A torn last line is what any crash leaves, not damage: nothing is set aside, no warning.
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        EXPECT_FALSE(entry.path().filename().string().starts_with("set-aside-")) << entry.path();
    EXPECT_TRUE(logger->lines().empty()) << ::testing::PrintToString(logger->lines());
}

TEST_F(ClientTest, AJournalOfALiveProcessIsLeftAlone) {
    const auto directory = data.path() / "client";
    std::filesystem::create_directories(directory);
    // The test process's parent is running, so its journal must be neither claimed nor read.
    const auto live = directory / ("journal-" + std::to_string(::getppid()) + "-live.jsonl");
    std::ofstream(live) << R"({"event_type":"theirs"})" << "\n";
    Client client(configuration());
    EXPECT_EQ(client.queuedEventCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(live));
}

TEST_F(ClientTest, ATornLastLineOfTheOutboxIsEndedBeforeTheNextBatch) {
    const auto outbox = data.path() / "outbox.jsonl";
    // The second line lacks a line end.
    std::ofstream(outbox, std::ios::binary) << R"({"api_key":"k","events":[)" << "\n"
                                            << R"({"api_key":"k","ev)";
    OutboxUploadTarget target(outbox);
    // The target ends the torn line before appending, so the new batch is a line of its own: 3
    // lines, and the third parses.
    ASSERT_TRUE(target.upload(json{{"api_key", "k"}, {"events", json::array()}}));
    std::ifstream in(outbox);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(json::parse(lines[2]), (json{{"api_key", "k"}, {"events", json::array()}}));
}

TEST_F(ClientTest, NumbersThatAreNotFiniteAreLeftOutWithAWarning) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    Client client(configuration());
    client.track("measured", {{"good", 1.5},
                              {"nan", nan},
                              {"list", foundation::Array{1, -infinity, 2}},
                              {"nested", foundation::Dictionary{{"inf", infinity}, {"ok", "x"}}}});
    client.identify(Identify().add("score", std::numeric_limits<float>::quiet_NaN()).add("visits", std::int64_t{1}));
    client.flush();

    const auto events = target->batches().at(0)["events"];
    // Non-finite values are left out rather than written as null; the list closes up to [1, 2],
    // and the "inf" key is dropped from "nested".
    EXPECT_EQ(events[0]["event_properties"],
              json::parse(R"({"good": 1.5, "list": [1, 2], "nested": {"ok": "x"}})"));
    EXPECT_EQ(events[1]["user_properties"], json::parse(R"({"$add": {"visits": 1}})"));
    EXPECT_EQ(target->batches().at(0).dump().find("null"), std::string::npos);
    const auto lines = logger->lines();
    // Each warning names the value's place, with list indexes in brackets and nested keys joined
    // by dots, and appears once.
    for (const std::string place : {"nan", "list[1]", "nested.inf", "score"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.find(" " + place + " is not a finite number") != std::string::npos;
                                }),
                  1)
            << place;
}

// A journal line nested 100,000 levels deep once overflowed the stack of every start; a
// journal that cannot be replayed whole is now set aside once, with one warning, and the
// events it did hold are queued.
TEST_F(ClientTest, AJournalThatCannotBeReplayedIsSetAsideOnce) {
    const auto directory = data.path() / "client";
    std::filesystem::create_directories(directory);
    const std::string dead = std::to_string(deadProcessId());
    const auto journal = directory / ("journal-" + dead + "-deep.jsonl");
    std::ofstream(journal, std::ios::binary)
        << R"({"event_type":"good","time":1})" << "\n"
        << R"({"event_type":"deep","p":)" << std::string(100'000, '[') << std::string(100'000, ']') << "}\n";
    {
        Client client(configuration());
        EXPECT_EQ(client.queuedEventCount(), 1u);
        client.flush();
    }
    EXPECT_EQ(target->eventTypes(), std::vector<std::string>{"good"});
    const auto lines = logger->lines();
    const auto warnings = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        // The warning names the journal's original path, not the claimed name it was read under.
        return line.starts_with("analytics journal " + journal.string() +
                                " cannot be replayed whole (line 2 is nested deeper than 512 levels); kept as set-aside-");
    });
    EXPECT_EQ(warnings, 1) << ::testing::PrintToString(lines);
    // The set-aside file no longer starts with "journal-", and no claimed file remains after the
    // flush.
    EXPECT_TRUE(journals(directory).empty());

    // The next start neither warns nor queues anything again.
    auto quiet = std::make_shared<CapturingLogger>();
    auto config = configuration();
    config.loggerProvider = quiet;
    Client next(config);
    // The set-aside file is not taken as a journal, so nothing is queued or warned about.
    EXPECT_EQ(next.queuedEventCount(), 0u);
    EXPECT_TRUE(quiet->lines().empty()) << ::testing::PrintToString(quiet->lines());
    std::size_t setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        setAside += entry.path().filename().string().starts_with("set-aside-journal-");
    EXPECT_EQ(setAside, 1u);
}

// A line is an event only when its "event_type" is a text and the line is read to its end; any
// other line sets the journal aside, and the events around it are queued.
TEST_F(ClientTest, AJournalLineThatIsNotAnEventSetsTheJournalAside) {
    using namespace std::string_literals;
    const auto directory = data.path() / "client";
    std::filesystem::create_directories(directory);
    // The string literal keeps the embedded NUL; without it the line would end at the NUL and the
    // hidden event would be lost.
    const std::string odd[] = {
        R"({"event_type":null,"time":2})",
        R"({"event_type":7,"time":2})",
        R"({"event_type":{"a":1},"time":2})",
        "{\"event_type\":\"cut\",\"time\":2}\0{\"event_type\":\"hidden\"}"s,
    };
    for (const auto& line : odd) {
        SCOPED_TRACE(line);
        // A fresh dead pid for each line gives each round a new journal name.
        const auto journal = directory / ("journal-" + std::to_string(deadProcessId()) + "-odd.jsonl");
        std::ofstream(journal, std::ios::binary) << R"({"event_type":"before","time":1})"s + "\n" + line +
                                                        "\n" + R"({"event_type":"after","time":3})" + "\n";
        auto quiet = std::make_shared<CapturingLogger>();
        auto recorded = std::make_shared<RecordingTarget>();
        auto config = configuration();
        config.loggerProvider = quiet;
        config.uploadTarget = recorded;
        {
            Client client(config);
            EXPECT_EQ(client.queuedEventCount(), 2u);
        }
        // Closing the client uploads the two queued events to this round's own target.
        EXPECT_EQ(recorded->eventTypes(), (std::vector<std::string>{"before", "after"}));
        const auto lines = quiet->lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& message) {
                                    return message.starts_with("analytics journal " + journal.string() +
                                                               " cannot be replayed whole (line 2 is not "
                                                               "an event); kept as set-aside-journal-");
                                }),
                  1)
            << ::testing::PrintToString(lines);
    }
}

// What stands where a journal of a process gone was is never waited on nor read whole.
TEST_F(ClientTest, AJournalThatIsNotAFileIsSetAsideAtOnce) {
    const auto directory = data.path() / "client";
    // The same 64 MiB cap as the journal read, so the entry is planted at the limit and the
    // expected reason text matches.
    constexpr std::size_t journalLimit = std::size_t{64} << 20;
    for (const auto& strange : foundation::testing::strangeFiles()) {
        const auto journal = directory / ("journal-" + std::to_string(deadProcessId()) + "-odd.jsonl");
        strange.place(journal, journalLimit);
        auto quiet = std::make_shared<CapturingLogger>();
        auto config = configuration();
        config.loggerProvider = quiet;
        // Starts at 1 so that a client that never answered fails the check for 0.
        std::size_t queued = 1;
        // The client claims the journal by renaming it: a pipe left waiting is found under any name.
        EXPECT_TRUE(foundation::testing::finishesWithoutWaiting([&] { queued = Client(config).queuedEventCount(); },
                                                                journal, std::chrono::seconds(10)))
            << strange.name << " was waited on";
        EXPECT_EQ(queued, 0u) << strange.name;
        const auto lines = quiet->lines();
        // Exactly one message: the set-aside warning.
        ASSERT_EQ(lines.size(), 1u) << strange.name << ": " << ::testing::PrintToString(lines);
        EXPECT_TRUE(lines[0].starts_with("analytics journal " + journal.string() + " cannot be replayed whole (" +
                                         strange.reason(journalLimit) + "); kept as set-aside-journal-"))
            << lines[0];
        EXPECT_TRUE(journals(directory).empty()) << strange.name;
    }
}

// Events that the target refused are said to be kept only when the journal holds them.
TEST_F(ClientTest, RefusedEventsAreSaidToBeKeptOnlyWhenTheJournalHoldsThem) {
    auto config = configuration();
    config.flushMaxRetries = 0;
    config.flushEventsOnClose = false;
    const auto directory = *config.storageDirectory;
    Client client(config);
    target->refuse(100);
    client.track("kept");
    client.flush();
    // The journal holds the refused event, so the report says it is kept.
    EXPECT_EQ(logger->lines().back(), "upload failed; 1 events kept for the next upload");
    ASSERT_EQ(journals(directory).size(), 1u);

    // The storage directory becomes a file: nothing can be written there any more.
    std::filesystem::rename(directory, data.path() / "moved");
    // The directory now names a regular file, so every journal write fails.
    std::ofstream(directory) << "not a folder";
    client.track("lost");
    client.flush();
    // Both events are still in memory but on no disk, which the report states.
    EXPECT_EQ(logger->lines().back(), "upload failed; 2 events could not be kept and are lost when the program ends");
    EXPECT_EQ(client.queuedEventCount(), 2u);
}

// On a full disk an earlier run's events cannot be copied into this run's journal: its journal
// stays, the report says they stay there rather than counting them as lost, and the next run
// takes them over. Once they are in that run's journal, the earlier one goes.
TEST_F(ClientTest, AnEarlierRunsEventsStayInItsJournalUntilTheyAreInANewOne) {
    auto config = configuration();
    config.flushMaxRetries = 0;
    config.flushEventsOnClose = false;
    const auto directory = *config.storageDirectory;
    { Client first(config); } // makes the device id while there is room
    // Five events of a process that is gone, which the client below claims.
    const auto journal = directory / ("journal-" + std::to_string(deadProcessId()) + "-full.jsonl");
    {
        std::ofstream out(journal, std::ios::binary);
        for (int i = 0; i < 5; ++i)
            out << R"({"event_type":"earlier)" << i << R"(","time":1})"
                << "\n";
    }
    target->refuse(100);
    {
        // With file sizes capped at 16 bytes, no event line fits, so this run's journal cannot be
        // written and the claimed file keeps the five events.
        const foundation::testing::ScopedFileSizeLimit full(16);
        Client client(config);
        EXPECT_EQ(client.queuedEventCount(), 5u);
        client.track("new");
        client.flush();
    }
    const auto lines = logger->lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "5 events of an earlier run stay in its journal for the next run"),
              lines.end())
        << ::testing::PrintToString(lines);
    // Only "new" is lost; the five earlier events are reported as staying behind.
    EXPECT_EQ(lines.back(),
              "upload failed; 1 events could not be kept and are lost when the program ends; 5 events "
              "stay in an earlier run's journal for the next run");
    std::string kept;
    for (const auto& file : journals(directory))
        kept += foundation::readStoredFile(file, std::size_t{1} << 20).bytes;
    // The only lines left on disk are the five in the claimed file.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 5) << kept;

    target->refuse(0);
    // The first client's destructor released its claim token, so a client of this same process may
    // take the claimed file over.
    Client next(config);
    EXPECT_EQ(next.queuedEventCount(), 5u);
    ASSERT_EQ(journals(directory).size(), 1u);
    // The claimed file went once its events were in the new journal.
    EXPECT_EQ(journals(directory)[0].filename().string().find("-claimed"), std::string::npos)
        << "the events are in the new journal alone";
    next.flush();
    EXPECT_EQ(target->eventTypes(),
              (std::vector<std::string>{"earlier0", "earlier1", "earlier2", "earlier3", "earlier4"}));
    // After the upload nothing is queued, so no journal file is left.
    EXPECT_TRUE(journals(directory).empty());
}

// A batch is written as JSON, so what is nested deeper than JSON is written here is cut off
// where it would pass the limit, with a warning, as a number that is not finite is.
TEST_F(ClientTest, PropertiesNestedTooDeepAreCutOffWithAWarning) {
    // 1001 levels of arrays, counting the innermost empty one.
    foundation::Value deep(foundation::Array{});
    for (int i = 0; i < 1000; ++i)
        deep = foundation::Value(foundation::Array{std::move(deep)});
    Client client(configuration());
    client.track("measured", {{"deep", deep}, {"ok", 1}});
    client.flush();
    const auto batch = target->batches().at(0);
    EXPECT_EQ(batch["events"][0]["event_properties"]["ok"], 1);
    const std::string text = batch.dump();
    EXPECT_FALSE(foundation::jsonNestedDeeperThan(text));
    // The dump is no deeper than the limit but deeper than one level less, so the cut came exactly
    // at the limit.
    EXPECT_TRUE(foundation::jsonNestedDeeperThan(text, foundation::maximumJsonDepth - 1)) << "cut at the limit";
    const auto lines = logger->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                // The warning gives the path down to the cut, beginning
                                // "deep[0][0]" and ending "[0]".
                                return line.starts_with("event \"measured\": property deep[0][0]") &&
                                       line.ends_with("[0] is nested too deep to send; left out");
                            }),
              1)
        << ::testing::PrintToString(lines);
}

TEST_F(ClientTest, TemporariesOfADeviceIdWriterThatWasKilledGoAtStart) {
    const auto directory = data.path() / "client";
    std::filesystem::create_directories(directory);
    // A temporary of a writer that is gone, and below it one whose pid is the running parent.
    const auto litter = directory / ("device_id.tmp-" + std::to_string(deadProcessId()) + "-0");
    const auto inProgress = directory / ("device_id.tmp-" + std::to_string(::getppid()) + "-0");
    std::ofstream(litter) << "half";
    std::ofstream(inProgress) << "half";
    Client client(configuration());
    EXPECT_FALSE(std::filesystem::exists(litter));
    EXPECT_TRUE(std::filesystem::exists(inProgress)) << "a live writer's file is left alone";
}

// Clients of one storage directory agree on one device id however many start at once, in one
// process or in several.
TEST_F(ClientTest, ClientsStartingAtOnceAgreeOnOneDeviceId) {
    constexpr int rounds = 10;
    constexpr int starts = 4;
    for (int round = 0; round < rounds; ++round) {
        const auto threadsDirectory = data.path() / ("threads-" + std::to_string(round));
        std::vector<std::string> ids(starts);
        {
            std::vector<std::thread> threads;
            for (int i = 0; i < starts; ++i)
                threads.emplace_back([&, i] {
                    auto config = configuration();
                    config.storageDirectory = threadsDirectory;
                    ids[i] = Client(config).deviceId().value();
                });
            for (auto& thread : threads)
                thread.join();
        }
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u) << "threads, round " << round;

        const auto processDirectory = data.path() / ("processes-" + std::to_string(round));
        std::vector<FILE*> pipes;
        for (int i = 0; i < starts; ++i)
            pipes.push_back(::popen((std::string(CLIENT_STARTER) + " '" + processDirectory.string() + "'").c_str(), "r"));
        std::set<std::string> processIds;
        for (FILE* pipe : pipes) {
            ASSERT_NE(pipe, nullptr);
            char line[128] = {};
            if (std::fgets(line, sizeof line, pipe))
                processIds.insert(std::string(line));
            // pclose answers 0 only when the child exited with status 0.
            EXPECT_EQ(::pclose(pipe), 0);
        }
        EXPECT_EQ(processIds.size(), 1u) << "processes, round " << round;
        const auto stored = foundation::readStoredFile(processDirectory / Client::deviceIdFileName, 256).bytes;
        // The stored device id must match the single line every child printed.
        EXPECT_EQ(std::set<std::string>{stored}, processIds);
    }
}

} // namespace
} // namespace analyticsclient
