// Stored lists must read the same here and in another property-list implementation: the
// fixtures were written by Python's plistlib (make_fixtures.py beside them), and lists written
// here are read back by that script.
#include "watch/core/HeartRate.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/RecordCoding.h"

#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace watch {
namespace {

using foundation::Date;

// The fixture files and the make_fixtures.py checker script are both looked up under this
// directory.
const std::filesystem::path fixtures = WATCH_FIXTURES_DIR;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty stream and so
// empty Data, which decodeRecords reads as nothing.
foundation::Data readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return foundation::Data(std::istreambuf_iterator<char>(in), {});
}

// Whole hours and minutes after the base instant. For example, at(9, 30) adds 9*3600 + 30*60 =
// 34200 seconds, giving 1797413400.
Date at(int hour, int minute) {
    // 2026-12-16 00:00:00 UTC
    return Date::fromTimeIntervalSince1970(1797379200.0 + hour * 3600 + minute * 60);
}

// The same three records are expected from both encodings. SCOPED_TRACE names the file in any
// failure message.
TEST(PropertyListInterop, ReadsOxygenListsFromPlistlibInBothFormats) {
    for (const char* name : {"oxygen_saturations_binary.plist", "oxygen_saturations_xml.plist"}) {
        SCOPED_TRACE(name);
        auto records = decodeRecords<OxygenSaturation>(readFile(fixtures / name));
        // An ASSERT failure returns from the whole test, so a failing first file skips the second
        // format.
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 3u);
        EXPECT_EQ((*records)[0].id, "6F9619FF-8B86-D011-B42D-00C04FC964FF");
        EXPECT_EQ((*records)[0].date, at(9, 30));
        EXPECT_EQ((*records)[0].value, 97);
        EXPECT_EQ((*records)[0].calculatedValue, "normal");
        EXPECT_EQ((*records)[1].calculatedValue, "low");
        EXPECT_EQ((*records)[2].id, "phone-id-3");
        // 65535 is the largest std::uint16_t, so the top of the value range must survive the other
        // writer.
        EXPECT_EQ((*records)[2].value, 65535);
        // Record 2 is dated 7:00, earlier than record 0 at 9:30. Decoding keeps the stored order
        // and does not sort.
        EXPECT_EQ((*records)[2].date, at(7, 0));
    }
}

TEST(PropertyListInterop, ReadsHeartRatesFromPlistlib) {
    auto records = decodeRecords<HeartRate>(readFile(fixtures / "heart_rates_binary.plist"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].value, 64);
    EXPECT_EQ((*records)[0].date, at(9, 31));
    // A value of zero is a valid reading, not a missing one.
    EXPECT_EQ((*records)[1].value, 0);
}

// One record lacking a key makes the whole list decode as nothing.
TEST(PropertyListInterop, APlistlibListWithOneRecordMissingAKeyReadsAsNothing) {
    EXPECT_FALSE(
        decodeRecords<OxygenSaturation>(readFile(fixtures / "oxygen_saturations_missing_key.plist")));
}

// Runs the script in "check" mode for one kind and file. Paths are single-quoted so spaces
// survive, and 2>&1 folds error text into the returned output. Returns the exit code with the
// output, or -1 when popen fails or the child did not exit normally.
std::pair<int, std::string> runChecker(const char* kind, const std::filesystem::path& file) {
    const std::string command = std::string(PYTHON3_EXECUTABLE) + " '" +
                                (fixtures / "make_fixtures.py").string() + "' check " + kind + " '" +
                                file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, {}};
    std::string output;
    std::array<char, 256> buffer;
    // fgets reads at most 255 characters at a time. Longer lines arrive in pieces, and appending
    // them keeps the output byte for byte.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Writes one list of each kind with encodeRecords and checks the script's printout of each.
TEST(PropertyListInterop, PlistlibReadsListsWrittenHere) {
    foundation::testing::ScopedDataDirectory scratch;
    const std::vector<OxygenSaturation> oxygen{{"A-1", at(9, 30), 97, "none"},
                                               {"A-2", at(8, 0), 65535, "extreme"}};
    const std::vector<HeartRate> heartRates{{"H-1", at(9, 31), 64}};

    const auto oxygenFile = scratch.path() / "oxygen.plist";
    const auto heartRateFile = scratch.path() / "heart_rates.plist";
    for (auto [path, bytes] : {std::pair{oxygenFile, encodeRecords(oxygen)},
                               std::pair{heartRateFile, encodeRecords(heartRates)}}) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The script prints one line per record: id, seconds since 1970, value and, for oxygen, the
    // class text. For example, at(9, 30) prints as 1797413400 and at(8, 0) as 1797408000.
    auto [oxygenStatus, oxygenOutput] = runChecker("oxygen", oxygenFile);
    EXPECT_EQ(oxygenStatus, 0) << oxygenOutput;
    EXPECT_EQ(oxygenOutput, "A-1 1797413400 97 none\nA-2 1797408000 65535 extreme\n");

    auto [heartStatus, heartOutput] = runChecker("heartRate", heartRateFile);
    EXPECT_EQ(heartStatus, 0) << heartOutput;
    // at(9, 31) is 1797413400 + 60 = 1797413460.
    EXPECT_EQ(heartOutput, "H-1 1797413460 64\n");
}

} // namespace
} // namespace watch
