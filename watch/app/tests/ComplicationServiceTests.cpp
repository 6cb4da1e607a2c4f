/*
 * Tests how the complication service builds its templates, comparing them as text outlines so a
 * whole template is checked at once. Readings go into the store through saveWatchOxygenSaturations
 * and its siblings; the service is then asked for a ring text and fraction, a template for a
 * family, or the rectangular view data. Parameterised suites cover every family with and without
 * readings, the graphic corner's day range across time zones, day edges and a daylight-saving day,
 * and the rectangular first-time states. Single tests cover undecodable data, colours missing from
 * the asset catalogue, and identifiers that no design serves.
 */
#include "ComplicationFixture.h"

#include "watch/app/ComplicationService.h"

#include "clockkit/CLKTemplateOutline.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace watch {
namespace {

using clockkit::CLKComplication;
using clockkit::CLKComplicationFamily;
using testing::date;
using testing::heartRate;
using testing::oxygen;

class ComplicationServiceTest : public testing::ComplicationTest {
protected:
    // The shared instance, so it reads whatever each test stores in the fixture's fresh data
    // directory.
    ComplicationService& service = ComplicationService::shared();

    std::string outlineOf(CLKComplicationFamily family,
                          const std::string& identifier = complicationIdentifiers::oxygenSaturation) {
        // A family without a template yields the text "no template", so families that are not
        // served compare like the rest.
        auto made = service.complicationTemplate({family, identifier});
        return made ? clockkit::outline(*made) : "no template";
    }

    void store(std::vector<OxygenSaturation> records) { saveWatchOxygenSaturations(records); }

    // Other lines may come from the phone link that the shared service starts.
    long incorrectCountLines() const {
        // Counts only exact matches of the service's line, so other output in the console does not
        // change the count.
        const auto lines = console.lines();
        return std::count(lines.begin(), lines.end(), ComplicationService::incorrectCountLine);
    }
};

TEST_F(ComplicationServiceTest, RingTextAndFractionFollowTheNewestValue) {
    struct Case {
        std::optional<std::uint16_t> newest;
        std::string text;
        float fraction;
    };
    // The expected fractions follow (value − 84) / 16, floored at 0 and not capped: 90 gives 6/16
    // = 0.375, 100 gives 1, and 101 gives 17/16 = 1.0625.
    const Case cases[] = {{std::nullopt, "-", 0.0f}, {0, "0", 0.0f},      {80, "80", 0.0f},
                          {84, "84", 0.0f},          {85, "85", 0.0625f}, {90, "90", 0.375f},
                          {95, "95", 0.6875f},       {100, "100", 1.0f},  {101, "101", 1.0625f}};
    for (const auto& c : cases) {
        // The older 99 checks that the newest reading is shown rather than the highest; without a
        // value, saving nullopt clears the list, which gives the dash and 0.
        if (c.newest)
            store({oxygen(*c.newest, "2026-12-16T11:00:00Z"), oxygen(99, "2026-12-16T10:00:00Z")});
        else
            saveWatchOxygenSaturations(std::nullopt);
        const auto [textProvider, fraction] = service.ringTextAndFraction();
        EXPECT_EQ(textProvider->text(), c.text);
        EXPECT_EQ(fraction, c.fraction) << c.text;
        // The text tint is white in every case, including the placeholder.
        EXPECT_EQ(textProvider->tintColor(), uikit::UIColor::white());
    }
}

TEST_F(ComplicationServiceTest, UndecodableListReadsAsNoReading) {
    // A string stored where encoded data is expected: the whole list reads as absent.
    foundation::UserDefaults::standard().set(foundation::Value(std::string("garbage")),
                                             keys::watchOxygenSaturationsData);
    EXPECT_EQ(service.ringTextAndFraction().textProvider->text(), "-");
    // The corner then shows the same placeholder as when nothing is stored.
    EXPECT_EQ(outlineOf(CLKComplicationFamily::graphicCorner),
              "CLKComplicationTemplateGraphicCornerGaugeText\n"
              "  gaugeProvider: fill gauge, colors [Blue #2F80ED] at [0], fill fraction 1\n"
              "  outerTextProvider: \"SpO₂\"\n");
}

struct FamilyCase {
    CLKComplicationFamily family;
    // Expected outline when nothing is stored.
    std::string withoutReadings;
    // Expected outline with 97 as the newest reading and an older 90 from the day before.
    std::string withNewest97;
};

// Names a failing case by its family in gtest output.
void PrintTo(const FamilyCase& c, std::ostream* out) {
    *out << clockkit::familyName(c.family);
}

class ComplicationFamilyTest : public ComplicationServiceTest,
                               public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(ComplicationFamilyTest, TemplateShowsThePlaceholderOrTheNewestValue) {
    const auto& c = GetParam();
    EXPECT_EQ(outlineOf(c.family), c.withoutReadings);
    // 97 gives 13/16 = 0.8125; because the 90 falls on the previous day, the corner shows no
    // leading or trailing text.
    store({oxygen(97, "2026-12-16T11:00:00Z"), oxygen(90, "2026-12-15T11:00:00Z")});
    EXPECT_EQ(outlineOf(c.family), c.withNewest97);
}

// Gauge text shared by the circular expectations: two gradient colours at stops 0 and 0.5.
const std::string gradient = "fill gauge, colors [StartGradient #56CCF2, EndGradient #2F80ED] at [0, 0.5]";

INSTANTIATE_TEST_SUITE_P(
    Families, ComplicationFamilyTest,
    ::testing::Values(
        FamilyCase{
            CLKComplicationFamily::modularSmall,
            "CLKComplicationTemplateModularSmallRingText\n"
            "  textProvider: \"-\" tint white #FFFFFF\n  fillFraction: 0\n  ringStyle: closed\n",
            "CLKComplicationTemplateModularSmallRingText\n"
            "  textProvider: \"97\" tint white #FFFFFF\n  fillFraction: 0.8125\n  ringStyle: closed\n"},
        FamilyCase{
            CLKComplicationFamily::circularSmall,
            "CLKComplicationTemplateCircularSmallRingText\n"
            "  textProvider: \"-\" tint white #FFFFFF\n  fillFraction: 0\n  ringStyle: closed\n",
            "CLKComplicationTemplateCircularSmallRingText\n"
            "  textProvider: \"97\" tint white #FFFFFF\n  fillFraction: 0.8125\n  ringStyle: closed\n"},
        FamilyCase{
            CLKComplicationFamily::extraLarge,
            "CLKComplicationTemplateExtraLargeRingText\n"
            "  textProvider: \"-\" tint white #FFFFFF\n  fillFraction: 0\n  ringStyle: closed\n",
            "CLKComplicationTemplateExtraLargeRingText\n"
            "  textProvider: \"97\" tint white #FFFFFF\n  fillFraction: 0.8125\n  ringStyle: closed\n"},
        FamilyCase{
            CLKComplicationFamily::utilitarianLarge,
            "CLKComplicationTemplateUtilitarianLargeFlat\n"
            "  textProvider: \"-% Blood Oxygen\" from format \"%@%@ %@\" with [\"-\" tint white #FFFFFF, "
            "\"%\", \"Blood Oxygen\"]\n",
            "CLKComplicationTemplateUtilitarianLargeFlat\n"
            "  textProvider: \"97% Blood Oxygen\" from format \"%@%@ %@\" with [\"97\" tint white #FFFFFF, "
            "\"%\", \"Blood Oxygen\"]\n"},
        FamilyCase{CLKComplicationFamily::graphicCircular,
                   "CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText\n"
                   "  gaugeProvider: " +
                       gradient +
                       ", fill fraction 0\n"
                       "  bottomTextProvider: \"%\"\n"
                       "  centerTextProvider: \"-\" tint white #FFFFFF\n",
                   "CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText\n"
                   "  gaugeProvider: " +
                       gradient +
                       ", fill fraction 0.8125\n"
                       "  bottomTextProvider: \"%\"\n"
                       "  centerTextProvider: \"97\" tint white #FFFFFF\n"},
        FamilyCase{CLKComplicationFamily::graphicExtraLarge,
                   "CLKComplicationTemplateGraphicExtraLargeCircularOpenGaugeSimpleText\n"
                   "  gaugeProvider: " +
                       gradient +
                       ", fill fraction 0\n"
                       "  bottomTextProvider: \"%\" tint white #FFFFFF\n"
                       "  centerTextProvider: \"-\" tint white #FFFFFF\n",
                   "CLKComplicationTemplateGraphicExtraLargeCircularOpenGaugeSimpleText\n"
                   "  gaugeProvider: " +
                       gradient +
                       ", fill fraction 0.8125\n"
                       "  bottomTextProvider: \"%\" tint white #FFFFFF\n"
                       "  centerTextProvider: \"97\" tint white #FFFFFF\n"},
        FamilyCase{CLKComplicationFamily::graphicBezel,
                   "CLKComplicationTemplateGraphicBezelCircularText\n"
                   "  circularTemplate:\n"
                   "    CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText\n"
                   "      gaugeProvider: " +
                       gradient +
                       ", fill fraction 0\n"
                       "      bottomTextProvider: \"%\"\n"
                       "      centerTextProvider: \"-\" tint white #FFFFFF\n"
                       "  textProvider: \"Blood Oxygen\"\n",
                   "CLKComplicationTemplateGraphicBezelCircularText\n"
                   "  circularTemplate:\n"
                   "    CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText\n"
                   "      gaugeProvider: " +
                       gradient +
                       ", fill fraction 0.8125\n"
                       "      bottomTextProvider: \"%\"\n"
                       "      centerTextProvider: \"97\" tint white #FFFFFF\n"
                       "  textProvider: \"Blood Oxygen\"\n"},
        FamilyCase{CLKComplicationFamily::graphicCorner,
                   "CLKComplicationTemplateGraphicCornerGaugeText\n"
                   "  gaugeProvider: fill gauge, colors [Blue #2F80ED] at [0], fill fraction 1\n"
                   "  outerTextProvider: \"SpO₂\"\n",
                   "CLKComplicationTemplateGraphicCornerGaugeText\n"
                   "  gaugeProvider: ring gauge, colors [Blue #2F80ED] at [0], fill fraction 0.8125\n"
                   "  outerTextProvider: \"97%\"\n"},
        FamilyCase{CLKComplicationFamily::modularLarge, "no template", "no template"},
        FamilyCase{CLKComplicationFamily::utilitarianSmall, "no template", "no template"},
        FamilyCase{CLKComplicationFamily::utilitarianSmallFlat, "no template", "no template"}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) {
        // Test names come from the family name, so each family may appear only once in this list.
        return std::string(clockkit::familyName(info.param.family));
    });

TEST_F(ComplicationServiceTest, ColoursMissingFromTheAssetCatalogueAreTheSystemBlue) {
    // The main bundle now points at the empty data directory, where no colour exists, so both
    // gradient stops fall back to systemBlue.
    foundation::Bundle::setMain(foundation::Bundle(dataDirectory.path()));
    EXPECT_EQ(outlineOf(CLKComplicationFamily::graphicCircular),
              "CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText\n"
              "  gaugeProvider: fill gauge, colors [systemBlue #0A84FF, systemBlue #0A84FF] at [0, 0.5], "
              "fill fraction 0\n"
              "  bottomTextProvider: \"%\"\n"
              "  centerTextProvider: \"-\" tint white #FFFFFF\n");
}

TEST_F(ComplicationServiceTest, RectangularFamilyServesOnlyItsThreeDesigns) {
    // The general identifier, a near miss of a design name, and an empty string all get no
    // rectangular template.
    for (const char* identifier : {complicationIdentifiers::oxygenSaturation, "Oxygen_Saturation_Waves", ""})
        EXPECT_FALSE(service.complicationTemplate({CLKComplicationFamily::graphicRectangular, identifier}))
            << identifier;
}

struct CornerCase {
    const char* name;
    // Time zone in which the calendar days are computed for this case.
    std::string zone;
    // Readings listed newest first.
    std::vector<OxygenSaturation> stored;
    std::string outline;
};

void PrintTo(const CornerCase& c, std::ostream* out) {
    *out << c.name;
}

class GraphicCornerTest : public ComplicationServiceTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(GraphicCornerTest, ShowsTheNewestReadingAndTheRangeOfItsDay) {
    const auto& c = GetParam();
    // Overrides the fixture's UTC for this case only.
    foundation::ScopedTimeZone zone(c.zone);
    store(c.stored);
    EXPECT_EQ(outlineOf(CLKComplicationFamily::graphicCorner), c.outline);
    // None of these lists should make the service print its incorrect-count line.
    EXPECT_EQ(incorrectCountLines(), 0);
}

// Common parts of the corner expectations; each case appends its fraction and texts.
const std::string cornerClass = "CLKComplicationTemplateGraphicCornerGaugeText\n";
const std::string blueRing = "  gaugeProvider: ring gauge, colors [Blue #2F80ED] at [0], fill fraction ";

// Leading and trailing text appear only when the newest reading's day holds another reading;
// leading is then that day's lowest and trailing its highest. For example, 95, 97 and 93 on one
// day give 93 and 97, while the 80 from the evening before is left out.
INSTANTIATE_TEST_SUITE_P(
    Days, GraphicCornerTest,
    ::testing::Values(CornerCase{"AloneOnItsDay",
                                 "UTC",
                                 {oxygen(97, "2026-12-16T08:00:00Z"), oxygen(80, "2026-12-15T23:00:00Z"),
                                  oxygen(99, "2026-12-14T08:00:00Z")},
                                 cornerClass + blueRing + "0.8125\n  outerTextProvider: \"97%\"\n"},
                      CornerCase{"SeveralOnItsDay",
                                 "UTC",
                                 {oxygen(95, "2026-12-16T11:00:00Z"), oxygen(97, "2026-12-16T09:00:00Z"),
                                  oxygen(93, "2026-12-16T07:00:00Z"), oxygen(80, "2026-12-15T23:59:00Z")},
                                 cornerClass + blueRing +
                                     "0.6875\n  leadingTextProvider: \"93\"\n  trailingTextProvider: \"97\"\n"
                                     "  outerTextProvider: \"95%\"\n"},
                      // The last second of a day belongs to it; the next day's first moment does not.
                      CornerCase{"NewestInTheLastSecond",
                                 "UTC",
                                 {oxygen(96, "2026-12-16T23:59:59.500Z"), oxygen(90, "2026-12-16T00:00:00Z"),
                                  oxygen(85, "2026-12-15T23:59:59.900Z")},
                                 cornerClass + blueRing +
                                     "0.75\n  leadingTextProvider: \"90\"\n  trailingTextProvider: \"96\"\n"
                                     "  outerTextProvider: \"96%\"\n"},
                      CornerCase{"AloneInTheLastSecond",
                                 "UTC",
                                 {oxygen(96, "2026-12-16T23:59:59.500Z"), oxygen(85, "2026-12-17T00:00:00Z")},
                                 cornerClass + blueRing + "0.75\n  outerTextProvider: \"96%\"\n"},
                      // The days are those of the watch's zone: 23:30 UTC is already the next day in Tokyo.
                      CornerCase{"DayOfTheWatchZone",
                                 "Asia/Tokyo",
                                 {oxygen(96, "2026-12-16T23:30:00Z"), oxygen(90, "2026-12-16T14:30:00Z")},
                                 cornerClass + blueRing + "0.75\n  outerTextProvider: \"96%\"\n"},
                      // A 25-hour day: its first and last half hours are both in it.
                      CornerCase{"DaylightSavingDay",
                                 "Europe/Berlin",
                                 {oxygen(96, "2026-10-25T22:50:00Z"), oxygen(90, "2026-10-24T22:10:00Z"),
                                  oxygen(86, "2026-10-24T21:50:00Z")},
                                 cornerClass + blueRing +
                                     "0.75\n  leadingTextProvider: \"90\"\n  trailingTextProvider: \"96\"\n"
                                     "  outerTextProvider: \"96%\"\n"}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

// A stored reading dated outside any day (damaged data) is refused with the list it is in: the
// corner shows what it shows when nothing is stored.
TEST_F(ComplicationServiceTest, CornerWithANewestReadingOutsideAnyDayShowsNothingStored) {
    // A date built from NaN seconds falls on no calendar day.
    store({OxygenSaturation{
        "broken",
        foundation::Date::fromTimeIntervalSinceReferenceDate(std::numeric_limits<double>::quiet_NaN()), 97,
        "normal"}});
    EXPECT_EQ(outlineOf(CLKComplicationFamily::graphicCorner),
              cornerClass + "  gaugeProvider: fill gauge, colors [Blue #2F80ED] at [0], fill fraction 1\n"
                            "  outerTextProvider: \"SpO₂\"\n");
    // Refusing the list in this way prints no incorrect-count line.
    EXPECT_EQ(incorrectCountLines(), 0);
}

struct ViewDataCase {
    const char* name;
    std::vector<OxygenSaturation> oxygen;
    std::vector<HeartRate> heartRates;
    // Whether a last-measured oxygen date is saved.
    bool lastMeasured;
    ComplicationService::RectangularViewData expected;
};

void PrintTo(const ViewDataCase& c, std::ostream* out) {
    *out << c.name;
}

class RectangularViewDataTest : public ComplicationServiceTest,
                                public ::testing::WithParamInterface<ViewDataCase> {};

TEST_P(RectangularViewDataTest, NewestValuesAndFirstTimeState) {
    const auto& c = GetParam();
    // Empty lists are not saved at all, so those cases start from a store with nothing written.
    if (!c.oxygen.empty())
        saveWatchOxygenSaturations(c.oxygen);
    if (!c.heartRates.empty())
        saveWatchHeartRates(c.heartRates);
    // The date is an hour before the fixture's clock.
    if (c.lastMeasured)
        saveLastMeasuredOxygenDate(date("2026-12-16T11:00:00Z"));
    EXPECT_EQ(service.rectangularViewData(), c.expected);
}

// The first two expected fields are the newest oxygen and heart rate as text, or nullopt when
// there are none; the third is true only when no last-measured date is saved, whatever the
// readings.
INSTANTIATE_TEST_SUITE_P(
    States, RectangularViewDataTest,
    ::testing::Values(
        ViewDataCase{"NothingStored", {}, {}, false, {std::nullopt, std::nullopt, true}},
        ViewDataCase{"ValuesButNoLastMeasuredDate",
                     {oxygen(97, "2026-12-16T11:00:00Z"), oxygen(90, "2026-12-16T10:00:00Z")},
                     {heartRate(72, "2026-12-16T11:00:00Z"), heartRate(80, "2026-12-16T10:00:00Z")},
                     false,
                     {"97", "72", true}},
        ViewDataCase{
            "NoHeartRate", {oxygen(100, "2026-12-16T11:00:00Z")}, {}, true, {"100", std::nullopt, false}},
        ViewDataCase{"DateWithoutReadings", {}, {}, true, {std::nullopt, std::nullopt, false}}),
    [](const ::testing::TestParamInfo<ViewDataCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace watch
