#pragma once

#include "foundation/NotificationCenter.h"
#include "watchkit/WKExtension.h"

#include <memory>
#include <optional>

namespace watch {

// The keychain item the phone app writes with the analytics user id.
namespace keychainItem {
inline constexpr const char* service = "com.quillon.keychainGroup.service";
inline constexpr const char* accessGroup = "K7QZR4MX2P.com.quillon.keychainGroup";
inline constexpr const char* userIdKey = "com.quillon.keychainGroup.userId";
} // namespace keychainItem

// The extension's delegate: brings the extension up at launch and chooses the root screens,
// at launch, at every activation, when a complication opens the app and at the first
// "shouldShowWatchNewTrack" from the phone whose stored text is not "true". The platform
// calls it on the main thread.
class ExtensionDelegate final : public watchkit::WKExtensionDelegate,
                                public std::enable_shared_from_this<ExtensionDelegate> {
public:
    ExtensionDelegate() = default;
    ~ExtensionDelegate() override;

    void applicationDidFinishLaunching() override;
    void applicationDidBecomeActive() override;
    void handleUserActivity(const std::optional<foundation::Dictionary>& userInfo) override;

    void checkFirstStartApp();
    void checkShouldShowWatchNewTrack();

    // The root choice: the single new screen on a qualifying model while the phone's flag is
    // "true", else the three pages. Both reloads happen on the main queue after the caller
    // returns.
    static void showStartScreens();
    static void reloadRootPages();
    // The keychain's user id, or "not set", to the analytics wrapper.
    static void setAnalyticsUserId();

private:
    void addObservers();

    std::optional<foundation::NotificationCenter::ObserverId> observer_;
};

} // namespace watch
