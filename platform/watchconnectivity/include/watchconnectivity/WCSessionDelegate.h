#pragma once

#include "watchconnectivity/WCError.h"

#include "foundation/Value.h"

#include <optional>

namespace watchconnectivity {

class WCSession;

enum class WCSessionActivationState { notActivated = 0, inactive = 1, activated = 2 };

// The session's calls to its delegate. All of them arrive on the session's one serial
// background queue, never on the main thread.
class WCSessionDelegate {
public:
    virtual ~WCSessionDelegate() = default;

    // session:activationDidCompleteWithState:error:
    virtual void sessionActivationDidComplete(WCSession& session, WCSessionActivationState state,
                                              const std::optional<WCError>& error) = 0;
    // session:didReceiveUserInfo:
    virtual void sessionDidReceiveUserInfo(WCSession& session, const foundation::Dictionary& userInfo) = 0;
    // session:didReceiveApplicationContext:
    virtual void sessionDidReceiveApplicationContext(WCSession& session,
                                                     const foundation::Dictionary& applicationContext) = 0;
};

} // namespace watchconnectivity
