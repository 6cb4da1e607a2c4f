/*
 * Tests the manual-entry picker opened from the track start page: the value range and preselection
 * it offers for each kind, what a save stores, which history page follows it, and the events and
 * complication reloads the start page causes. openPicker reloads the root to the start page and
 * taps the kind's button, so every test or case starts from a new navigation stack. Stored lists
 * are cleared or seeded through the save functions before the picker opens, because the
 * preselection comes from the newest stored value.
 */
#include "ScreensFixture.h"

#include "watch/app/PickerInterfaceController.h"
#include "watch/app/TrackInterfaceController.h"

#include "foundation/UUID.h"

namespace watch {
namespace {

using testing::ScreensTest;

class ManualEntryTest : public ScreensTest {
protected:
    // The picker pushed from the start page for a kind.
    std::shared_ptr<PickerInterfaceController> openPicker(TrackState state) {
        // A new root controller on each call, so pickers pushed by an earlier case are no longer
        // in front.
        watchkit::WKInterfaceController::reloadRootControllers({{"TrackController", {}}});
        auto track = front<TrackInterfaceController>();
        EXPECT_TRUE(track);
        (state == TrackState::heartRate ? track->heartRateButton() : track->bloodOxygenButton())->tap();
        return front<PickerInterfaceController>();
    }
};

TEST_F(ManualEntryTest, ThePickerOffersTheKindsRangeAndPreselectsTheNewestOrTheDefault) {
    // Worked numbers: oxygen runs 70 to 100 %, 31 items, and the default 99 % sits at index 29; a
    // stored 93 gives index 23. Heart rate runs 30 to 220 BPM, 191 items; the default 70 sits at
    // index 40 and a stored 220 at index 190.
    struct Case {
        TrackState state;
        std::function<void()> stored;
        std::size_t items;
        const char* first;
        const char* last;
        std::size_t selected;
        const char* selectedTitle;
        const char* image;
    };
    const std::vector<Case> cases{
        {TrackState::oxygenSaturation, [] {}, 31, "70 %", "100 %", 29, "99 %", "ButtonOxygenBackground"},
        {TrackState::heartRate, [] {}, 191, "30 BPM", "220 BPM", 40, "70 BPM", "ButtonHRBackground"},
        {TrackState::oxygenSaturation,
         [] {
             saveWatchOxygenSaturations(std::vector<OxygenSaturation>{{"a", testing::morning, 93, "low"}});
         },
         31, "70 %", "100 %", 23, "93 %", "ButtonOxygenBackground"},
        {TrackState::heartRate,
         [] {
             saveWatchHeartRates(std::vector<HeartRate>{{"b", testing::morning, 220}});
         },
         191, "30 BPM", "220 BPM", 190, "220 BPM", "ButtonHRBackground"},
    };
    for (const auto& each : cases) {
        // Both lists are cleared so a value stored by the previous case cannot set this case's
        // preselection.
        saveWatchOxygenSaturations(std::nullopt);
        saveWatchHeartRates(std::nullopt);
        each.stored();
        auto picker = openPicker(each.state);
        ASSERT_TRUE(picker);
        const auto items = picker->picker()->items();
        ASSERT_EQ(items.size(), each.items);
        EXPECT_EQ(items.front().title, each.first);
        EXPECT_EQ(items.back().title, each.last);
        EXPECT_EQ(picker->picker()->selectedItemIndex(), each.selected);
        // The user index always matches the picker's own selected index when the selection lies in
        // range.
        EXPECT_EQ(picker->selectionUserIndex(), static_cast<std::ptrdiff_t>(each.selected));
        EXPECT_EQ(items[each.selected].title, each.selectedTitle);
        EXPECT_EQ(picker->saveButton()->backgroundImageName(), each.image);
    }
}

TEST_F(ManualEntryTest, AStoredValueOutsideTheRangeSelectsNothingAndASaveTakesTheFirstValue) {
    // 250 BPM lies above the 220 top, so no item is preselected, while the user index falls back
    // to 0, which is 30 BPM.
    saveWatchHeartRates(std::vector<HeartRate>{{"old", testing::morning.addingTimeInterval(-60), 250}});
    auto picker = openPicker(TrackState::heartRate);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->picker()->selectedItemIndex(), std::nullopt);
    EXPECT_EQ(picker->selectionUserIndex(), 0);
    picker->saveButton()->tap();
    auto list = loadWatchHeartRates();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->front().value, 30);
}

TEST_F(ManualEntryTest, SavingAValueStoresANewRecordAndShowsItsHistoryPage) {
    auto picker = openPicker(TrackState::oxygenSaturation);
    ASSERT_TRUE(picker);
    // Discards the events and navigation recorded while the picker opened, so the expectations
    // below see only the save.
    sentEvents();
    navigation().takeRecord();
    ASSERT_TRUE(picker->picker()->userSelects(28)); // 98 %
    EXPECT_EQ(picker->selectionUserIndex(), 28);
    picker->saveButton()->tap();
    auto list = loadWatchOxygenSaturations();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ(list->front().value, 98);
    // A manual record carries calculatedValue "none", the morning date of the screens fixture and
    // a new UUID string as id.
    EXPECT_EQ(list->front().calculatedValue, "none");
    EXPECT_EQ(list->front().date, testing::morning);
    EXPECT_TRUE(foundation::UUID::fromString(list->front().id));
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app value added {}"}));

    // The pages come after the save has returned.
    EXPECT_EQ(front<PickerInterfaceController>(), picker);
    // The page change is queued on dispatch, so the picker stays in front until the queue is
    // drained.
    dispatch::drain();
    EXPECT_EQ(navigation().takeRecord(),
              (std::vector<std::string>{
                  "root pages: TrackController | HeartRateLogs | OxygenSaturationLogs, page 3 "
                  "in front"}));
    EXPECT_EQ(navigation().front()->identifier(), "OxygenSaturationLogs");

    // A heart rate goes to the heart-rate page.
    navigation().swipeToPage(0);
    front<TrackInterfaceController>()->heartRateButton()->tap();
    // Nothing is picked here, so the save takes the preselected default of 70 BPM (no heart rate
    // stored).
    front<PickerInterfaceController>()->saveButton()->tap();
    dispatch::drain();
    EXPECT_EQ(navigation().front()->identifier(), "HeartRateLogs");
    EXPECT_EQ(loadWatchHeartRates()->front().value, 70);
}

TEST_F(ManualEntryTest, TheTopOfEachRangeIsSavedLikeAnyOtherValue) {
    const struct {
        TrackState state;
        const char* title;
        std::uint16_t value;
    } cases[] = {
        {TrackState::oxygenSaturation, "100 %", 100},
        {TrackState::heartRate, "220 BPM", 220},
    };
    // Lists are newest first; an absent or empty list yields nullopt.
    const auto newest = [](const auto& list) {
        return list && !list->empty() ? std::optional(list->front().value) : std::nullopt;
    };
    for (const auto& c : cases) {
        saveWatchOxygenSaturations(std::nullopt);
        saveWatchHeartRates(std::nullopt);
        auto picker = openPicker(c.state);
        ASSERT_TRUE(picker);
        // 30 for oxygen and 190 for heart rate, the last index of each range.
        const auto top = picker->picker()->items().size() - 1;
        EXPECT_EQ(picker->picker()->items()[top].title, c.title);
        ASSERT_TRUE(picker->picker()->userSelects(top));
        picker->saveButton()->tap();
        const auto saved = c.state == TrackState::heartRate ? newest(loadWatchHeartRates())
                                                            : newest(loadWatchOxygenSaturations());
        EXPECT_EQ(saved, std::optional(c.value)) << c.title;
    }
}

TEST_F(ManualEntryTest, EveryAppearanceOfTheStartPageIsCountedAlsoComingBack) {
    // Opening the picker shows the start page once and going back shows it again, hence two
    // identical events.
    openPicker(TrackState::heartRate);
    EXPECT_TRUE(navigation().goBack());
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app track tap {}", "aw app track tap {}"}));
}

TEST_F(ManualEntryTest, TheStartPageAsksThePhoneForDataAndReloadsComplications) {
    clockkit::CLKComplicationServer::shared().setActiveComplications(std::vector<clockkit::CLKComplication>{
        {clockkit::CLKComplicationFamily::graphicCorner, "Oxygen_Saturation"}});
    watchkit::WKInterfaceController::reloadRootControllers({{"TrackController", {}}});
    dispatch::drain();
    // One active complication gives exactly one reloaded timeline once the queue has drained.
    EXPECT_EQ(clockkit::CLKComplicationServer::shared().takeReloadedTimelines().size(), 1u);
}

TEST_F(ManualEntryTest, WithoutAKindThePickerStaysEmptyAndHowAddOxygenOpensItForOxygen) {
    // A payload that names no kind gives an empty picker and a save button with no background
    // image.
    navigation().push("PickerController", std::string("not a kind"));
    auto picker = front<PickerInterfaceController>();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->picker()->items().empty());
    EXPECT_EQ(picker->saveButton()->backgroundImageName(), std::nullopt);

    navigation().push("HowAddOxygen", {});
    ASSERT_TRUE(navigation().front()->interfaceObject("addManualButton"));
    std::dynamic_pointer_cast<watchkit::WKInterfaceButton>(
        navigation().front()->interfaceObject("addManualButton"))
        ->tap();
    picker = front<PickerInterfaceController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->state(), TrackState::oxygenSaturation);
    EXPECT_EQ(picker->picker()->items().size(), 31u);
}

} // namespace
} // namespace watch
