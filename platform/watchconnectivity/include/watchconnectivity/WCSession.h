#pragma once

#include "watchconnectivity/WCCompanion.h"
#include "watchconnectivity/WCError.h"
#include "watchconnectivity/WCSessionDelegate.h"

#include "dispatch/Dispatch.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <mutex>

namespace watchconnectivity {

// What transferUserInfo: hands back; the transfer itself is already on its way.
class WCSessionUserInfoTransfer {
public:
    explicit WCSessionUserInfoTransfer(foundation::Dictionary userInfo)
        : userInfo_(std::move(userInfo)) {}
    const foundation::Dictionary& userInfo() const { return userInfo_; }

private:
    foundation::Dictionary userInfo_;
};

// The watch's session with its companion phone app. Delegate calls arrive on one serial
// background queue of the session; replies and errors of messages on a global background
// queue. The delegate is held weakly.
class WCSession {
public:
    // Whether the device supports sessions at all: a process-wide setting, true by default,
    // that a program or a test chooses before the system asks.
    static bool isSupported();
    static void setSupported(bool supported);

    static WCSession& defaultSession();

    // A session of its own, for tests that need one apart from the default session.
    WCSession();
    ~WCSession();
    WCSession(const WCSession&) = delete;
    WCSession& operator=(const WCSession&) = delete;

    std::shared_ptr<WCSessionDelegate> delegate() const;
    void setDelegate(std::weak_ptr<WCSessionDelegate> delegate);

    bool isCompanionAppInstalled() const { return companion_.isAppInstalled(); }
    bool isReachable() const;
    WCSessionActivationState activationState() const;

    // Starts activation; it completes later, on the delegate queue, with the companion's
    // scripted outcome.
    void activateSession();

    std::shared_ptr<WCSessionUserInfoTransfer> transferUserInfo(foundation::Dictionary userInfo);

    using ReplyHandler = std::function<void(const foundation::Dictionary& reply)>;
    using ErrorHandler = std::function<void(const WCError& error)>;
    void sendMessage(foundation::Dictionary message, ReplyHandler replyHandler, ErrorHandler errorHandler);

    // The phone side of this session.
    WCCompanion& companion() { return companion_; }

    // Sets the activation state directly, as the platform does when the link changes later.
    void setActivationState(WCSessionActivationState state);

    // Back to a session that was never activated, with no delegate and a reset companion. For
    // tests of code that holds the default session.
    void reset();

    dispatch::SerialQueue& delegateQueue() { return queue_; }

private:
    friend class WCCompanion;
    void deliverUserInfo(foundation::Dictionary userInfo);
    void deliverApplicationContext(foundation::Dictionary applicationContext);

    mutable std::mutex mutex_;
    std::weak_ptr<WCSessionDelegate> delegate_;
    WCSessionActivationState activationState_ = WCSessionActivationState::notActivated;
    WCCompanion companion_{*this};
    dispatch::SerialQueue queue_{"com.apple.watchconnectivity.session"};
};

} // namespace watchconnectivity
