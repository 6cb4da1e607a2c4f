#include "clockkit/CLKComplicationServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace clockkit {
namespace {

class CLKComplicationServerTest : public ::testing::Test {
protected:
    void SetUp() override { server.reset(); }
    void TearDown() override { server.reset(); }
    CLKComplicationServer& server = CLKComplicationServer::shared();
};

TEST_F(CLKComplicationServerTest, ActiveComplicationsAreAbsentUntilSet) {
    EXPECT_FALSE(server.activeComplications().has_value());
    server.setActiveComplications(
        std::vector<CLKComplication>{{"Oxygen_Saturation"}, {"Oxygen_Saturation_Wave"}});
    ASSERT_TRUE(server.activeComplications().has_value());
    EXPECT_EQ(server.activeComplications()->size(), 2u);
}

TEST_F(CLKComplicationServerTest, ReloadsAreRecordedInOrderAndTakenOnce) {
    server.reloadTimeline({"b"});
    server.reloadTimeline({"a"});
    server.reloadTimeline({"b"});
    EXPECT_EQ(server.takeReloadedTimelines(), (std::vector<CLKComplication>{{"b"}, {"a"}, {"b"}}));
    EXPECT_TRUE(server.reloadedTimelines().empty());
}

TEST_F(CLKComplicationServerTest, ReloadsFromSeveralThreadsAreAllRecorded) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 250; ++i)
                server.reloadTimeline({"x"});
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(server.reloadedTimelines().size(), 1000u);
}

} // namespace
} // namespace clockkit
