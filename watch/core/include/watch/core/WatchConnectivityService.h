#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/WatchConnectivityServiceDelegate.h"

#include "foundation/Value.h"
#include "watchconnectivity/WCSession.h"

#include <memory>
#include <mutex>
#include <string>

namespace watch {

// The alert settings the phone sends, as the watch keeps them: which value notifications to
// raise, and the limit. The phone link stores each as it comes; stored() is where the watch
// reads them.
struct AlertSettings {
    // "iswatchDangerousValueOxygen": the limit in percent; 0 (or nothing stored) stands for 94 %.
    double dangerousValueOxygen = 0;
    // "isWatchDangerousValueSwitcher": notify values under the limit.
    bool isWatchDangerousValueSwitcher = false;
    // "isWatchEveryNewValue": notify every new value.
    bool isWatchEveryNewValue = false;

    static constexpr double defaultDangerousValueLimit = 0.94;

    // The limit as a fraction, as the health store gives values: 0.94 for 94 %.
    double dangerousValueLimit() const {
        return dangerousValueOxygen == 0 ? defaultDangerousValueLimit : dangerousValueOxygen / 100;
    }

    static AlertSettings stored();
};

// The watch's only link to the companion phone app: it activates the session, sends readings
// entered on the watch, asks the phone for its lists, and turns every dictionary the phone
// sends into stored settings and calls of its delegate (the record store).
//
// Threads: received dictionaries, and the reply or error of the list request, are handled in
// full on the WatchConnectivity background queue that delivers them; only the notification
// post goes to the main queue. Sends run on the caller's queue.
class WatchConnectivityService final : public watchconnectivity::WCSessionDelegate,
                                       public std::enable_shared_from_this<WatchConnectivityService> {
public:
    // Keys of the dictionaries between watch and phone.
    struct Keys {
        static constexpr const char* isWatchFaceSet = "isWatchFaceSet";
        static constexpr const char* shouldShowWatchNewTrack = "shouldShowWatchNewTrack";
        static constexpr const char* addHeartRate = "addHeartRate";
        static constexpr const char* addNewOxygen = "addNewOxygen";
        static constexpr const char* removeOxygenKey = "removeOxygenKey";
        static constexpr const char* removeHeartRateKey = "removeHeartRateKey";
        static constexpr const char* addNewOxygens = "addNewOxygens";
        static constexpr const char* addNewHeartRates = "addNewHeartRates";
        static constexpr const char* forceLoadData = "forceLoadData";
        static constexpr const char* heartRates = "heart_rates";
        static constexpr const char* oxygenSaturations = "oxygen_saturations";
        static constexpr const char* dangerousOxygenValue = "dangerousOxygenValue";
        static constexpr const char* dangerousValueAlertSwitcher = "dangerousValueAlertSwitcher";
        static constexpr const char* everyNewValueNotificationSwitcher = "everyNewValueNotificationSwitcher";
    };

    // The notification posted when the phone sends "shouldShowWatchNewTrack".
    static constexpr const char* shouldShowWatchNewTrackNotification = "shouldShowWatchNewTrack";

    static constexpr const char* receivedUserInfoLine =
        "HERE Received data at watchConnectivity didReceiveUserInfo: ";
    static constexpr const char* receivedApplicationContextLine =
        "HERE Received data at watchConnectivity didReceiveApplicationContext: ";
    static constexpr const char* activationFailedLine = "Can't activate session with error: ";
    static constexpr const char* activatedLine = "WC Session activate with state: ";

    // The process-wide link on the default session, created on first use and never released.
    static WatchConnectivityService& shared();
    static std::shared_ptr<WatchConnectivityService> sharedPointer();

    // A link on a session of its own, for tests: takes the session, and when sessions are
    // supported becomes its delegate and activates it.
    static std::shared_ptr<WatchConnectivityService> make(watchconnectivity::WCSession& session);

    watchconnectivity::WCSession& watchSession() const { return watchSession_; }

    std::shared_ptr<WatchConnectivityServiceDelegate> delegate() const;
    void setDelegate(std::weak_ptr<WatchConnectivityServiceDelegate> delegate);

    // Sends one reading as user info, only when sessions are supported, the companion app is
    // installed and the session is activated; otherwise it is never sent.
    void transferRecord(const HeartRate& heartRate);
    void transferRecord(const OxygenSaturation& oxygenSaturation);

    // Asks the phone for its lists, when activated, supported, installed and reachable.
    void requestForceLoadData();

    void handleReceivedData(const foundation::Dictionary& data);
    void applyForceLoadData(const foundation::Dictionary& data);

    // Posts a notification of that name, with no object, on the main queue.
    static void postOnMain(const std::string& name);

    void sessionActivationDidComplete(watchconnectivity::WCSession& session,
                                      watchconnectivity::WCSessionActivationState state,
                                      const std::optional<watchconnectivity::WCError>& error) override;
    void sessionDidReceiveUserInfo(watchconnectivity::WCSession& session,
                                   const foundation::Dictionary& userInfo) override;
    void sessionDidReceiveApplicationContext(watchconnectivity::WCSession& session,
                                             const foundation::Dictionary& applicationContext) override;

private:
    explicit WatchConnectivityService(watchconnectivity::WCSession& session)
        : watchSession_(session) {}
    template <class Record> void transfer(const Record& record);

    watchconnectivity::WCSession& watchSession_;
    mutable std::mutex mutex_;
    std::weak_ptr<WatchConnectivityServiceDelegate> delegate_;
};

} // namespace watch
