/*
 * Tests the shared notification centre. The fixture resets the singleton before and after each
 * test, so state never carries between tests. The first test checks the order of the record and
 * replacement by identifier. The second checks that configured answers reach the completions off
 * the main thread, and that a failed addition is not kept.
 */
#include "usernotifications/UNUserNotificationCenter.h"

#include "dispatch/Dispatch.h"

#include <gtest/gtest.h>

namespace usernotifications {
namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { center.reset(); }
    void TearDown() override {
        // Queued completions capture a test's locals by reference, so they are drained before the
        // centre is reset and the test ends.
        dispatch::drain();
        center.reset();
    }
    UNUserNotificationCenter& center = UNUserNotificationCenter::currentNotificationCenter();
};

UNNotificationRequest request(const std::string& identifier, const std::string& body) {
    UNMutableNotificationContent content;
    content.body = body;
    // The trigger is five seconds and not repeating; the centre only stores it.
    return {identifier, content, UNTimeIntervalNotificationTrigger{5, false}};
}

TEST_F(NotificationCenterTest, RecordsRequestsInOrderAndKeepsOnePendingPerIdentifier) {
    center.requestAuthorizationWithOptions(7, nullptr);
    center.addNotificationRequest(request("A", "first"));
    center.addNotificationRequest(request("B", "second"));
    // The second A replaces the first, so pending ends up as B, then A with body third.
    center.addNotificationRequest(request("A", "third"));

    auto record = center.takeRecord();
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[0].kind, UNUserNotificationCenter::Event::Kind::authorizationRequest);
    EXPECT_EQ(record[0].options, 7u);
    EXPECT_EQ(record[3].request->content.body, "third");
    auto pending = center.pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].identifier, "B");
    EXPECT_EQ(pending[1].content.body, "third");
    // The earlier takeRecord emptied the record.
    EXPECT_TRUE(center.takeRecord().empty());
}

TEST_F(NotificationCenterTest, AnswersComeOffTheMainThreadAsConfigured) {
    center.setAuthorizationAnswer(false, UNError{"denied"});
    center.setAddError(UNError{"full"});
    std::optional<bool> granted;
    std::optional<UNError> authorizationError;
    std::optional<UNError> addError;
    bool onMain = true;
    center.requestAuthorizationWithOptions(7, [&](bool answer, std::optional<UNError> error) {
        granted = answer;
        authorizationError = error;
        onMain = dispatch::isMainThread();
    });
    center.addNotificationRequest(request("A", "body"),
                                  [&](std::optional<UNError> error) { addError = error; });
    // Completions run on the centre's queue, so the captured values are only read after draining.
    dispatch::drain();
    EXPECT_EQ(granted, false);
    EXPECT_EQ(authorizationError->localizedDescription, "denied");
    EXPECT_EQ(addError->localizedDescription, "full");
    EXPECT_FALSE(onMain);
    // The addition failed with the configured error, so nothing is pending.
    EXPECT_TRUE(center.pendingNotificationRequests().empty());
}

} // namespace
} // namespace usernotifications
