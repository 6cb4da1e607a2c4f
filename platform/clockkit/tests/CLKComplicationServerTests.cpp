/*
 * Tests for the shared complication server: its list of active complications, its record of
 * timeline reloads, and how it asks a registered data source for answers. The counting data source
 * answers the corner with a template whose text is "request/call", so a test can tell which
 * request and which handler call an entry came from. The fixture resets the shared server before
 * and after each test because every test uses the same instance.
 */
#include "clockkit/CLKComplicationServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace clockkit {
namespace {

using Family = CLKComplicationFamily;

const CLKComplication corner{Family::graphicCorner, "Oxygen_Saturation"};
const CLKComplication wave{Family::graphicRectangular, "Oxygen_Saturation_Wave"};

std::shared_ptr<const CLKComplicationTemplate> textTemplate(std::string text) {
    return std::make_shared<CLKComplicationTemplateUtilitarianLargeFlat>(
        std::make_shared<CLKSimpleTextProvider>(std::move(text)));
}

std::string textOf(const std::shared_ptr<const CLKComplicationTemplate>& complicationTemplate) {
    auto flat =
        std::dynamic_pointer_cast<const CLKComplicationTemplateUtilitarianLargeFlat>(complicationTemplate);
    return flat ? flat->textProvider()->text() : "";
}

// Answers the corner with the number of requests so far, and nothing for anything else;
// `answers` says how often each handler is called.
class CountingDataSource : public CLKComplicationDataSource {
public:
    explicit CountingDataSource(int answers = 1)
        : answers_(answers) {}

    void getCurrentTimelineEntry(const CLKComplication& complication,
                                 CLKComplicationTimelineEntryHandler withHandler) override {
        // Requests are numbered from 1 across all complications. The counter is atomic so the
        // threaded test can read it after many concurrent reloads.
        const int request = ++requests;
        for (int i = 0; i < answers_; ++i) {
            if (complication == corner)
                withHandler(std::make_shared<CLKComplicationTimelineEntry>(CLKComplicationTimelineEntry{
                    foundation::Date::fromTimeIntervalSinceReferenceDate(request),
                    textTemplate(std::to_string(request) + "/" + std::to_string(i))}));
            else
                withHandler(nullptr);
        }
    }
    void getPrivacyBehavior(const CLKComplication&,
                            std::function<void(CLKComplicationPrivacyBehavior)> withHandler) override {
        for (int i = 0; i < answers_; ++i)
            withHandler(CLKComplicationPrivacyBehavior::hideOnLockScreen);
    }

    std::atomic<int> requests{0};

private:
    int answers_;
};

class CLKComplicationServerTest : public ::testing::Test {
protected:
    void SetUp() override { server.reset(); }
    void TearDown() override { server.reset(); }
    CLKComplicationServer& server = CLKComplicationServer::shared();
};

TEST_F(CLKComplicationServerTest, ActiveComplicationsAreAbsentUntilSet) {
    EXPECT_FALSE(server.activeComplications().has_value());
    server.setActiveComplications(std::vector<CLKComplication>{corner, wave});
    EXPECT_EQ(server.activeComplications(), (std::vector<CLKComplication>{corner, wave}));
}

TEST_F(CLKComplicationServerTest, ReloadsAreRecordedInOrderAndTakenOnce) {
    server.reloadTimeline(wave);
    server.reloadTimeline(corner);
    server.reloadTimeline(wave);
    EXPECT_EQ(server.takeReloadedTimelines(), (std::vector<CLKComplication>{wave, corner, wave}));
    EXPECT_TRUE(server.reloadedTimelines().empty());
    // Without a data source nobody is asked, so no entry is recorded.
    EXPECT_TRUE(server.takeReloadedEntries().empty());
}

TEST_F(CLKComplicationServerTest, ReloadsAreAnsweredWithTheNewCurrentEntryWhenTaken) {
    auto source = std::make_shared<CountingDataSource>();
    server.registerDataSource([source] { return source; });
    server.reloadTimeline(corner);
    server.reloadTimeline(wave);
    // A reload only records the complication. The data source is not asked until the reloads are
    // taken, so the count is still 0 here.
    EXPECT_EQ(source->requests, 0);
    const auto entries = server.takeReloadedEntries();
    EXPECT_EQ(source->requests, 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].complication, corner);
    ASSERT_TRUE(entries[0].entry);
    // "1/0" is the first request's first handler call. The wave reload is the second request, and
    // the source answers it with null.
    EXPECT_EQ(textOf(entries[0].entry->complicationTemplate), "1/0");
    EXPECT_EQ(entries[1].complication, wave);
    EXPECT_FALSE(entries[1].entry);
    EXPECT_TRUE(server.takeReloadedEntries().empty());
}

TEST_F(CLKComplicationServerTest, RequestsKeepTheFirstAnswerOfAHandlerCalledTwice) {
    server.registerDataSource([] { return std::make_shared<CountingDataSource>(2); });
    // The source calls the handler twice, giving "1/0" and then "1/1"; the server must keep "1/0".
    const auto entry = server.currentTimelineEntry(corner);
    ASSERT_TRUE(entry.has_value() && *entry);
    EXPECT_EQ(textOf((*entry)->complicationTemplate), "1/0");
    EXPECT_EQ(server.privacyBehavior(corner), CLKComplicationPrivacyBehavior::hideOnLockScreen);
}

TEST_F(CLKComplicationServerTest, RequestsThatTheDataSourceLeavesGetThePlatformDefaults) {
    EXPECT_FALSE(server.currentTimelineEntry(corner).has_value()) << "no data source, no answer";
    server.registerDataSource([] { return std::make_shared<CountingDataSource>(); });
    const auto descriptors = server.complicationDescriptors();
    ASSERT_TRUE(descriptors.has_value());
    EXPECT_TRUE(descriptors->empty());
    // Each of these answers is an outer optional that is set because a data source exists, around
    // an inner value that is empty because the counting source leaves these requests unanswered.
    const auto end = server.timelineEndDate(corner);
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->has_value());
    const auto entries = server.timelineEntries(corner, foundation::Date(), 10);
    ASSERT_TRUE(entries.has_value());
    EXPECT_FALSE(entries->has_value());
    const auto sample = server.localizableSampleTemplate(corner);
    ASSERT_TRUE(sample.has_value());
    EXPECT_FALSE(*sample);
}

TEST_F(CLKComplicationServerTest, DataSourceIsMadeOnceWhenFirstNeeded) {
    std::atomic<int> made{0};
    server.registerDataSource([&made] {
        ++made;
        return std::make_shared<CountingDataSource>();
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 50; ++i)
                server.reloadTimeline(corner);
        });
    // Answers taken on two threads while reloads still come in.
    std::atomic<std::size_t> answered{0};
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([this, &answered] {
            for (int i = 0; i < 50; ++i)
                answered += server.takeReloadedEntries().size();
        });
    for (auto& thread : threads)
        thread.join();
    answered += server.takeReloadedEntries().size();
    // Four threads reload 50 times each, which makes 200 reloads, while two other threads take
    // entries. Whichever take picks up a reload, the factory must run once despite racing first
    // uses, and each reload must be asked of that one source exactly once and answered exactly
    // once.
    EXPECT_EQ(made, 1);
    // dataSource() returns the instance the factory made, so its request count can be checked.
    auto source = std::dynamic_pointer_cast<CountingDataSource>(server.dataSource());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->requests, 200);
    EXPECT_EQ(answered, 200u);
    // The reload record still lists all 200 after every entry was taken, so taking entries leaves
    // the timeline record untouched.
    EXPECT_EQ(server.reloadedTimelines().size(), 200u);
}

} // namespace
} // namespace clockkit
