/*
 * Tests the heart-rate and blood-oxygen history pages and the text and colour of an oxygen row.
 * oxygenRowValue turns a stored record into shown text and colour. The fixture loads the three
 * root pages (track, heart rate, blood oxygen) at a chosen index, drains the queue and discards
 * the events that load sent. Tests then save lists, swipe between pages and feed the store
 * additions and removals. The page in front applies each change to its rows, while a page away
 * leaves the store's change flag set and rebuilds from the stored list when it returns. The
 * one-time events are sent only once across both pages.
 */
#include "ScreensFixture.h"

#include "watch/app/LogsInterfaceController.h"

namespace watch {
namespace {

using testing::morning;
using testing::ScreensTest;

// A known level (normal, low, extreme) picks a range text and ignores the value. Any other string,
// including "none", "Low" and the empty string, shows the value with a percent sign and a colour
// from thresholds. Below 90 is extreme, 90 to 94 is low, and 95 and up has no colour.
TEST(OxygenRowValue, TheLevelDecidesAndWithoutOneTheValue) {
    struct Case {
        const char* calculatedValue;
        std::uint16_t value;
        const char* text;
        std::optional<uikit::UIColor> color;
    };
    const std::vector<Case> cases{
        {"normal", 80, "≈95-99%", std::nullopt},
        {"low", 97, "≈91-94%", lowOxygenColor},
        {"extreme", 99, "≈83-90%", extremeOxygenColor},
        {"none", 89, "89%", extremeOxygenColor},
        {"none", 90, "90%", lowOxygenColor},
        {"none", 94, "94%", lowOxygenColor},
        {"none", 95, "95%", std::nullopt},
        {"Low", 85, "85%", extremeOxygenColor}, // names no level: shown as none
        {"", 100, "100%", std::nullopt},
    };
    for (const auto& each : cases) {
        const auto shown = oxygenRowValue({"id", morning, each.value, each.calculatedValue});
        EXPECT_EQ(shown.text, each.text) << each.calculatedValue << " " << each.value;
        EXPECT_EQ(shown.color, each.color) << each.calculatedValue << " " << each.value;
    }
    // The two colours are pinned by their hex descriptions.
    EXPECT_EQ(lowOxygenColor.description(), "#FF6270");
    EXPECT_EQ(extremeOxygenColor.description(), "#EF3949");
}

class HistoryTablesTest : public ScreensTest {
protected:
    void showPages(std::size_t page) {
        watchkit::WKInterfaceController::reloadRootPageControllersWithNames(
            {"TrackController", "HeartRateLogs", "OxygenSaturationLogs"}, {},
            watchkit::WKPageOrientation::horizontal, page);
        // The drain lets queued page work finish, and the following sentEvents call drops the
        // load's events so each test starts from none.
        dispatch::drain();
        sentEvents();
    }
    std::shared_ptr<LogsOxygenSaturationController> oxygenPage() {
        // The page indexes follow the order of the names: 1 is heart rate and 2 is blood oxygen.
        // The cast yields null if the page has another type.
        return std::dynamic_pointer_cast<LogsOxygenSaturationController>(navigation().pages().at(2));
    }
    std::shared_ptr<LogsHeartRateInterfaceController> heartRatePage() {
        return std::dynamic_pointer_cast<LogsHeartRateInterfaceController>(navigation().pages().at(1));
    }
};

TEST_F(HistoryTablesTest, AnEmptyListShowsTheEmptyLabelAndSendsNothing) {
    // The pages are loaded directly rather than through showPages, so the events from the load
    // itself are not discarded and can be checked.
    watchkit::WKInterfaceController::reloadRootPageControllersWithNames(
        {"TrackController", "HeartRateLogs", "OxygenSaturationLogs"}, {},
        watchkit::WKPageOrientation::horizontal, 2);
    auto page = oxygenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->numberOfRows(), 0u);
    EXPECT_FALSE(page->emptyLabel()->isHidden());
    EXPECT_TRUE(page->tableView()->curvesAtTop());
    EXPECT_TRUE(page->tableView()->curvesAtBottom());
    EXPECT_TRUE(sentEvents().empty());
}

TEST_F(HistoryTablesTest, RowsShowValueAndShortTimeAndDateInTheUsersLocale) {
    // The second record is 86400 s earlier, so it is the second row. Its "none" level shows the
    // plain value.
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{
        {"a", morning, 97, "low"}, {"b", morning.addingTimeInterval(-86400), 89, "none"}});
    saveWatchHeartRates(std::vector<HeartRate>{{"h", morning, 72}});
    showPages(2);
    auto page = oxygenPage();
    // Each row reads "value | short time date", with the narrow no-break space before AM from the
    // locale's time format.
    EXPECT_EQ(rowTexts(*page->tableView()),
              (std::vector<std::string>{"≈91-94% | 8:05\u202fAM 12/16/26", "89% | 8:05\u202fAM 12/15/26"}));
    EXPECT_TRUE(page->emptyLabel()->isHidden());
    EXPECT_EQ(rowTexts(*heartRatePage()->tableView()),
              (std::vector<std::string>{"72 BPM | 8:05\u202fAM 12/16/26"}));
}

TEST_F(HistoryTablesTest, AReloadWithTheSameRowCountRefillsTheRowsAndClearsOldColours) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{{"a", morning, 85, "none"}});
    showPages(2);
    auto page = oxygenPage();
    const auto row = page->tableView()->rowControllerAtIndex(0);
    auto value = std::dynamic_pointer_cast<OxygenSaturationController>(row)->valueLabel();
    EXPECT_EQ(value->textColor(), extremeOxygenColor);

    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{{"b", morning, 98, "none"}});
    page->reload();
    // With an unchanged row count, the reload reuses the same row controller.
    EXPECT_EQ(page->tableView()->rowControllerAtIndex(0), row);
    EXPECT_EQ(value->text(), "98%");
    // The colour must be reset on refill, or the extreme colour left from 85 would stay on 98.
    EXPECT_EQ(value->textColor(), std::nullopt);
}

TEST_F(HistoryTablesTest, TheActivePageAppliesEachChangeAndKeepsAtMostTwentyRows) {
    // The expected rows in these tests imply readings one hour apart, with the newest at morning.
    saveWatchOxygenSaturations(oxygenReadings(20));
    showPages(2);
    auto page = oxygenPage();
    ASSERT_EQ(page->tableView()->numberOfRows(), 20u);
    // While the page is in front, it is the store's data source and gets each change directly.
    EXPECT_EQ(store().oxygenSaturationDataSource().get(),
              static_cast<OxygenSaturationDataSource*>(page.get()));

    // The new record goes on top and the oldest row is dropped. 20 rows remain, and the last is
    // the old 19th row, 18 hours before morning.
    store().addOxygenSaturation({"new", morning.addingTimeInterval(60), 92, "none"});
    auto rows = rowTexts(*page->tableView());
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front(), "92% | 8:06\u202fAM 12/16/26");
    EXPECT_EQ(rows.back(), "≈95-99% | 2:05\u202fPM 12/15/26"); // the 19th of the old rows
    // The change flag stays clear because the page applied the change itself.
    EXPECT_FALSE(store().isChangedOxygenSaturationsData());

    page->remove(0);
    EXPECT_EQ(page->tableView()->numberOfRows(), 19u);
}

TEST_F(HistoryTablesTest, APageAwayFromTheScreenRebuildsAtItsNextActivation) {
    showPages(2);
    auto page = oxygenPage();
    // Swiping away unregisters the page, so the addition below only sets the change flag and
    // leaves the table untouched.
    navigation().swipeToPage(1);
    EXPECT_EQ(store().oxygenSaturationDataSource(), nullptr);
    store().addOxygenSaturation({"new", morning, 96, "none"});
    EXPECT_TRUE(store().isChangedOxygenSaturationsData());
    EXPECT_EQ(page->tableView()->numberOfRows(), 0u);
    // Coming back rebuilds the table from the stored list and clears the flag.
    navigation().swipeToPage(2);
    EXPECT_EQ(rowTexts(*page->tableView()), (std::vector<std::string>{"96% | 8:05\u202fAM 12/16/26"}));
    EXPECT_TRUE(page->emptyLabel()->isHidden());
    EXPECT_FALSE(store().isChangedOxygenSaturationsData());
}

// Removals made while the page was away: it comes back with the stored rows, not with the
// removed ones, and an emptied list shows the empty label.
TEST_F(HistoryTablesTest, APageAwayWhileRecordsAreRemovedRebuildsFromTheStoredList) {
    saveWatchOxygenSaturations(oxygenReadings(3));
    showPages(2);
    auto page = oxygenPage();
    ASSERT_EQ(page->tableView()->numberOfRows(), 3u);
    navigation().swipeToPage(1);
    // Removals are handled on the dispatch queue, hence the drain before looking.
    store().didRemoveOxygenSaturation("oxygen-1");
    dispatch::drain();
    navigation().swipeToPage(2);
    EXPECT_EQ(rowTexts(*page->tableView()), (std::vector<std::string>{"≈95-99% | 8:05\u202fAM 12/16/26",
                                                                      "≈95-99% | 6:05\u202fAM 12/16/26"}));

    // While it is in front, removals take out the rows they name.
    store().didRemoveOxygenSaturation("oxygen-2");
    dispatch::drain();
    EXPECT_EQ(rowTexts(*page->tableView()), (std::vector<std::string>{"≈95-99% | 8:05\u202fAM 12/16/26"}));

    navigation().swipeToPage(1);
    // Removing the last stored record while away leaves an empty list, which the rebuild shows as
    // no rows plus the empty label.
    store().didRemoveOxygenSaturation("oxygen-0");
    dispatch::drain();
    navigation().swipeToPage(2);
    EXPECT_EQ(page->tableView()->numberOfRows(), 0u);
    EXPECT_FALSE(page->emptyLabel()->isHidden());
}

// A record from the phone older than the newest lands inside the list: the table shows the
// stored list, not the newest row twice.
TEST_F(HistoryTablesTest, AnOlderRecordArrivingRebuildsTheTable) {
    saveWatchOxygenSaturations(oxygenReadings(2));
    showPages(2);
    auto page = oxygenPage();
    // The record is 1800 s older than the newest, so it falls between oxygen-0 and oxygen-1 rather
    // than going on top.
    store().didReceiveOxygenSaturation({"older", morning.addingTimeInterval(-1800), 91, "none"});
    dispatch::drain();
    EXPECT_EQ(rowTexts(*page->tableView()),
              (std::vector<std::string>{"≈95-99% | 8:05\u202fAM 12/16/26", "91% | 7:35\u202fAM 12/16/26",
                                        "≈95-99% | 7:05\u202fAM 12/16/26"}));
    // One already stored changes no row.
    store().didReceiveOxygenSaturation({"oxygen-0", morning, 80, "none"});
    dispatch::drain();
    EXPECT_EQ(page->tableView()->numberOfRows(), 3u);
}

TEST_F(HistoryTablesTest, TheOnceEventsAreSharedBetweenThePages) {
    saveWatchOxygenSaturations(oxygenReadings(1));
    saveWatchHeartRates(std::vector<HeartRate>{{"h", morning, 72}});
    watchkit::WKInterfaceController::reloadRootPageControllersWithNames(
        {"TrackController", "HeartRateLogs", "OxygenSaturationLogs"}, {},
        watchkit::WKPageOrientation::horizontal, 2);
    // Opening the blood-oxygen page with a stored record sends both one-time events.
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"o2 values first seen {}", "aw app logs viewed {}"}));
    navigation().swipeToPage(1);
    navigation().swipeToPage(2);
    EXPECT_TRUE(sentEvents().empty());
    // The sent ids are stored, which is why swiping back and forth sends nothing more.
    EXPECT_EQ(loadSentEventIds(), (std::set<std::string>{"o2ValuesFirstSeen", "awAppLogsViewed"}));
}

TEST_F(HistoryTablesTest, TheHeartRatePageAloneSendsOnlyTheLogsEvent) {
    saveWatchHeartRates(std::vector<HeartRate>{{"h", morning, 72}});
    watchkit::WKInterfaceController::reloadRootPageControllersWithNames(
        {"TrackController", "HeartRateLogs", "OxygenSaturationLogs"}, {},
        watchkit::WKPageOrientation::horizontal, 1);
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app logs viewed {}"}));
    // The logs event was already sent, and an empty blood-oxygen list does not trigger the
    // first-seen event.
    navigation().swipeToPage(2); // empty blood-oxygen list: nothing
    EXPECT_TRUE(sentEvents().empty());
}

} // namespace
} // namespace watch
