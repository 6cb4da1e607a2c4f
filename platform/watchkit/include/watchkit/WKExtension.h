#pragma once

#include "foundation/Value.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace watchkit {

enum class WKApplicationState { active, inactive, background };

const char* description(WKApplicationState state);

// The extension's delegate, which the platform calls on the main thread.
class WKExtensionDelegate {
public:
    virtual ~WKExtensionDelegate() = default;
    virtual void applicationDidFinishLaunching() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    // The app was opened through a user activity (a complication, say); the user info may be
    // absent.
    virtual void handleUserActivity(const std::optional<foundation::Dictionary>& userInfo) { (void)userInfo; }
};

// The running extension. Its application state may be read on any thread; the platform side
// (launch, state changes, user activities) is driven on the main thread by a program or a
// test. The extension starts inactive.
class WKExtension {
public:
    static WKExtension& shared();

    WKApplicationState applicationState() const { return state_.load(); }

    void setDelegate(std::shared_ptr<WKExtensionDelegate> delegate);
    std::shared_ptr<WKExtensionDelegate> delegate() const;

    // The platform's side.
    void finishLaunching();
    // Moves to a state: the screen in front deactivates on leaving the active state and
    // activates on entering it, and the delegate hears of it. The same state again does
    // nothing.
    void setApplicationState(WKApplicationState state);
    void openWithUserActivity(const std::optional<foundation::Dictionary>& userInfo);

    // Back to inactive without a delegate (tests).
    void reset();

private:
    std::atomic<WKApplicationState> state_{WKApplicationState::inactive};
    mutable std::mutex mutex_;
    std::shared_ptr<WKExtensionDelegate> delegate_;
};

} // namespace watchkit
