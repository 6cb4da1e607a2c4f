// Runs the entry program as a user would: the built-in scenario against its golden output, a
// second run over the same store, and scenarios that must stop with a clear message.
#include "watch/core/WatchValueStore.h"

#include "foundation/Files.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/FullDisk.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using foundation::testing::filesStartingWith;

// The folder holding the golden output file, given at build time.
const std::filesystem::path testsDirectory = WATCH_HOST_TESTS_DIR;

// status stays -1 when the program could not be started or did not exit normally; out is its
// standard output and err its standard error.
struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Wraps text in single quotes for the shell command, so the text must hold no single quote of its
// own.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// before runs in the shell ahead of the program (limits it inherits, say).
Run runProgram(const std::string& arguments, const std::filesystem::path& scratch,
               const std::string& before = "") {
    // Standard error goes to a file in the scratch folder, since popen only captures standard
    // output.
    const auto errPath = scratch / "stderr.txt";
    const std::string command =
        before + quoted(WATCH_EXTENSION_PROGRAM) + " " + arguments + " 2>" + quoted(errPath.string());
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    // A command that cannot be started leaves status -1 and both texts empty.
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    std::size_t read = 0;
    // Standard output is read to its end before pclose, so the program never waits on a full pipe.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), read);
    const int status = pclose(pipe);
    // Only a normal exit gives its status; a program ended by a signal reads as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Standard error is read only after pclose has waited for the program, so the file is
    // complete.
    run.err = readFile(errPath);
    return run;
}

// Each test gets its own scratch folder from ScopedDataDirectory; write puts a file in it and
// returns its path.
class WatchExtensionProgram : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto path = scratch.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The program's data folder is "data" under the scratch folder, the same one the in-process
    // checks point UserDefaults at.
    std::string dataDirArgument() const { return "--data-dir " + quoted((scratch.path() / "data").string()); }

    foundation::testing::ScopedDataDirectory scratch;
};

TEST_F(WatchExtensionProgram, TheDefaultScenarioPrintsExactlyTheGoldenOutput) {
    // --fresh empties whatever an earlier run left, so the output depends on the built-in scenario
    // alone and can be compared byte for byte.
    auto run = runProgram(dataDirArgument() + " --fresh", scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, readFile(testsDirectory / "default-scenario.out"));
}

TEST_F(WatchExtensionProgram, ASecondRunSeesWhatTheFirstStoredUnlessFresh) {
    auto first = write("first.json", R"([{"step": "manualHeartRate", "value": 70, "id": "kept"}])");
    auto second = write("second.json", R"([{"step": "launch"}])");
    // The first run only stores a heart-rate reading with the id "kept".
    ASSERT_EQ(runProgram(dataDirArgument() + " " + quoted(first.string()), scratch.path()).status, 0);

    // Without --fresh the second run, which only launches, lists the reading the first one stored.
    auto again = runProgram(dataDirArgument() + " " + quoted(second.string()), scratch.path());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("watchHeartRateData: 1 record\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("kept"), std::string::npos);

    // The same scenario with --fresh lists no heart-rate records at all.
    auto fresh = runProgram(dataDirArgument() + " --fresh " + quoted(second.string()), scratch.path());
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_NE(fresh.out.find("watchHeartRateData: none"), std::string::npos) << fresh.out;
}

// Counts non-overlapping matches by searching again just past each one: "aa" occurs twice in
// "aaaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A sample older than the stored record makes the screen show that record again: the same
// texts, so no second printing; the extension going inactive prints only the screen's heading,
// not its unchanged elements again.
TEST_F(WatchExtensionProgram, TheScreenInFrontIsPrintedOnlyWhenWhatItShowsChanged) {
    // A reading of 97 at 10:00, then a sample dated 09:00, older than that reading, then the
    // extension going inactive.
    auto path = write("screen.json", R"([
        {"step": "clock", "date": "2026-12-16T10:00:00Z"},
        {"step": "manualOxygenSaturation", "value": 97, "id": "kept"},
        {"step": "healthSamples", "oxygenSaturation": [{"value": 0.9, "date": "2026-12-16T09:00:00Z"}]},
        {"step": "application", "state": "inactive"}])");
    auto run = runProgram(dataDirArgument() + " --fresh " + quoted(path.string()), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // At launch with no reading, then with the entered one.
    EXPECT_EQ(occurrences(run.out, "screen: NewTrackController\n"), 2u) << run.out;
    // The inactive state is printed once, as the heading alone.
    EXPECT_EQ(occurrences(run.out, "screen: NewTrackController, not active\n"), 1u) << run.out;
    // The element showing 97% appears once, though the older sample makes the screen show the
    // entered record again.
    EXPECT_EQ(occurrences(run.out, "  oxygenValue \"97%\"\n"), 1u) << run.out;
    // The inactive heading is the last thing printed before the end listing.
    EXPECT_NE(run.out.find("application state: inactive\nscreen: NewTrackController, not active\n== end =="),
              std::string::npos)
        << run.out;
}

// The user offers a face from its screen and refuses it: the tap is counted, the refusal
// printed, and nothing stored.
TEST_F(WatchExtensionProgram, AFaceTheUserRefusesLeavesTheSettingsAlone) {
    // A model step, opening the face screen, tapping its add button, then the platform answering
    // the offer with an error.
    auto path = write("face.json", R"([
        {"step": "model", "identifier": "Watch6,10"},
        {"step": "open", "screen": "WaveWatchFaceController"},
        {"step": "tap", "button": "addButton"},
        {"step": "watchFaceAnswer", "error": "The user declined."}])");
    auto run = runProgram(dataDirArgument() + " --fresh " + quoted(path.string()), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // No user id was set in this run, and analytics says so before it records the tap.
    EXPECT_NE(run.out.find("analytics: user id not set\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("analytics: track aw app add watch face add tap {\"watch_face\":\"blueWaves\"}\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("console: The user declined.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("watch-face library: refused WaveWatchFace.watchface: The user declined.\n"),
              std::string::npos)
        << run.out;
    // No line names the setting, so the refusal stored nothing under it.
    EXPECT_EQ(run.out.find("isWatchFaceSet"), std::string::npos) << run.out;
}

// The platform may ask for a complication before the extension has launched: the request makes
// the template factory, and with it the record store and the phone link.
TEST_F(WatchExtensionProgram, AComplicationRequestBeforeLaunchStartsTheRecordStore) {
    // The only step is a complication request; nothing asks for a launch.
    auto path = write("scenario.json", R"([
        {"step": "complicationRequest", "family": "graphicCorner", "identifier": "Oxygen_Saturation",
         "request": "currentEntry"}])");
    auto run = runProgram(dataDirArgument() + " --fresh " + quoted(path.string()), scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // No launch heading means the extension was never launched by a step.
    EXPECT_EQ(run.out.find("== launch =="), std::string::npos);
    const auto answer = run.out.find("outerTextProvider: \"SpO₂\"");
    const auto activation = run.out.find("console: WC Session activate");
    EXPECT_NE(answer, std::string::npos) << run.out;
    EXPECT_NE(activation, std::string::npos) << run.out;
    // The answer is printed before the session's activation, so answering did not wait for the
    // phone link.
    EXPECT_LT(answer, activation);
}

// However often the extension comes back, the first activation of the main screen starts the
// only query per type, and a later sample is handled once: stored rounded, shown and notified
// as the lists show it.
TEST_F(WatchExtensionProgram, SeveralActivationsLeaveOneQueryPerTypeAndOneHandlingOfASample) {
    // Two manual readings, a phone flag, two rounds of inactive and active, then a sample of each
    // type at 10:05.
    auto path = write("activations.json", R"([
        {"step": "clock", "date": "2026-12-16T10:00:00Z"},
        {"step": "manualOxygenSaturation", "value": 97, "id": "oxygen"},
        {"step": "manualHeartRate", "value": 70, "id": "pulse"},
        {"step": "userInfo", "data": {"everyNewValueNotificationSwitcher": true}},
        {"step": "application", "state": "inactive"},
        {"step": "application", "state": "active"},
        {"step": "application", "state": "inactive"},
        {"step": "application", "state": "active"},
        {"step": "healthSamples",
         "oxygenSaturation": [{"value": 0.914, "date": "2026-12-16T10:05:00Z"}],
         "heartRate": [{"value": 72.5, "date": "2026-12-16T10:05:00Z"}]}])");
    auto run = runProgram(dataDirArgument() + " --fresh " + quoted(path.string()), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string type :
         {"HKQuantityTypeIdentifierOxygenSaturation", "HKQuantityTypeIdentifierHeartRate"}) {
        // Each type's anchored query is started exactly once across both reactivations, and none
        // is stopped.
        EXPECT_EQ(occurrences(run.out, "health store: executeQuery HKAnchoredObjectQuery " + type + " "), 1u)
            << run.out;
        EXPECT_EQ(occurrences(run.out, "health store: stopQuery HKAnchoredObjectQuery " + type + "\n"), 0u);
    }
    // Authorization is asked more than once, so the single query is not from a single request.
    EXPECT_GT(occurrences(run.out, "health store: requestAuthorization "), 1u) << run.out;
    // The samples are the ninth step of the scenario; only the text from its heading to the end
    // listing is checked.
    const auto samples = run.out.find("== step 9: healthSamples ==");
    ASSERT_NE(samples, std::string::npos) << run.out;
    const std::string step = run.out.substr(samples, run.out.find("== end ==") - samples);
    // 0.914 as a percent sample shows and alerts as 91%, and 72.5 beats per minute shows as 73
    // BPM, each exactly once.
    EXPECT_EQ(occurrences(step, "body \"Your blood oxygen level is 91% today\""), 1u) << step;
    EXPECT_EQ(occurrences(step, "  oxygenValue \"91%\"\n"), 1u) << step;
    EXPECT_EQ(occurrences(step, "  pulseValue \"73 BPM\"\n"), 1u) << step;
    // The stored lists also print the rounded values.
    EXPECT_NE(step.find("   91 %  none  "), std::string::npos) << step;
    EXPECT_NE(step.find("   73 bpm  "), std::string::npos) << step;
}

// The main screen goes when the phone's flag turns the root to the three pages and again when
// a value saved by hand reloads them; the watch goes on storing its own samples and alerting
// on them all the same.
TEST_F(WatchExtensionProgram, SamplesAreStoredAndAlertedWhileTheMainScreenIsGone) {
    // Readings entered on the main screen, then the phone's flag set to false, samples five
    // minutes later, a value saved by hand through the picker, and one more oxygen sample.
    auto path = write("intake.json", R"([
        {"step": "clock", "date": "2026-12-16T10:00:00Z"},
        {"step": "model", "identifier": "Watch7,1"},
        {"step": "userInfo", "data": {"dangerousValueAlertSwitcher": true}},
        {"step": "manualOxygenSaturation", "value": 97, "id": "kept"},
        {"step": "manualHeartRate", "value": 70, "id": "pulse"},
        {"step": "userInfo", "data": {"shouldShowWatchNewTrack": false}},
        {"step": "clock", "advance": 300},
        {"step": "healthSamples",
         "oxygenSaturation": [{"value": 0.85, "id": "0D6F1C2B-3A4E-4B5C-9D8E-7F6A5B4C3D21",
                               "date": "2026-12-16T10:04:00Z"}],
         "heartRate": [{"value": 88, "id": "3A9C4F5E-6D7B-4E8F-A0B1-2C3D4E5F6A54",
                        "date": "2026-12-16T10:04:00Z"}]},
        {"step": "tap", "button": "bloodOxygenButton"},
        {"step": "picker", "item": "96 %"},
        {"step": "tap", "button": "saveButton"},
        {"step": "clock", "advance": 300},
        {"step": "healthSamples",
         "oxygenSaturation": [{"value": 0.84, "id": "1E7A2D3C-4B5F-4C6D-8E9F-0A1B2C3D4E32",
                               "date": "2026-12-16T10:09:00Z"}]}])");
    auto run = runProgram(dataDirArgument() + " --fresh " + quoted(path.string()), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The text from a heading up to the next "\n== " heading; a heading not found gives an empty
    // text.
    auto stepText = [&](const std::string& heading) {
        const auto from = run.out.find(heading);
        return from == std::string::npos ? std::string()
                                         : run.out.substr(from, run.out.find("\n== ", from + 1) - from);
    };
    // Step 6, the flag set to false, replaces the root with three pages.
    const auto flag = stepText("== step 6: userInfo ==");
    EXPECT_NE(flag.find("interface: root pages: TrackController | HeartRateLogs | OxygenSaturationLogs"),
              std::string::npos)
        << flag;
    // Step 8's oxygen sample of 0.85 raises the alert for 85% or lower, and both samples are kept
    // under the ids the scenario gave them.
    const auto first = stepText("== step 8: healthSamples ==");
    EXPECT_NE(first.find("body \"Your blood oxygen level has dropped to 85% or lower\""), std::string::npos)
        << first;
    EXPECT_NE(first.find("0D6F1C2B-3A4E-4B5C-9D8E-7F6A5B4C3D21"), std::string::npos) << first;
    EXPECT_NE(first.find("3A9C4F5E-6D7B-4E8F-A0B1-2C3D4E5F6A54"), std::string::npos) << first;
    // Step 13's 0.84 sample still alerts after the saved value reloaded the pages.
    const auto second = stepText("== step 13: healthSamples ==");
    EXPECT_NE(second.find("body \"Your blood oxygen level has dropped to 84% or lower\""), std::string::npos)
        << run.out;
    const auto end = run.out.substr(run.out.find("== end =="));
    // Four oxygen records at the end: the 97 entered by hand, the two samples and the 96 saved
    // from the picker.
    EXPECT_NE(end.find("watchOxygenSaturationsData: 4 records"), std::string::npos) << end;
    EXPECT_NE(end.find("1E7A2D3C-4B5F-4C6D-8E9F-0A1B2C3D4E32"), std::string::npos) << end;
}

// Reads until end of file or a failed read, then closes the descriptor in both cases.
std::string readAll(int fd) {
    std::string text;
    std::array<char, 4096> buffer;
    for (ssize_t read; (read = ::read(fd, buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(read));
    ::close(fd);
    return text;
}

// The program on a full disk: no file it writes may grow beyond room bytes (none by default),
// which holds for root too, unlike a folder without write permission. Reading goes on as before;
// what it prints goes through pipes, which the limit does not touch.
Run runOnAFullDisk(const std::vector<std::string>& arguments, rlim_t room = 0) {
    // Two pipes, one for each output stream of the child.
    int out[2];
    int err[2];
    Run run;
    // If a pipe cannot be made, status stays -1 and no child is started.
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return run;
    const pid_t child = ::fork();
    // The child code sets the limit, points its output streams at the pipes and replaces itself
    // with the program.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the program
        // Soft and hard limits are both room, so the program cannot raise the limit again.
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // The child closes every pipe end it holds after dup2, so the parent sees end of file once
        // the program exits.
        for (int fd : {out[0], out[1], err[0], err[1]})
            ::close(fd);
        // execv takes non-const strings; the argument strings are only passed, not changed.
        std::vector<char*> argv{const_cast<char*>(WATCH_EXTENSION_PROGRAM)};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv needs the list ended by a null pointer.
        argv.push_back(nullptr);
        ::execv(WATCH_EXTENSION_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Standard error is read on its own thread while standard output is read here, so a full pipe
    // on either side never blocks the program.
    std::thread errors([&] { run.err = readAll(err[0]); });
    run.out = readAll(out[0]);
    errors.join();
    int status = 0;
    ::waitpid(child, &status, 0);
    // A program ended by a signal reads as -1, as in runProgram.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Builds a scenario of count manual oxygen readings of 97, with ids prefix1 to prefixcount, one
// hour apart from firstHour on one day. Hours are zero-padded to two digits, so firstHour plus
// count must stay within 24: ("kept-", 8, 0) gives 00:00 to 07:00.
std::string manualReadings(const std::string& prefix, int count, int firstHour) {
    std::string steps;
    for (int i = 0; i < count; ++i)
        steps += std::string(steps.empty() ? "" : ",\n") +
                 R"({"step": "manualOxygenSaturation", "value": 97, "id": ")" + prefix +
                 std::to_string(i + 1) + R"(", "date": "2026-12-16T)" + (firstHour + i < 10 ? "0" : "") +
                 std::to_string(firstHour + i) + R"(:00:00Z"})";
    return "[" + steps + "]";
}

// The disk takes nothing: each step says that the list was not stored and why, and the end
// shows the eight readings the file holds, not the sixteen the program had in memory.
TEST_F(WatchExtensionProgram, OnAFullDiskTheReportSaysWhatTheFileHolds) {
    // The first run stores eight readings on a normal disk.
    auto first = write("first.json", manualReadings("kept-", 8, 0));
    ASSERT_EQ(runProgram(dataDirArgument() + " --fresh " + quoted(first.string()), scratch.path()).status, 0);

    auto second = write("second.json", manualReadings("lost-", 8, 10));
    // The second run has no room for any file and no --fresh, so its eight new readings join the
    // eight kept ones in memory only.
    auto run = runOnAFullDisk({"--data-dir", (scratch.path() / "data").string(), second.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("could not write "), std::string::npos) << run.err;
    const auto end = run.out.find("== end ==");
    ASSERT_NE(end, std::string::npos) << run.out;
    const std::string steps = run.out.substr(0, end);
    const std::string listing = run.out.substr(end);
    // The leading newline keeps "not stored" lines from matching; no step reports the list as
    // stored.
    EXPECT_EQ(steps.find("\nstored watchOxygenSaturationsData:"), std::string::npos) << steps;
    // Each of the eight reading steps reports the failed write.
    EXPECT_EQ(occurrences(steps, "not stored watchOxygenSaturationsData: could not write "), 8u) << steps;
    // "File too large" is the system's text for a write past the file-size limit.
    EXPECT_NE(steps.find(".plist: File too large\n"), std::string::npos) << steps;
    // The end listing reads the file, which still holds only the eight earlier readings, the
    // newest of them kept-8.
    EXPECT_NE(listing.find("watchOxygenSaturationsData: 8 records, newest first\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("kept-8"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("lost-"), std::string::npos) << listing;
}

// The store cannot be emptied: the run stops rather than play on as if the readings had gone.
TEST_F(WatchExtensionProgram, FreshOnAStoreThatCannotBeWrittenFailsAndKeepsTheReadings) {
    auto first = write("first.json", manualReadings("kept-", 8, 0));
    ASSERT_EQ(runProgram(dataDirArgument() + " --fresh " + quoted(first.string()), scratch.path()).status, 0);

    // --fresh on a disk with no room fails before any step plays, so nothing is printed on
    // standard output.
    auto run = runOnAFullDisk({"--data-dir", (scratch.path() / "data").string(), "--fresh", first.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--fresh: could not empty the store: "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    // A later run on a normal disk, without --fresh, still lists the eight readings.
    auto again = write("again.json", R"([{"step": "clock", "date": "2026-12-16T12:00:00Z"}])");
    auto after = runProgram(dataDirArgument() + " " + quoted(again.string()), scratch.path());
    EXPECT_NE(after.out.find("watchOxygenSaturationsData: 8 records, newest first\n"), std::string::npos)
        << after.out;
}

// A list the program did not write itself is described in the order it has.
TEST_F(WatchExtensionProgram, TheEndListingSaysInWhichOrderTheListIs) {
    // The test writes the store itself, through the same folder and domain name the program uses.
    foundation::UserDefaults::setDataDirectory(scratch.path() / "data");
    foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
    // Gives a date the given number of hours after one fixed moment.
    const auto at = [](double hours) {
        return foundation::Date::fromTimeIntervalSince1970(1797415200 + hours * 3600);
    };
    struct Case {
        std::vector<double> hours;
        const char* listing;
    };
    // Dates in falling order, rising order, mixed order, one date twice, and a single record, each
    // with the listing line it must produce.
    for (const auto& c : {Case{{3, 2, 1}, "watchHeartRateData: 3 records, newest first\n"},
                          Case{{1, 2, 3}, "watchHeartRateData: 3 records, oldest first\n"},
                          Case{{2, 3, 1}, "watchHeartRateData: 3 records, not in date order\n"},
                          Case{{1, 1}, "watchHeartRateData: 2 records, all of one date\n"},
                          Case{{1}, "watchHeartRateData: 1 record\n"}}) {
        std::vector<watch::HeartRate> list;
        // Records get ids h0, h1 and so on and the value 60; only their dates differ.
        for (std::size_t i = 0; i < c.hours.size(); ++i)
            list.push_back({"h" + std::to_string(i), at(c.hours[i]), 60});
        // Each case replaces the stored list, then plays a scenario that only sets the clock, so
        // the end listing shows the list as written.
        watch::saveWatchHeartRates(list);
        auto path = write("clock.json", R"([{"step": "clock", "date": "2026-12-16T12:00:00Z"}])");
        auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.listing), std::string::npos) << run.out;
    }
}

// A stored heart-rate list of count records a minute apart, newest first; those damaged picks
// hold their value as text, which no reader decodes.
foundation::Value heartRateList(int count, const std::string& idPrefix, bool (*damaged)(int)) {
    // Record i is dated i minutes before a fixed moment, so the list is newest first; a damaged
    // record holds its value as the text "61" instead of the number 60+i.
    foundation::Array list;
    for (int i = 0; i < count; ++i)
        list.push_back(foundation::Value(foundation::Dictionary{
            {"id", foundation::Value(idPrefix + std::to_string(i))},
            {"date", foundation::Value(foundation::Date::fromTimeIntervalSince1970(1797415200 - 60 * i))},
            {"value", damaged(i) ? foundation::Value("61") : foundation::Value(60 + i)}}));
    // The list is encoded as a property list and stored as a data value, the form the program
    // reads the list from.
    return foundation::Value(foundation::encodePropertyList(foundation::Value(list)));
}

// One record of three damaged: the list reads as none, as before, but the run that adds a
// reading keeps the three aside first and says so, naming the file and the key.
TEST_F(WatchExtensionProgram, ADamagedListIsKeptAsideByTheRunThatAddsAReading) {
    const auto data = scratch.path() / "data";
    foundation::UserDefaults::setDataDirectory(data);
    foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
    // Only the record at index 1 is damaged.
    const foundation::Value damaged = heartRateList(3, "good-", [](int i) { return i == 1; });
    ASSERT_TRUE(foundation::UserDefaults::standard().set(damaged, watch::keys::watchHeartRateData));
    const auto file = foundation::UserDefaults::standard().filePath();

    auto path = write("add.json", R"([{"step": "manualHeartRate", "value": 70, "id": "new"}])");
    auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The damaged list reads as none, so the list stored after the reading holds the new record
    // alone.
    EXPECT_NE(run.out.find("stored watchHeartRateData: 1 record\n"), std::string::npos) << run.out;
    // The copy is named after the store file, the key and an "unreadable-" suffix; exactly one
    // must exist.
    const auto aside = filesStartingWith(data, file.filename().string() + ".watchHeartRateData.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    // The warning on standard error names the store file, the key and the copy's path.
    EXPECT_NE(run.err.find("warning: unreadable value of user defaults file " + file.string() +
                           ", key watchHeartRateData kept as " + aside[0].string() + "\n"),
              std::string::npos)
        << run.err;
    // The copy decodes to a dictionary holding the key and the damaged value exactly as it was
    // stored.
    const auto kept = foundation::readStoredFile(aside[0], foundation::fileLimits::userDefaults);
    ASSERT_TRUE(kept);
    const auto decoded = foundation::decodePropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(kept.bytes.data()), kept.bytes.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded.value,
              foundation::Value(foundation::Dictionary{{watch::keys::watchHeartRateData, damaged}}));
}

// The damaged list's copy cannot be made (here its long name does not fit where the store is;
// on a full disk its bytes would not), though the list that would replace it can: the reading
// is not stored, the run fails, and the file keeps the list byte for byte.
TEST_F(WatchExtensionProgram, ADamagedListThatCannotBeKeptAsideIsNotReplaced) {
    // Room for the store's and the analytics client's own names, not for the copy's.
    const auto data = foundation::testing::folderWithRoomFor(scratch.path(), 64);
    // The store lives in a folder whose names can be at most 64 long.
    foundation::UserDefaults::setDataDirectory(data);
    foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
    // Twenty records, with those at index 1 and 11 damaged.
    ASSERT_TRUE(foundation::UserDefaults::standard().set(
        heartRateList(20, "reading-", [](int i) { return i % 10 == 1; }), watch::keys::watchHeartRateData));
    // The date the launch would store, so that only the reading changes the file.
    ASSERT_TRUE(foundation::UserDefaults::standard().set(
        foundation::Value(foundation::Date::fromTimeIntervalSince1970(1797411600)),
        watch::keys::lastMeasuredOxygenDate));
    const auto file = foundation::UserDefaults::standard().filePath();
    // The file's bytes before the run, compared after it.
    const std::string before = readFile(file);

    auto path = write("add.json", R"([{"step": "clock", "date": "2026-12-16T09:00:00Z"},
                                      {"step": "manualHeartRate", "value": 70, "id": "new"}])");
    auto run =
        runProgram("--data-dir " + quoted(data.string()) + " " + quoted(path.string()), scratch.path());
    // The failed keep-aside fails the run with status 1, though every step played.
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string reason =
        "could not write " + file.string() +
        ": could not keep the unreadable value of key watchHeartRateData aside: File name too long";
    // The step reports the reason, and standard error repeats the same reason after the program's
    // name.
    EXPECT_NE(run.out.find("not stored watchHeartRateData: " + reason + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "KavelinWatchApp_Extension: " + reason + "\n");
    // The file is left exactly as it was, so the damaged list is not replaced.
    EXPECT_EQ(readFile(file), before);
}

// A NaN stored under a setting is what the file holds after every write: no step reports it as
// changed or as not stored.
TEST_F(WatchExtensionProgram, AStoredNaNIsNeitherChangedNorNotStored) {
    foundation::UserDefaults::setDataDirectory(scratch.path() / "data");
    foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
    // A NaN is stored under the setting before the program runs.
    ASSERT_TRUE(
        foundation::UserDefaults::standard().set(foundation::Value(std::numeric_limits<double>::quiet_NaN()),
                                                 watch::keys::iswatchDangerousValueOxygen));
    auto path = write("add.json", R"([{"step": "manualHeartRate", "value": 70, "id": "new"},
                                      {"step": "manualHeartRate", "value": 71, "id": "newer"}])");
    auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string steps = run.out.substr(0, run.out.find("== end =="));
    // No step names the setting, so neither stored NaN read back counts as a change.
    EXPECT_EQ(steps.find("iswatchDangerousValueOxygen"), std::string::npos) << steps;
    // Both readings are reported as stored.
    EXPECT_EQ(occurrences(steps, "stored watchHeartRateData: "), 2u) << steps;
    // The end listing prints the setting's value as nan.
    EXPECT_NE(run.out.find("  iswatchDangerousValueOxygen = nan\n"), std::string::npos) << run.out;
}

// The phone's keychain item cannot be written (a folder stands at its name): the step says so,
// and the run ends with the file named on standard error and status 1, as for the store.
TEST_F(WatchExtensionProgram, AKeychainItemThatCannotBeWrittenFailsTheRun) {
    // A folder with something inside stands where the keychain file would go, so no file can take
    // its name.
    const auto items = scratch.path() / "data" / "keychain.plist";
    std::filesystem::create_directories(items / "inside");
    auto path = write("keychain.json", R"([{"step": "keychain", "userId": "user-7"}, {"step": "launch"}])");
    auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
    // The unwritable item fails the run with status 1, like an unwritable store.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("keychain: not stored: could not write " + items.string() + ": "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("could not write " + items.string() + ": "), std::string::npos) << run.err;
    // The failed write does not stop the scenario; it still reaches the end listing.
    EXPECT_NE(run.out.find("== end =="), std::string::npos) << "the run goes on";
}

// A keychain file that does not decode may hold another account's item: it is kept aside, with
// a warning, before the phone's item is written.
TEST_F(WatchExtensionProgram, AKeychainFileThatDoesNotDecodeIsKeptAside) {
    const auto data = scratch.path() / "data";
    std::filesystem::create_directories(data);
    // Bytes that start like a binary property list but do not decode.
    const std::string damaged = "bplist00 another account's item, cut";
    std::ofstream(data / "keychain.plist", std::ios::binary) << damaged;
    auto path = write("keychain.json", R"([{"step": "keychain", "userId": "user-7"}, {"step": "launch"}])");
    auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The phone's item is written and its user id reaches analytics after the launch.
    EXPECT_NE(run.out.find("analytics: user id user-7\n"), std::string::npos) << run.out;
    const auto aside = filesStartingWith(data, "keychain.plist.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    // The copy holds the damaged bytes unchanged.
    EXPECT_EQ(readFile(aside[0]), damaged);
    EXPECT_NE(run.err.find("warning: unreadable keychain file " + (data / "keychain.plist").string() +
                           " kept as " + aside[0].string() + "\n"),
              std::string::npos)
        << run.err;
}

// The size a PNG file declares in its header, or 0 × 0 when it is not one.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& path) {
    // A file shorter than 24 bytes, or without "PNG" at bytes 1 to 3, reads as 0 × 0.
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // Reads a big-endian 32-bit word; width and height sit at bytes 16 and 20 of the header chunk
    // in the PNG standard.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

TEST_F(WatchExtensionProgram, DrawWritesEveryRectangularComplicationAndASheet) {
    const auto folder = scratch.path() / "pictures";
    auto run = runProgram(dataDirArgument() + " --fresh --draw " + quoted(folder.string()), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Three designs, two states and two modes: twelve pictures, each checked for its size.
    for (const char* design : {"wave", "gradient", "twoColor"})
        for (const char* state : {"normal", "firstTime"})
            for (const char* mode : {"fullColor", "accented"}) {
                const auto file = folder / (std::string(design) + "-" + state + "-" + mode + ".png");
                // 171 × 54 points at the watch's scale of 2.
                EXPECT_EQ(pngSize(file), std::make_pair(342u, 108u)) << file;
            }
    // The contact sheet must be wider than four pictures and taller than three at one point per
    // pixel.
    const auto [width, height] = pngSize(folder / "complications.png");
    EXPECT_GT(width, 4u * 171);
    EXPECT_GT(height, 3u * 54);

    // A folder that cannot be made is named, and the run fails.
    write("file", "x");
    // A folder cannot be made under a regular file, so drawing into that path must fail.
    auto blocked = runProgram(
        dataDirArgument() + " --draw " + quoted((scratch.path() / "file" / "in").string()), scratch.path());
    EXPECT_EQ(blocked.status, 1);
    // The message on standard error names the path that could not be made.
    EXPECT_NE(blocked.err.find("file/in"), std::string::npos) << blocked.err;
}

TEST_F(WatchExtensionProgram, InvalidJsonStopsWithStatusTwo) {
    auto path = write("broken.json", R"([{"step": "launch"},)");
    auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
    // 2 is the status for bad input, used for every scenario that cannot be read or played.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("not valid JSON"), std::string::npos) << run.err;
    // Nothing plays when the JSON is cut short, so standard output stays empty.
    EXPECT_EQ(run.out, "");

    auto notAList = write("object.json", R"({"step": "launch"})");
    run = runProgram(dataDirArgument() + " " + quoted(notAList.string()), scratch.path());
    // Valid JSON that is not a list is refused with its own message.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("expected a list of steps"), std::string::npos) << run.err;

    // A scenario file that does not exist is refused with the same status.
    run = runProgram(dataDirArgument() + " " + quoted((scratch.path() / "missing.json").string()),
                     scratch.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
}

// A scenario is read to its last byte: a NUL, where the JSON parser would stop as at the end,
// or anything after the list stops the run before its first step, naming the byte.
TEST_F(WatchExtensionProgram, AScenarioIsReadToItsLastByte) {
    using namespace std::string_literals;
    // A valid one-step scenario that each case damages.
    const std::string steps = R"([{"step": "manualHeartRate", "value": 70}])";
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {steps + "\0garbage"s, "not valid JSON: a NUL byte at byte offset " + std::to_string(steps.size())},
        {"[\0"s + steps + "]", "not valid JSON: a NUL byte at byte offset 1"},
        {steps + " []",
         "not valid JSON: parse error at line 1, column " + std::to_string(steps.size() + 2) +
             ": syntax error while parsing value - unexpected '['; expected end of input (byte offset " +
             std::to_string(steps.size() + 1) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto path = write("cut.json", c.text);
        auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "KavelinWatchApp_Extension: " + path.string() + ": " + c.reason + "\n");
        EXPECT_EQ(run.out, "");
        // The data folder was never made, so the run stopped before any step touched the store.
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data")) << "nothing was played";
    }
}

// The warning that the defaults file could not be read, and was kept aside, is for the user on
// standard error; the report on standard output stays what happened.
TEST_F(WatchExtensionProgram, AnUnreadableDefaultsFileIsWarnedAboutOnStandardError) {
    std::filesystem::create_directories(scratch.path() / "data");
    // A store file whose contents are not a property list.
    const auto stored = write("data/com.kavelin.watchapp.watchkitextension.plist", "not a property list");
    const auto path = write("one.json", R"([{"step": "manualHeartRate", "value": 70, "id": "new"}])");
    auto run = runProgram(dataDirArgument() + " " + quoted(path.string()), scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The warnings stay off standard output, which only reports the steps.
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
    // The run starts over from an empty store and stores the new reading.
    EXPECT_NE(run.out.find("watchHeartRateData: 1 record"), std::string::npos) << run.out;
    // Standard error carries both the warning that the file cannot be read and the one saying
    // where it was kept.
    EXPECT_NE(run.err.find("warning: user defaults file " + stored.string() + " cannot be read"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("warning: unreadable user defaults file " + stored.string() + " kept as "),
              std::string::npos)
        << run.err;
}

// Names someone else may have prepared in the data folder: symbolic links at the temporary files
// this very run makes, at the outbox and the device id, and a hard link at the device id's lock.
// None is written through, and the run prints and stores what it does in a clean folder.
TEST_F(WatchExtensionProgram, LinksPlantedAtTheNamesOfItsFilesAreNeverWrittenThrough) {
    namespace fs = std::filesystem;
    const auto data = scratch.path() / "data";
    fs::create_directories(data / "analytics");
    // A file outside the data folder that every planted link points at.
    const auto target = write("elsewhere", "not ours\n");
    // Its permissions, checked after the run to be unchanged.
    const auto readable =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(target, readable);
    // Symbolic links at the outbox and the device id, and a hard link at the device id's lock.
    fs::create_symlink(target, data / "analytics/outbox.jsonl");
    fs::create_symlink(target, data / "analytics/device_id");
    fs::create_hard_link(target, data / "analytics/device_id.lock");
    const std::string store = "com.kavelin.watchapp.watchkitextension.plist";
    // The planter command takes the target, the argument 3 and the three names the run writes.
    std::string planter = quoted(LINK_PLANTER) + " " + quoted(target.string()) + " 3";
    for (const auto* name : {store.c_str(), "keychain.plist", "analytics/device_id"})
        planter += " " + quoted((data / name).string());

    // The planter runs through runProgram's before, followed by "--" and then the program's own
    // command.
    auto run = runProgram(dataDirArgument() + " --fresh", scratch.path(), planter + " -- ");
    EXPECT_EQ(run.status, 0) << run.err;
    // The output must still be the golden one, as in a clean folder.
    EXPECT_EQ(run.out, readFile(testsDirectory / "default-scenario.out"));
    // The events are kept for the next upload instead of being written through the planted outbox
    // link.
    EXPECT_NE(run.err.find("events kept for the next upload"), std::string::npos) << run.err;
    // The target's contents and permissions are unchanged.
    EXPECT_EQ(readFile(target), "not ours\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, readable);
    for (const auto* name : {store.c_str(), "keychain.plist", "analytics/device_id"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / name))) << name;
    // The outbox link is still in place, since the run did not write through it.
    EXPECT_TRUE(fs::is_symlink(data / "analytics/outbox.jsonl"));
}

// name is the test's name, step the JSON of the fourth step, and message a part that standard
// error must contain.
struct MalformedStep {
    const char* name;
    const char* step;
    const char* message;
};

// gtest prints a failing case by its name.
void PrintTo(const MalformedStep& step, std::ostream* out) {
    *out << step.name;
}

class MalformedStepTest : public WatchExtensionProgram,
                          public ::testing::WithParamInterface<MalformedStep> {};

// Three good steps come first, then the malformed step as step 4, then a fifth that must never
// play.
TEST_P(MalformedStepTest, StopsNamingTheStepAndFieldAndKeepsEarlierSteps) {
    const std::string scenario = std::string(R"([{"step": "clock", "date": "2026-12-16T09:00:00Z"},
                        {"step": "userInfo", "data": {"dangerousOxygenValue": 91}},
                        {"step": "manualOxygenSaturation", "value": 97, "id": "before"},
                        )") + GetParam().step +
                                 R"(,
                        {"step": "manualOxygenSaturation", "value": 90, "id": "after"}])";
    auto path = write("scenario.json", scenario);
    auto run = runProgram(dataDirArgument() + " --fresh " + quoted(path.string()), scratch.path());
    // A malformed step stops the run with status 2, and the end listing is never reached.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("== end =="), std::string::npos);

    // What the first steps stored is on disk; the steps after the bad one never ran.
    foundation::UserDefaults::setDataDirectory(scratch.path() / "data");
    foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
    auto& defaults = foundation::UserDefaults::standard();
    // The threshold sent in step 2 was written to disk before the run stopped.
    EXPECT_EQ(defaults.doubleValue("iswatchDangerousValueOxygen"), 91.0);
    // The last "stored" report must include the "before" reading.
    const auto stored = run.out.substr(run.out.rfind("stored watchOxygenSaturationsData"));
    EXPECT_NE(stored.find("before"), std::string::npos);
    // The fifth step's id appears nowhere, so it was never read into a step.
    EXPECT_EQ(run.out.find("after"), std::string::npos);
    ASSERT_TRUE(defaults.data("watchOxygenSaturationsData"));
}

// Far deeper than the stack could take if the value were walked by recursion.
const std::string deeplyNestedStep =
    R"({"step": "userInfo", "data": {"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";

// Each case is named after its name member, so a failure shows which malformed step it was.
INSTANTIATE_TEST_SUITE_P(
    Steps, MalformedStepTest,
    ::testing::Values(
        MalformedStep{"notAnObject", R"(42)", "step 4: expected an object"},
        MalformedStep{"noKind", R"({"value": 1})", "step 4: field \"step\": missing"},
        MalformedStep{"unknownKind", R"({"step": "dance"})",
                      "step 4: field \"step\": unknown kind \"dance\""},
        MalformedStep{"unknownField", R"({"step": "screens", "colour": 1})",
                      "field \"colour\": unknown field"},
        MalformedStep{"dataNotObject", R"({"step": "userInfo", "data": [1]})",
                      "step 4 (userInfo): field \"data\": expected an object"},
        MalformedStep{"nullInData", R"({"step": "applicationContext", "data": {"a": [null]}})",
                      "step 4 (applicationContext): field \"data\": value.a[0]: null"},
        MalformedStep{"dataIsADate", R"({"step": "userInfo", "data": {"$date": "2026-12-16T09:30:00Z"}})",
                      "step 4 (userInfo): field \"data\": expected an object"},
        MalformedStep{"replyIsData", R"({"step": "forceLoadRequest", "reply": {"$data": "AAAA"}})",
                      "step 4 (forceLoadRequest): field \"reply\": expected an object"},
        MalformedStep{"deeplyNested", deeplyNestedStep.c_str(), "field \"data\": value.x[0][0][0]"},
        MalformedStep{"badDate", R"({"step": "userInfo", "data": {"d": {"$date": "yesterday"}}})",
                      "field \"data\": value.d: \"$date\""},
        MalformedStep{"readingTooLarge", R"({"step": "manualHeartRate", "value": 70000})",
                      "step 4 (manualHeartRate): field \"value\": expected a whole number from 0 to 65535"},
        MalformedStep{"readingFraction", R"({"step": "manualOxygenSaturation", "value": 97.5})",
                      "field \"value\": expected a whole number"},
        MalformedStep{"readingMissing", R"({"step": "manualOxygenSaturation"})", "field \"value\": missing"},
        MalformedStep{"badActivation", R"({"step": "session", "activation": "on"})", "field \"activation\""},
        MalformedStep{"flagAsText", R"({"step": "session", "reachable": "yes"})",
                      "step 4 (session): field \"reachable\": expected true or false"},
        MalformedStep{"removeWithoutId", R"({"step": "remove"})",
                      "step 4 (remove): field \"oxygenSaturation\""},
        MalformedStep{"clockWithoutDate", R"({"step": "clock"})", "step 4 (clock): field \"date\""},
        MalformedStep{"clockDateInYear0", R"({"step": "clock", "date": "0000-06-01T00:00:00Z"})",
                      "step 4 (clock): field \"date\": expected a date of the form 2026-12-16T09:30:00Z in "
                      "the years 1 to 9999"},
        MalformedStep{"timelineFractionLimit",
                      R"({"step": "complicationRequest", "family": "graphicCorner", "identifier": "x",
                          "request": "timeline", "after": "2026-12-16T09:00:00Z", "limit": 2.5})",
                      "field \"limit\": expected a whole number from 0 to 1000"},
        MalformedStep{"complicationsNotObjects",
                      R"({"step": "complications", "active": ["Oxygen_Saturation"]})",
                      "field \"active\": expected a list of {\"family\", \"identifier\"} objects or null"},
        MalformedStep{"complicationsUnknownFamily",
                      R"({"step": "complications", "active": [{"family": "corner", "identifier": "x"}]})",
                      "step 4 (complications): field \"active\""},
        MalformedStep{
            "complicationsExtraField",
            R"({"step": "complications", "active": [{"family": "graphicCorner", "identifier": "x", "a": 1}]})",
            "step 4 (complications): field \"active\""},
        MalformedStep{
            "requestUnknownKind",
            R"({"step": "complicationRequest", "family": "graphicCorner", "identifier": "x", "request": "past"})",
            "field \"request\": expected \"currentEntry\", \"sampleTemplate\" or \"timeline\""},
        MalformedStep{
            "requestUnknownFamily",
            R"({"step": "complicationRequest", "family": "large", "identifier": "x", "request": "currentEntry"})",
            "field \"family\": unknown family \"large\""},
        MalformedStep{
            "requestWithoutIdentifier",
            R"({"step": "complicationRequest", "family": "graphicCorner", "request": "currentEntry"})",
            "step 4 (complicationRequest): field \"identifier\": missing"},
        MalformedStep{
            "timelineWithoutAfter",
            R"({"step": "complicationRequest", "family": "graphicCorner", "identifier": "x", "request": "timeline"})",
            "field \"after\": missing"},
        MalformedStep{"afterOnCurrentEntry",
                      R"({"step": "complicationRequest", "family": "graphicCorner", "identifier": "x",
                          "request": "currentEntry", "after": "2026-12-16T09:00:00Z"})",
                      "field \"after\": only a timeline request takes it"},
        MalformedStep{"timelineNegativeLimit",
                      R"({"step": "complicationRequest", "family": "graphicCorner", "identifier": "x",
                          "request": "timeline", "after": "2026-12-16T09:00:00Z", "limit": -1})",
                      "field \"limit\": expected a whole number from 0 to 1000"},
        MalformedStep{"clockDateAndAdvance",
                      R"({"step": "clock", "date": "2026-12-16T09:00:00Z", "advance": 5})",
                      "step 4 (clock): field \"advance\": give \"date\" or \"advance\", not both"},
        MalformedStep{
            "clockAdvancePastYear9999", R"({"step": "clock", "advance": 1e308})",
            "step 4 (clock): field \"advance\": the clock would move to a date outside the years 1 to "
            "9999"},
        MalformedStep{
            "clockAdvanceBeforeYear1", R"({"step": "clock", "advance": -1e18})",
            "step 4 (clock): field \"advance\": the clock would move to a date outside the years 1 to "
            "9999"},
        MalformedStep{"unknownTimeZone", R"({"step": "clock", "timeZone": "Mars/Olympus"})",
                      "step 4 (clock): field \"timeZone\": unknown time zone \"Mars/Olympus\""},
        MalformedStep{"replyAndError", R"({"step": "forceLoadRequest", "reply": {}, "error": "x"})",
                      "field \"error\""},
        MalformedStep{"tapMissingButton", R"({"step": "tap", "button": "saveButton"})",
                      "step 4 (tap): field \"button\": no button \"saveButton\" on \"NewTrackController\""},
        MalformedStep{"pickerWithoutPicker", R"({"step": "picker", "item": "96 %"})",
                      "field \"item\": no picker on \"NewTrackController\""},
        MalformedStep{"swipeWithoutPages", R"({"step": "swipe", "page": 2})",
                      "field \"page\": no pages in front"},
        MalformedStep{"backFromNothing", R"({"step": "back"})", "there is no screen to go back from"},
        MalformedStep{"unknownState", R"({"step": "application", "state": "asleep"})",
                      "field \"state\": expected \"active\", \"inactive\" or \"background\""},
        MalformedStep{"openUnknownScreen", R"({"step": "open", "screen": "Nowhere"})",
                      "no screen \"Nowhere\" in the storyboard"},
        MalformedStep{"answerWithoutOffer", R"({"step": "watchFaceAnswer", "added": true})",
                      "no watch face waits for an answer"},
        MalformedStep{"answerTwice", R"({"step": "watchFaceAnswer", "added": true, "error": "x"})",
                      "field \"added\": give"},
        MalformedStep{"modelWithoutIdentifier", R"({"step": "model"})", "field \"identifier\": missing"},
        MalformedStep{"localeWithoutIdentifier", R"({"step": "locale"})", "field \"identifier\": missing"},
        MalformedStep{"userInfoNotObject", R"({"step": "complicationLaunch", "userInfo": [1]})",
                      "field \"userInfo\": expected an object"},
        MalformedStep{"samplesMissing", R"({"step": "healthSamples"})",
                      "step 4 (healthSamples): field \"oxygenSaturation\": give samples"},
        MalformedStep{"samplesNotAList", R"({"step": "healthSamples", "heartRate": {"value": 70}})",
                      "field \"heartRate\": expected a list of samples"},
        MalformedStep{"sampleWithoutValue",
                      R"({"step": "healthSamples", "oxygenSaturation": [{"value": 0.9}, {}]})",
                      "field \"oxygenSaturation[1].value\": expected a number"},
        MalformedStep{"sampleValueAsText", R"({"step": "healthSamples", "heartRate": [{"value": "70"}]})",
                      "field \"heartRate[0].value\": expected a number"},
        MalformedStep{"sampleIdNotUUID",
                      R"({"step": "healthSamples", "heartRate": [{"value": 70, "id": "h1"}]})",
                      "field \"heartRate[0].id\": expected a UUID text"},
        MalformedStep{"sampleBadDate",
                      R"({"step": "healthSamples", "heartRate": [{"value": 70, "date": "now"}]})",
                      "field \"heartRate[0].date\": expected a date"},
        MalformedStep{"sampleUnknownField",
                      R"({"step": "healthSamples", "heartRate": [{"value": 70, "bpm": 1}]})",
                      "field \"heartRate[0].bpm\": unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A scenario's value costs memory in proportion to its size however deep it nests: 500 objects
// inside each other under 10 KB keys (a 5 MB file) play within a 400 MB address space, where a
// text of the place inside the value kept at every level would take more than a gigabyte.
TEST_F(WatchExtensionProgram, ADeepValueWithLongKeysTakesMemoryInProportionToItsSize) {
#ifdef KAVELIN_SANITIZED
    // Sanitizer builds need more memory than the limit allows, so the test is skipped there.
    GTEST_SKIP() << "the sanitizers' own memory does not fit the limit";
#endif
    // 500 nested objects, each under a key of its level number followed by 10240 "k"s, about 5 MB
    // in all.
    std::string opening, closing;
    for (int level = 0; level < 500; ++level) {
        opening += "{\"" + std::to_string(level) + std::string(10240, 'k') + "\": ";
        closing += "}";
    }
    const auto path = write("deep.json", "[{\"step\": \"userInfo\", \"data\": {\"nested\": " + opening + "1" +
                                             closing + "}}]");
    // ulimit -v takes kilobytes, so the program gets about 400 MB of address space.
    auto run = runProgram(dataDirArgument() + " --fresh " + quoted(path.string()), scratch.path(),
                          "ulimit -v 400000; ");
    EXPECT_EQ(run.status, 0) << run.err;
    // The step heading shows that the deep value was read and the step played within the limit.
    EXPECT_NE(run.out.find("== step 1: userInfo ==\n"), std::string::npos) << run.out.substr(0, 2000);
}
