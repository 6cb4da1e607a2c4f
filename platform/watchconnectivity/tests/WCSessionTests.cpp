/*
 * Tests for WCSession through RecordingDelegate, which logs each callback as a string together
 * with the thread it ran on. Tests queue work, call dispatch::drain, and then check the order and
 * threads of those calls. Each fixture test owns a fresh session with the delegate set, and
 * TearDown drains again so no queued task outlives the session. Covered are activation, the order
 * of delivery, the weak delegate, the recording of transfers, message replies and errors, the
 * process-wide supported flag, and reset.
 */
#include "watchconnectivity/WCSession.h"

#include "dispatch/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace watchconnectivity {
namespace {

using foundation::Dictionary;
using foundation::Value;

// Records what the session tells it, with the thread each call came on.
class RecordingDelegate final : public WCSessionDelegate {
public:
    void sessionActivationDidComplete(WCSession&, WCSessionActivationState state,
                                      const std::optional<WCError>& error) override {
        // The state is cast to int, so activated shows as 2 and notActivated as 0 in the
        // expectations below.
        add("activation " + std::to_string(static_cast<int>(state)) +
            (error ? " " + error->localizedDescription : ""));
    }
    void sessionDidReceiveUserInfo(WCSession&, const Dictionary& userInfo) override {
        // Both at("n") and the string are dereferenced; every dictionary these tests deliver has a
        // string under "n".
        add("userInfo " + *userInfo.at("n").string());
    }
    void sessionDidReceiveApplicationContext(WCSession&, const Dictionary& context) override {
        add("context " + *context.at("n").string());
    }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::set<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void add(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        // A set of thread ids, so a size of one means every call came on the same thread.
        threads_.insert(std::this_thread::get_id());
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::set<std::thread::id> threads_;
};

class WCSessionTest : public ::testing::Test {
protected:
    void SetUp() override { session.setDelegate(delegate); }
    // Queued tasks capture this session, so they must finish before the fixture destroys it.
    void TearDown() override { dispatch::drain(); }

    WCSession session;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(WCSessionTest, ActivationCompletesLaterOnTheSessionQueue) {
    EXPECT_EQ(session.activationState(), WCSessionActivationState::notActivated);
    session.activateSession();
    dispatch::drain();
    EXPECT_EQ(session.activationState(), WCSessionActivationState::activated);
    EXPECT_EQ(delegate->calls(), std::vector<std::string>{"activation 2"});
    // The callback must not have run on the test's own thread.
    EXPECT_FALSE(delegate->threads().contains(std::this_thread::get_id()));
}

TEST_F(WCSessionTest, ActivationCanFailWithTheCompanionsError) {
    // The scripted state is activated, but the error overrides it and the session reports 0.
    session.companion().setActivationOutcome(WCSessionActivationState::activated, WCError{"No phone."});
    session.activateSession();
    dispatch::drain();
    EXPECT_EQ(session.activationState(), WCSessionActivationState::notActivated);
    EXPECT_EQ(delegate->calls(), std::vector<std::string>{"activation 0 No phone."});
}

TEST_F(WCSessionTest, WhatThePhoneSendsArrivesInOrderOnOneBackgroundQueue) {
    // Odd i sends user info and even i sends context. Alternating 50 deliveries over both paths
    // checks that they share one queue and keep their order.
    for (int i = 0; i < 50; ++i) {
        if (i % 2)
            session.companion().transferUserInfo({{"n", Value(std::to_string(i))}});
        else
            session.companion().updateApplicationContext({{"n", Value(std::to_string(i))}});
    }
    dispatch::drain();
    auto calls = delegate->calls();
    ASSERT_EQ(calls.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(calls[static_cast<std::size_t>(i)], (i % 2 ? "userInfo " : "context ") + std::to_string(i));
    // All 50 calls ran on exactly one thread.
    EXPECT_EQ(delegate->threads().size(), 1u);
    EXPECT_FALSE(delegate->threads().contains(std::this_thread::get_id()));
}

TEST_F(WCSessionTest, TheDelegateIsHeldWeakly) {
    // Only the test's shared_ptr is dropped; the session's weak reference expires, so the delivery
    // finds no target.
    delegate.reset();
    session.companion().transferUserInfo({{"n", Value("1")}});
    dispatch::drain();
    EXPECT_EQ(session.delegate(), nullptr);
}

TEST_F(WCSessionTest, TransfersAreRecordedByTheCompanionInOrder) {
    // first still reads "1" although the dictionary was moved into the companion, since
    // transferUserInfo copies it first.
    auto first = session.transferUserInfo({{"n", Value("1")}});
    session.transferUserInfo({{"n", Value("2")}});
    EXPECT_EQ(*first->userInfo().at("n").string(), "1");
    // takeReceived empties the record, which the check at the end of this test confirms.
    auto received = session.companion().takeReceived();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, WCCompanion::Kind::userInfo);
    EXPECT_EQ(*received[1].dictionary.at("n").string(), "2");
    EXPECT_TRUE(session.companion().received().empty());
}

TEST_F(WCSessionTest, MessagesGetTheCompanionsAnswerOnABackgroundQueue) {
    // Activation must come first, because sendMessage requires the activated state and a session
    // starts notActivated.
    session.activateSession();
    dispatch::drain();
    session.companion().setMessageHandler([](const Dictionary& message) {
        return WCCompanion::Answer{Dictionary{{"echo", message.at("n")}}, std::nullopt};
    });
    std::atomic<bool> replied{false};
    // Starts true so the check fails unless the reply handler actually ran, and ran off the main
    // thread.
    std::atomic<bool> onMain{true};
    session.sendMessage(
        {{"n", Value("7")}},
        [&](const Dictionary& reply) {
            replied = *reply.at("echo").string() == "7";
            onMain = dispatch::isMainThread();
        },
        [](const WCError&) { ADD_FAILURE() << "no error expected"; });
    dispatch::drain();
    EXPECT_TRUE(replied.load());
    EXPECT_FALSE(onMain.load());
    ASSERT_EQ(session.companion().received().size(), 1u);
    EXPECT_EQ(session.companion().received()[0].kind, WCCompanion::Kind::message);
}

TEST_F(WCSessionTest, MessagesFailWhenUnansweredOrUnreachable) {
    session.activateSession();
    dispatch::drain();
    std::mutex mutex;
    std::vector<std::string> errors;
    auto collect = [&](const WCError& error) {
        std::lock_guard lock(mutex);
        errors.push_back(error.localizedDescription);
    };
    // Activated and reachable but with no handler: the reply is noReplyDescription, and the
    // message is still recorded.
    session.sendMessage(
        {}, [](const Dictionary&) { ADD_FAILURE(); }, collect);
    dispatch::drain();
    // Unreachable: the error is notReachableDescription and nothing is recorded, leaving the
    // record at one.
    session.companion().setReachable(false);
    session.sendMessage(
        {}, [](const Dictionary&) { ADD_FAILURE(); }, collect);
    // Draining after each send keeps the order of errors deterministic across global queue tasks.
    dispatch::drain();
    EXPECT_EQ(errors, (std::vector<std::string>{WCCompanion::noReplyDescription,
                                                WCCompanion::notReachableDescription}));
    EXPECT_EQ(session.companion().received().size(), 1u) << "an unreachable phone receives nothing";
}

TEST(WCSessionSupport, IsAProcessWideSetting) {
    // Relies on no earlier test leaving the flag false; the test restores true itself.
    EXPECT_TRUE(WCSession::isSupported());
    WCSession::setSupported(false);
    EXPECT_FALSE(WCSession::isSupported());
    WCSession::setSupported(true);
    // defaultSession hands back the same object on each call.
    EXPECT_EQ(&WCSession::defaultSession(), &WCSession::defaultSession());
}

TEST(WCSessionReset, ForgetsDelegateStateAndCompanionScript) {
    WCSession session;
    auto delegate = std::make_shared<RecordingDelegate>();
    session.setDelegate(delegate);
    session.companion().setAppInstalled(false);
    session.transferUserInfo({{"n", Value("1")}});
    session.setActivationState(WCSessionActivationState::activated);
    session.reset();
    EXPECT_EQ(session.delegate(), nullptr);
    EXPECT_EQ(session.activationState(), WCSessionActivationState::notActivated);
    // The setAppInstalled(false) above is undone by reset through the companion.
    EXPECT_TRUE(session.isCompanionAppInstalled());
    EXPECT_TRUE(session.companion().received().empty());
}

} // namespace
} // namespace watchconnectivity
