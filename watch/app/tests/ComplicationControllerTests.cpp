/*
 * Tests the ClockKit data source the way the platform calls it, collecting each handler's answers
 * in an Answers object so a test checks both what was given and that exactly one answer came. The
 * fixture fixes the clock at noon UTC and gives each test a fresh store, so entry dates and shown
 * values are predictable. The cases cover the descriptors offered, the current entry and sample
 * for complications that are and are not served, the empty future timeline and lock-screen
 * privacy, and the full reload path from a phone reading to a redrawn corner.
 */
#include "ComplicationFixture.h"

#include "watch/app/ComplicationController.h"
#include "watch/app/ComplicationReloads.h"
#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"

#include "clockkit/CLKComplicationServer.h"
#include "clockkit/CLKTemplateOutline.h"
#include "dispatch/Dispatch.h"
#include "watchconnectivity/WCSession.h"

namespace watch {
namespace {

using clockkit::CLKComplication;
using clockkit::CLKComplicationFamily;
using clockkit::CLKComplicationTemplate;
using clockkit::CLKComplicationTimelineEntry;
using testing::date;
using testing::oxygen;

// A served family with the general identifier.
const CLKComplication circular{CLKComplicationFamily::graphicCircular,
                               complicationIdentifiers::oxygenSaturation};
// The general identifier in a family for which no template exists.
const CLKComplication modularLarge{CLKComplicationFamily::modularLarge,
                                   complicationIdentifiers::oxygenSaturation};
// The rectangular family with an identifier that none of the three designs uses.
const CLKComplication unknownRectangular{CLKComplicationFamily::graphicRectangular,
                                         "Oxygen_Saturation_Other"};

// Collects what a handler is given and how often it is called.
template <class Answer> struct Answers {
    // One element per call, in call order, so a size check proves how many times the handler ran.
    std::vector<Answer> given;
    auto handler() {
        // The handler captures this, so an Answers object must outlive any handler it has given
        // out.
        return [this](Answer answer) { given.push_back(std::move(answer)); };
    }
};

class ComplicationControllerTest : public testing::ComplicationTest {
protected:
    // A new controller for each test, next to the fixture's fresh store.
    ComplicationController controller;
};

TEST_F(ComplicationControllerTest, OffersOneGeneralAndThreeRectangularComplications) {
    Answers<std::vector<clockkit::CLKComplicationDescriptor>> answers;
    controller.getComplicationDescriptors(answers.handler());
    // All four descriptors must arrive in one call, as a single vector.
    ASSERT_EQ(answers.given.size(), 1u);
    // Each design descriptor lists the rectangular family alone.
    const std::vector<CLKComplicationFamily> rectangular{CLKComplicationFamily::graphicRectangular};
    EXPECT_EQ(answers.given[0],
              (std::vector<clockkit::CLKComplicationDescriptor>{
                  {"Oxygen_Saturation",
                   "Kavelin",
                   {CLKComplicationFamily::circularSmall, CLKComplicationFamily::modularSmall,
                    CLKComplicationFamily::extraLarge, CLKComplicationFamily::graphicCorner,
                    CLKComplicationFamily::graphicCircular, CLKComplicationFamily::graphicBezel,
                    CLKComplicationFamily::graphicExtraLarge, CLKComplicationFamily::utilitarianLarge}},
                  {"Oxygen_Saturation_Wave", "Kavelin", rectangular},
                  {"Oxygen_Saturation_Gradient", "Kavelin", rectangular},
                  {"Oxygen_Saturation_TwoColor", "Kavelin", rectangular}}));
}

TEST_F(ComplicationControllerTest, EveryDescribedFamilyOfTheGeneralComplicationHasATemplate) {
    const auto descriptors = ComplicationController::descriptors();
    // Loops over whatever the first descriptor lists, so a family added there without a template
    // fails here, and the failure is named by familyName.
    for (const auto& family : descriptors.front().supportedFamilies)
        EXPECT_TRUE(ComplicationService::shared().complicationTemplate(
            {family, complicationIdentifiers::oxygenSaturation}))
            << clockkit::familyName(family);
}

TEST_F(ComplicationControllerTest, CurrentEntryIsDatedNowAndShowsTheStoredValue) {
    // Saved an hour before the fixture's clock.
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen(95, "2026-12-16T11:00:00Z")});
    Answers<std::shared_ptr<const CLKComplicationTimelineEntry>> entries;
    controller.getCurrentTimelineEntry(circular, entries.handler());
    ASSERT_EQ(entries.given.size(), 1u);
    ASSERT_TRUE(entries.given[0]);
    // The entry is dated by the clock (12:00), not by the reading (11:00).
    EXPECT_EQ(entries.given[0]->date, date("2026-12-16T12:00:00Z"));
    const auto* made =
        dynamic_cast<const clockkit::CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText*>(
            entries.given[0]->complicationTemplate.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->centerTextProvider()->text(), "95");

    // The sample template is the same live template.
    Answers<std::shared_ptr<const CLKComplicationTemplate>> samples;
    // outline turns the whole template into text, so the comparison below covers every provider,
    // not only the centre text.
    controller.getLocalizableSampleTemplate(circular, samples.handler());
    ASSERT_EQ(samples.given.size(), 1u);
    ASSERT_TRUE(samples.given[0]);
    EXPECT_EQ(clockkit::outline(*samples.given[0]),
              clockkit::outline(*entries.given[0]->complicationTemplate));
}

TEST_F(ComplicationControllerTest, SampleTemplateWithoutReadingsShowsThePlaceholder) {
    Answers<std::shared_ptr<const CLKComplicationTemplate>> samples;
    controller.getLocalizableSampleTemplate(circular, samples.handler());
    ASSERT_EQ(samples.given.size(), 1u);
    ASSERT_TRUE(samples.given[0]);
    const auto* made =
        dynamic_cast<const clockkit::CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText*>(
            samples.given[0].get());
    ASSERT_TRUE(made);
    // With nothing stored, the centre shows a single dash.
    EXPECT_EQ(made->centerTextProvider()->text(), "-");
}

TEST_F(ComplicationControllerTest, ComplicationsNotServedGetNoEntryAndNoSample) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen(95, "2026-12-16T11:00:00Z")});
    // Each complication that is not served still gets its handler called exactly once, with a null
    // answer, both for the entry and for the sample.
    for (const auto& complication : {modularLarge, unknownRectangular}) {
        Answers<std::shared_ptr<const CLKComplicationTimelineEntry>> entries;
        controller.getCurrentTimelineEntry(complication, entries.handler());
        EXPECT_EQ(entries.given, std::vector<std::shared_ptr<const CLKComplicationTimelineEntry>>{nullptr});
        Answers<std::shared_ptr<const CLKComplicationTemplate>> samples;
        controller.getLocalizableSampleTemplate(complication, samples.handler());
        EXPECT_EQ(samples.given, std::vector<std::shared_ptr<const CLKComplicationTemplate>>{nullptr});
    }
}

TEST_F(ComplicationControllerTest, NoFutureEntriesAndHiddenOnTheLockScreen) {
    Answers<std::optional<std::vector<CLKComplicationTimelineEntry>>> entries;
    // Three limits, each answered once; either no list or an empty one passes.
    for (int limit : {0, 1, 100})
        controller.getTimelineEntries(circular, date("2026-12-16T11:00:00Z"), limit, entries.handler());
    ASSERT_EQ(entries.given.size(), 3u);
    for (const auto& given : entries.given)
        EXPECT_TRUE(!given || given->empty());

    Answers<std::optional<foundation::Date>> ends;
    controller.getTimelineEndDate(circular, ends.handler());
    // The handler receives nullopt for the end date.
    EXPECT_EQ(ends.given, std::vector<std::optional<foundation::Date>>{std::nullopt});

    Answers<clockkit::CLKComplicationPrivacyBehavior> privacy;
    // Even the unknown rectangular complication gets hideOnLockScreen.
    controller.getPrivacyBehavior(unknownRectangular, privacy.handler());
    EXPECT_EQ(privacy.given, std::vector{clockkit::CLKComplicationPrivacyBehavior::hideOnLockScreen});
}

// The road from a reading to the watch face: the phone sends a reading, the record store
// publishes the change, the watch app asks the platform to reload the active complications,
// and the platform asks the controller anew. A heart rate changes nothing the complications
// reload for.
TEST_F(ComplicationControllerTest, ReloadAfterANewReadingShowsIt) {
    // The shared server is reset first, so state left by an earlier test cannot leak in, and again
    // at the end.
    auto& server = clockkit::CLKComplicationServer::shared();
    server.reset();
    server.registerDataSource([] { return std::make_shared<ComplicationController>(); });
    const CLKComplication corner{CLKComplicationFamily::graphicCorner,
                                 complicationIdentifiers::oxygenSaturation};
    // modularLarge is active but has no template, so its reload is expected to carry a null entry.
    server.setActiveComplications(std::vector<CLKComplication>{corner, modularLarge});
    watchconnectivity::WCSession::setSupported(true);
    watchconnectivity::WCSession session;
    // The store sits on a session over the phone link; reloadComplicationsOnChanges subscribes to
    // the store's changes.
    auto store = StorageService::make(WatchConnectivityService::make(session));
    reloadComplicationsOnChanges(*store);
    // A 09:00 reading on the same day means the corner gets a day range once the new reading
    // arrives, with 90 as its leading text.
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen(90, "2026-12-16T09:00:00Z")});

    store->didReceiveHeartRate({"pulse", foundation::Date::now(), 70});
    // drain runs the queued work, so any reload the heart rate caused would be recorded by now.
    dispatch::drain();
    EXPECT_TRUE(server.takeReloadedEntries().empty());

    store->didReceiveOxygenSaturation(oxygen(96, "2026-12-16T11:30:00Z"));
    dispatch::drain();

    // Both active complications are reloaded, in the order they were made active.
    const auto reloaded = server.takeReloadedEntries();
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_EQ(reloaded[0].complication, corner);
    ASSERT_TRUE(reloaded[0].entry);
    const auto* made = dynamic_cast<const clockkit::CLKComplicationTemplateGraphicCornerGaugeText*>(
        reloaded[0].entry->complicationTemplate.get());
    ASSERT_TRUE(made);
    // The new 96 is the newest reading, so it becomes the outer text, while the day's low of 90
    // from the earlier reading goes leading.
    EXPECT_EQ(made->outerTextProvider()->text(), "96%");
    EXPECT_EQ(made->leadingTextProvider()->text(), "90");
    EXPECT_EQ(reloaded[1].complication, modularLarge);
    EXPECT_FALSE(reloaded[1].entry);
    server.reset();
}

} // namespace
} // namespace watch
