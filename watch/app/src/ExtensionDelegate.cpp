/*
 * Drives the extension's life cycle. On launch it creates the shared store and the complication
 * reloads, sets up analytics with the stored user id, chooses the first screens and watches for
 * the phone's new-track flag. Each activation flushes pending user properties, logs an opening and
 * chooses the screens again. The screen choice is posted to the main queue. It is the new-track
 * screen alone when the stored flag reads "true" and the watch model qualifies, and otherwise the
 * three root pages, starting from the first.
 */
#include "watch/app/ExtensionDelegate.h"

#include "watch/app/AWEvent.h"
#include "watch/app/ComplicationReloads.h"
#include "watch/app/Constants.h"
#include "watch/app/ModelAppleWatchService.h"
#include "watch/app/RootScreens.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchValueStore.h"

#include "QuillonAnalytics/AnalyticsManager.h"
#include "SarventaPrivateFramework/SarventaPrivateFramework.h"
#include "clockkit/CLKWatchFaceLibrary.h"
#include "dispatch/Dispatch.h"
#include "keychain/Keychain.h"
#include "watchkit/WKInterfaceController.h"

namespace watch {

namespace {

constexpr const char* trueText = "true";

} // namespace

ExtensionDelegate::~ExtensionDelegate() {
    if (observer_)
        foundation::NotificationCenter::defaultCenter().removeObserver(*observer_);
}

void ExtensionDelegate::applicationDidFinishLaunching() {
    // Creating the store creates the phone link, which activates the session.
    StorageService::shared();
    // The complication service also registers this on first use; the once flag keeps a single
    // observer.
    reloadComplicationsOnSharedStoreChanges();
    auto& framework = engine::PrivateFramework::shared();
    (void)framework.amplitudeDevKey();
    const auto productionKey = framework.amplitudeProdKey();
    // Setup runs before the user id is set and before any event is logged.
    analytics::AnalyticsManager::setup({{analytics::ProvidersConfigKeys::amplitudeApiKey, productionKey}},
                                       {analytics::AnalyticsProviderType::amplitude});
    setAnalyticsUserId();
    checkFirstStartApp();
    addObservers();
}

void ExtensionDelegate::applicationDidBecomeActive() {
    flushPendingUserProperties();
    logEvent(AWEvent::awAppOpened());
    checkFirstStartApp();
}

void ExtensionDelegate::handleUserActivity(const std::optional<foundation::Dictionary>& userInfo) {
    // Only a launch from a complication's timeline entry, with a date under that key, chooses the
    // screens again.
    if (!userInfo)
        return;
    auto entry = userInfo->find(clockkit::CLKLaunchedTimelineEntryDateKey);
    if (entry != userInfo->end() && entry->second.date())
        checkFirstStartApp();
}

void ExtensionDelegate::checkFirstStartApp() {
    showStartScreens();
}

void ExtensionDelegate::checkShouldShowWatchNewTrack() {
    // Any value other than "true", including none, shows the root pages again. When the flag is
    // "true", nothing changes here until the next activation.
    if (loadShouldShowWatchNewTrack() != trueText)
        checkFirstStartApp();
    // Only the first posting after launch counts; later changes wait for the next activation.
    if (observer_) {
        foundation::NotificationCenter::defaultCenter().removeObserver(*observer_);
        observer_.reset();
    }
}

void ExtensionDelegate::addObservers() {
    // Guards against a second registration, which would handle each posting twice.
    if (observer_)
        return;
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        WatchConnectivityService::shouldShowWatchNewTrackNotification,
        [weak = weak_from_this()](const foundation::Notification&) {
            if (auto delegate = weak.lock())
                delegate->checkShouldShowWatchNewTrack();
        });
}

void ExtensionDelegate::showStartScreens() {
    if (loadShouldShowWatchNewTrack() == trueText &&
        qualifiesForNewTrack(ModelAppleWatchService().currentModel())) {
        // Posted even from the main thread, so the reload runs after the current call returns.
        dispatch::mainQueue().async([] {
            watchkit::WKInterfaceController::reloadRootControllers(
                {{Constants::rawValue(Constants::Controller::newTrack), foundation::Dictionary{}}});
        });
        return;
    }
    dispatch::mainQueue().async([] { reloadRootPages(); });
}

void ExtensionDelegate::reloadRootPages() {
    showRootPages(0);
}

void showRootPages(std::size_t pageIndex) {
    using Constants::Controller;
    // The page order is fixed: index 0 is manual entry, 1 the heart-rate logs and 2 the
    // blood-oxygen logs.
    watchkit::WKInterfaceController::reloadRootPageControllersWithNames(
        {Constants::rawValue(Controller::track), Constants::rawValue(Controller::heartRateLogs),
         Constants::rawValue(Controller::oxygenSaturationLogs)},
        {}, watchkit::WKPageOrientation::horizontal, pageIndex);
}

void ExtensionDelegate::setAnalyticsUserId() {
    const auto userId = keychain::Keychain(keychainItem::service, keychainItem::accessGroup)
                            .synchronizable(true)
                            .get(keychainItem::userIdKey);
    analytics::AnalyticsManager::setUserID(userId.value_or(analytics::AnalyticsManager::notSet));
}

} // namespace watch
