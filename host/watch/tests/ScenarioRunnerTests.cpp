// Steps played in this process, as the scenario harness plays them, one runner after another.
#include "ScenarioRunner.h"

#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using nlohmann::json;

// A tap is checked against the screen in front when the step is read; when the step launches the
// extension, the launch brings up screens of its own, and the tap still acts on the button it
// checked. Here an SE's pages are left in front by an earlier run, and the launch shows a Series
// 9's single screen, which has no such button.
TEST(ScenarioRunner, ATapActsOnTheButtonItCheckedThoughItsLaunchChangesTheScreen) {
    const foundation::testing::ScopedDataDirectory data;
    std::ostringstream out;
    {
        watchhost::ScenarioRunner earlier(out);
        ASSERT_EQ(earlier.apply(json{{"step", "model"}, {"identifier", "Watch6,10"}}, 1), std::nullopt);
        ASSERT_EQ(earlier.apply(json{{"step", "launch"}}, 2), std::nullopt);
    }
    watchhost::ScenarioRunner runner(out);
    ASSERT_EQ(runner.apply(json{{"step", "model"}, {"identifier", "Watch7,1"}}, 1), std::nullopt);
    EXPECT_EQ(runner.apply(json{{"step", "tap"}, {"button", "bloodOxygenButton"}}, 2), std::nullopt);
    EXPECT_NE(out.str().find("== step 2: tap ==\n"), std::string::npos) << out.str();
}

} // namespace
