/*
 * The phone side of a watch session, scripted by tests, with every setting behind one mutex:
 * whether the app is installed and reachable, what activation should report, and a handler that
 * answers messages. Transfers and context updates from the phone go straight to the session's
 * delivery methods. What the watch sends is appended by record and read back with received, or
 * drained with takeReceived. reset restores the defaults: installed, reachable, activated, no
 * error and no handler.
 */
#include "watchconnectivity/WCCompanion.h"

#include "watchconnectivity/WCSession.h"

#include <utility>

namespace watchconnectivity {

void WCCompanion::setAppInstalled(bool installed) {
    std::lock_guard lock(mutex_);
    appInstalled_ = installed;
}

bool WCCompanion::isAppInstalled() const {
    std::lock_guard lock(mutex_);
    return appInstalled_;
}

void WCCompanion::setReachable(bool reachable) {
    std::lock_guard lock(mutex_);
    reachable_ = reachable;
}

bool WCCompanion::isReachable() const {
    std::lock_guard lock(mutex_);
    return reachable_;
}

void WCCompanion::setActivationOutcome(WCSessionActivationState state, std::optional<WCError> error) {
    std::lock_guard lock(mutex_);
    activationState_ = state;
    activationError_ = std::move(error);
}

std::pair<WCSessionActivationState, std::optional<WCError>> WCCompanion::activationOutcome() const {
    std::lock_guard lock(mutex_);
    return {activationState_, activationError_};
}

void WCCompanion::setMessageHandler(MessageHandler handler) {
    std::lock_guard lock(mutex_);
    messageHandler_ = std::move(handler);
}

void WCCompanion::transferUserInfo(foundation::Dictionary userInfo) {
    session_.deliverUserInfo(std::move(userInfo));
}

void WCCompanion::updateApplicationContext(foundation::Dictionary applicationContext) {
    session_.deliverApplicationContext(std::move(applicationContext));
}

std::vector<WCCompanion::Received> WCCompanion::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<WCCompanion::Received> WCCompanion::takeReceived() {
    std::lock_guard lock(mutex_);
    // exchange moves the list out and leaves it empty, so a second call returns nothing until more
    // is recorded.
    return std::exchange(received_, {});
}

void WCCompanion::reset() {
    std::lock_guard lock(mutex_);
    // These defaults make a fresh companion answer activation with activated and no error.
    appInstalled_ = true;
    reachable_ = true;
    activationState_ = WCSessionActivationState::activated;
    activationError_.reset();
    messageHandler_ = nullptr;
    received_.clear();
}

void WCCompanion::record(Kind kind, foundation::Dictionary dictionary) {
    std::lock_guard lock(mutex_);
    received_.push_back({kind, std::move(dictionary)});
}

WCCompanion::Answer WCCompanion::answer(const foundation::Dictionary& message) const {
    // The handler is copied under the lock and called after it is released, so it runs without
    // mutex_ held and may itself call back into the companion.
    MessageHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = messageHandler_;
    }
    // With no handler the watch gets an error carrying noReplyDescription instead of a reply.
    if (!handler)
        return {std::nullopt, WCError{noReplyDescription}};
    return handler(message);
}

} // namespace watchconnectivity
