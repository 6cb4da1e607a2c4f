/*
 * Checks the graphic rectangular complication designs built by ComplicationService. Each design,
 * with and without a saved last-measured date, is compared as a whole outline against a text file
 * under tests/outlines. Further tests count substrings in outlines to check the placeholders, the
 * first-time prompt and the text colouring used on older watch systems.
 */
#include "ComplicationFixture.h"

#include "watch/app/ComplicationService.h"
#include "watch/app/RectangularComplicationViews.h"

#include "clockkit/CLKTemplateOutline.h"
#include "clockkit/ComplicationEnvironment.h"
#include "foundation/Bundle.h"
#include "ui/Outline.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace watch {
namespace {

using clockkit::CLKComplicationFamily;
using testing::heartRate;
using testing::oxygen;

// WATCH_APP_TESTS_DIR comes from the build as a string literal that is joined to "/outlines".
const std::filesystem::path outlines = WATCH_APP_TESTS_DIR "/outlines";

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings byte for byte. A missing file yields an empty string, so the
    // comparison fails instead of throwing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

using RectangularViewsTest = testing::ComplicationTest;

struct DesignCase {
    const char* name;
    const char* identifier;
    // When true, no last-measured date is saved and the design is built in its first-time state.
    bool firstTime;
    // The outline kept in tests/outlines/<name>.txt.
};

class RectangularDesignTest : public RectangularViewsTest,
                              public ::testing::WithParamInterface<DesignCase> {};

// Each design in each state as a whole outline: the pictures, the texts and their fonts and
// colours, the paddings and the order of the columns.
TEST_P(RectangularDesignTest, TemplateHoldsTheDesignWithTheStoredValues) {
    const auto& c = GetParam();
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen(97, "2026-12-16T11:00:00Z")});
    saveWatchHeartRates(std::vector<HeartRate>{heartRate(72, "2026-12-16T11:00:00Z")});
    // Saving the date is what moves the template out of the first-time state.
    if (!c.firstTime)
        saveLastMeasuredOxygenDate(testing::date("2026-12-16T11:00:00Z"));
    const auto made = ComplicationService::shared().complicationTemplate(
        {CLKComplicationFamily::graphicRectangular, c.identifier});
    ASSERT_TRUE(made);
    EXPECT_EQ(clockkit::outline(*made), readFile(outlines / (std::string(c.name) + ".txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Designs, RectangularDesignTest,
    ::testing::Values(DesignCase{"Wave", complicationIdentifiers::wave, false},
                      DesignCase{"WaveFirstTime", complicationIdentifiers::wave, true},
                      DesignCase{"Gradient", complicationIdentifiers::gradient, false},
                      DesignCase{"GradientFirstTime", complicationIdentifiers::gradient, true},
                      DesignCase{"TwoColor", complicationIdentifiers::twoColor, false},
                      DesignCase{"TwoColorFirstTime", complicationIdentifiers::twoColor, true}),
    [](const auto& info) { return std::string(info.param.name); });

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Counts non-overlapping matches, resuming the search just past each one.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Without any reading the values read "-- " in every design, followed by their units.
TEST_F(RectangularViewsTest, AbsentValuesShowThePlaceholder) {
    for (const char* identifier : {complicationIdentifiers::wave, complicationIdentifiers::gradient,
                                   complicationIdentifiers::twoColor}) {
        const auto made = ComplicationService::shared().complicationTemplate(
            {CLKComplicationFamily::graphicRectangular, identifier});
        ASSERT_TRUE(made);
        const auto text = clockkit::outline(*made);
        // Two placeholders, one for oxygen and one for pulse, each unit once, and the prompt
        // because no date was saved.
        EXPECT_EQ(occurrences(text, "\"-- \""), 2u) << text;
        EXPECT_EQ(occurrences(text, "\"%\""), 1u) << text;
        EXPECT_EQ(occurrences(text, "\"BPM\""), 1u) << text;
        EXPECT_NE(text.find("Tap to measure"), std::string::npos) << text;
    }
}

// A date but no heart rate: the normal state, the pulse as the placeholder.
TEST_F(RectangularViewsTest, NormalStateWithoutHeartRate) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen(100, "2026-12-16T11:00:00Z")});
    saveLastMeasuredOxygenDate(testing::date("2026-12-16T11:00:00Z"));
    // The view is built straight from its values: "100", no pulse and a false third field, so
    // there is one placeholder and no prompt.
    const auto view = ui::View(TwoColorComplicationView{{"100", std::nullopt, false}});
    const auto text = ui::outline(view);
    EXPECT_NE(text.find("\"100\""), std::string::npos) << text;
    EXPECT_EQ(occurrences(text, "\"-- \""), 1u) << text;
    EXPECT_EQ(text.find("Tap to measure"), std::string::npos) << text;
}

// Before watch system 10 the texts are coloured with a foreground colour, after it with a style.
TEST_F(RectangularViewsTest, OlderWatchSystemsColourTextsTheOlderWay) {
    const auto view = ui::View(WaveComplicationView{{"97", "72", false}});
    // Major version 9 selects the older colouring; the default environment gives the newer one.
    const auto older = ui::Environment().with(clockkit::watchOSMajorVersionKey, 9);
    const auto current = ui::outline(view);
    const auto old = ui::outline(view, older);
    EXPECT_EQ(occurrences(current, "foregroundColor"), 0u) << current;
    EXPECT_EQ(occurrences(old, "foregroundStyle"), 0u) << old;
    // Both ways colour the same number of texts; only the modifier differs.
    EXPECT_EQ(occurrences(current, "foregroundStyle"), occurrences(old, "foregroundColor"));
}

} // namespace
} // namespace watch
