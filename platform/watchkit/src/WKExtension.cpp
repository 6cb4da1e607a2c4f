/*
 * Holds the extension's application state and forwards launch, state changes and user activities
 * to one delegate. The state is atomic and read without the lock. The delegate pointer sits under
 * mutex_ and is copied out before each call, so callbacks run unlocked. setApplicationState also
 * sets whether the shared navigation's screens are visible.
 */
#include "watchkit/WKExtension.h"

#include "watchkit/WKInterfaceNavigation.h"

namespace watchkit {

const char* description(WKApplicationState state) {
    switch (state) {
    case WKApplicationState::active:
        return "active";
    case WKApplicationState::inactive:
        return "inactive";
    case WKApplicationState::background:
        return "background";
    }
    // Reached only by a value outside the named enumerators, which reads as inactive.
    return "inactive";
}

WKExtension& WKExtension::shared() {
    static WKExtension* extension = new WKExtension; // never destroyed: events may be sent late
    return *extension;
}

void WKExtension::setDelegate(std::shared_ptr<WKExtensionDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<WKExtensionDelegate> WKExtension::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void WKExtension::finishLaunching() {
    if (auto target = delegate())
        target->applicationDidFinishLaunching();
}

void WKExtension::setApplicationState(WKApplicationState state) {
    const auto previous = state_.load();
    // Moving to the current state calls no delegate and leaves visibility unchanged.
    if (state == previous)
        return;
    auto target = delegate();
    // When leaving active, the delegate hears willResignActive while the stored state is still
    // active. Only then is the new state stored and the screen deactivated.
    if (previous == WKApplicationState::active) {
        if (target)
            target->applicationWillResignActive();
        state_.store(state);
        WKInterfaceNavigation::shared().setVisible(false);
    } else {
        state_.store(state);
    }
    // Visible before didBecomeActive, so the screen in front is active by the time the delegate
    // hears. Active to background gives resign, hide, then enterBackground; inactive to background
    // gives only enterBackground.
    if (state == WKApplicationState::active) {
        WKInterfaceNavigation::shared().setVisible(true);
        if (target)
            target->applicationDidBecomeActive();
    } else if (state == WKApplicationState::background && target) {
        target->applicationDidEnterBackground();
    }
}

void WKExtension::openWithUserActivity(const std::optional<foundation::Dictionary>& userInfo) {
    if (auto target = delegate())
        target->handleUserActivity(userInfo);
}

void WKExtension::reset() {
    // The state is atomic and needs no lock; only the delegate is cleared under mutex_.
    state_.store(WKApplicationState::inactive);
    std::lock_guard lock(mutex_);
    delegate_.reset();
}

} // namespace watchkit
