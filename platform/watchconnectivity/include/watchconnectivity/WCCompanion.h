#pragma once

#include "watchconnectivity/WCError.h"
#include "watchconnectivity/WCSessionDelegate.h"

#include "foundation/Value.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace watchconnectivity {

class WCSession;

// The companion phone app at the far end of a session, played by a test or an entry program.
// What the watch sends it is recorded in order; what it sends is delivered to the watch's
// session delegate. It also holds the link state that the phone side decides: whether the app
// is installed, whether it is reachable, and how activation ends.
class WCCompanion {
public:
    enum class Kind { userInfo, message };
    struct Received {
        Kind kind;
        foundation::Dictionary dictionary;
    };

    // How the companion answers a message: a reply dictionary, or an error.
    struct Answer {
        std::optional<foundation::Dictionary> reply;
        std::optional<WCError> error;
    };
    using MessageHandler = std::function<Answer(const foundation::Dictionary& message)>;

    static constexpr const char* noReplyDescription = "The companion app did not reply to the message.";
    static constexpr const char* notReachableDescription = "The companion app is not reachable.";

    explicit WCCompanion(WCSession& session)
        : session_(session) {}
    WCCompanion(const WCCompanion&) = delete;
    WCCompanion& operator=(const WCCompanion&) = delete;

    void setAppInstalled(bool installed);
    bool isAppInstalled() const;
    void setReachable(bool reachable);
    bool isReachable() const;

    // How the next activation completes; activated without an error until told otherwise.
    void setActivationOutcome(WCSessionActivationState state, std::optional<WCError> error = std::nullopt);
    std::pair<WCSessionActivationState, std::optional<WCError>> activationOutcome() const;

    // Answers to messages; without a handler every message fails with noReplyDescription.
    void setMessageHandler(MessageHandler handler);

    // Sends to the watch: delivered on the session's delegate queue, in order.
    void transferUserInfo(foundation::Dictionary userInfo);
    void updateApplicationContext(foundation::Dictionary applicationContext);

    std::vector<Received> received() const;
    // The received dictionaries so far, leaving the record empty.
    std::vector<Received> takeReceived();

    // Back to a freshly paired phone: app installed, reachable, activation succeeds, no handler,
    // nothing received.
    void reset();

private:
    friend class WCSession;
    void record(Kind kind, foundation::Dictionary dictionary);
    Answer answer(const foundation::Dictionary& message) const;

    WCSession& session_;
    mutable std::mutex mutex_;
    bool appInstalled_ = true;
    bool reachable_ = true;
    WCSessionActivationState activationState_ = WCSessionActivationState::activated;
    std::optional<WCError> activationError_;
    MessageHandler messageHandler_;
    std::vector<Received> received_;
};

} // namespace watchconnectivity
