/*
 * A watch session that talks to its companion, which is held in companion_. Activation and the
 * phone's user info and context run as tasks on queue_ and reach the delegate there. Messages are
 * answered at once by the companion, and the reply or error is handed to a global queue. The
 * delegate is held weakly and locked for each callback, so a dropped delegate simply stops
 * hearing. Whether sessions are supported is one process-wide flag.
 */
#include "watchconnectivity/WCSession.h"

#include <atomic>

namespace watchconnectivity {

namespace {
// Shared by every session in the process; true until setSupported changes it.
std::atomic<bool> sessionsSupported{true};
} // namespace

bool WCSession::isSupported() {
    return sessionsSupported.load();
}

void WCSession::setSupported(bool supported) {
    sessionsSupported.store(supported);
}

WCSession& WCSession::defaultSession() {
    // Never destroyed: delegate calls may still be running while the process exits.
    static WCSession* session = new WCSession();
    return *session;
}

WCSession::WCSession() = default;
WCSession::~WCSession() = default;

std::shared_ptr<WCSessionDelegate> WCSession::delegate() const {
    std::lock_guard lock(mutex_);
    // Null once the delegate has been freed, since only a weak reference is kept.
    return delegate_.lock();
}

void WCSession::setDelegate(std::weak_ptr<WCSessionDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

bool WCSession::isReachable() const {
    return companion_.isReachable();
}

WCSessionActivationState WCSession::activationState() const {
    std::lock_guard lock(mutex_);
    return activationState_;
}

void WCSession::setActivationState(WCSessionActivationState state) {
    std::lock_guard lock(mutex_);
    activationState_ = state;
}

void WCSession::activateSession() {
    queue_.async([this] {
        auto [state, error] = companion_.activationOutcome();
        // Any error forces notActivated, whatever state was scripted: activated with "No phone."
        // reports state 0 with that error.
        if (error)
            state = WCSessionActivationState::notActivated;
        // Stored before the delegate is told, so a delegate that reads activationState sees the
        // new value.
        setActivationState(state);
        if (auto target = delegate())
            target->sessionActivationDidComplete(*this, state, error);
    });
}

std::shared_ptr<WCSessionUserInfoTransfer> WCSession::transferUserInfo(foundation::Dictionary userInfo) {
    // The transfer takes its copy before userInfo is moved into the companion's record; swapping
    // these lines would hand the transfer a moved-from dictionary.
    auto transfer = std::make_shared<WCSessionUserInfoTransfer>(userInfo);
    companion_.record(WCCompanion::Kind::userInfo, std::move(userInfo));
    return transfer;
}

void WCSession::sendMessage(foundation::Dictionary message, ReplyHandler replyHandler,
                            ErrorHandler errorHandler) {
    WCCompanion::Answer answer;
    // Both conditions are needed. Otherwise nothing is recorded and the error is
    // notReachableDescription.
    if (!isReachable() || activationState() != WCSessionActivationState::activated) {
        answer.error = WCError{WCCompanion::notReachableDescription};
    } else {
        // The message is copied into the record because answer still needs it.
        companion_.record(WCCompanion::Kind::message, message);
        answer = companion_.answer(message);
    }
    // Reply and error handlers always run on a global queue, never on the caller's thread.
    dispatch::globalQueue(dispatch::QoS::standard)
        .async([answer = std::move(answer), replyHandler = std::move(replyHandler),
                errorHandler = std::move(errorHandler)] {
            if (answer.reply) {
                if (replyHandler)
                    replyHandler(*answer.reply);
            } else if (errorHandler) {
                // A reply takes precedence. With neither a reply nor an error, noReplyDescription
                // is used, and a missing handler drops the outcome silently.
                errorHandler(answer.error.value_or(WCError{WCCompanion::noReplyDescription}));
            }
        });
}

void WCSession::deliverUserInfo(foundation::Dictionary userInfo) {
    queue_.async([this, userInfo = std::move(userInfo)] {
        if (auto target = delegate())
            target->sessionDidReceiveUserInfo(*this, userInfo);
    });
}

void WCSession::deliverApplicationContext(foundation::Dictionary applicationContext) {
    queue_.async([this, applicationContext = std::move(applicationContext)] {
        if (auto target = delegate())
            target->sessionDidReceiveApplicationContext(*this, applicationContext);
    });
}

void WCSession::reset() {
    {
        std::lock_guard lock(mutex_);
        delegate_.reset();
        activationState_ = WCSessionActivationState::notActivated;
    }
    // Called after the session lock is released; the companion takes its own lock.
    companion_.reset();
}

} // namespace watchconnectivity
