#pragma once

#include "watch/app/HealthIntake.h"
#include "watch/core/HeartRate.h"
#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"

#include "foundation/Date.h"
#include "watchkit/WKInterfaceController.h"

#include <memory>
#include <optional>
#include <string>

namespace watch {

// The single root screen "NewTrackController": the newest stored blood-oxygen value and heart
// rate with relative dates. Its first activation starts the extension's intake from the health
// store (HealthIntake), which then runs whether or not the screen exists; while the screen
// exists it shows what the intake finds.
//
// Threads: activation, deactivation, the data-source calls and every label change run on the
// main thread; what the intake finds on the health store's queue comes here through the main
// queue.
class NewTrackInterfaceController final : public watchkit::WKInterfaceController,
                                          public OxygenSaturationDataSource,
                                          public HeartRateDataSource,
                                          public HealthIntakeDisplay,
                                          public std::enable_shared_from_this<NewTrackInterfaceController> {
public:
    static constexpr const char* identifier = "NewTrackController";
    static constexpr const char* noValueText = "--";
    static constexpr const char* noRecordDescription = "Add your first value";
    static constexpr const char* relativeNow = "now";
    static constexpr const char* relativeDateLocale = "en_US";

    // The screen as its storyboard makes it, on the process-wide store, phone link and intake.
    static std::shared_ptr<NewTrackInterfaceController> instantiate();
    // The same on a store, link and intake of the caller's, for tests.
    static std::shared_ptr<NewTrackInterfaceController>
    instantiate(StorageService& storageService, WatchConnectivityService& link, HealthIntake& healthIntake);

    // Both data sources: any call shows the newest values again, and the no-record texts for
    // a blood-oxygen list that is now empty; the row index is ignored.
    void remove(std::size_t at) override;
    void insertNewest() override;
    void reload() override;

    void refreshValues();
    // The value as the lists show it ("91%", "64 BPM") with its relative date; "--" and
    // "Add your first value" without a record.
    void showOxygenSaturation(const std::optional<OxygenSaturation>& record) override;
    void showHeartRate(const std::optional<HeartRate>& record) override;
    // Starts the intake (its queries only once) and makes this screen its display.
    void startHealthIntake();

    // "now" for a date within the same second, else the formatter's English text ("5 minutes ago").
    static std::string relativeDateText(foundation::Date date);

    std::shared_ptr<watchkit::WKInterfaceButton> oxygenButton() const { return oxygenButton_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceLabel> oxygenValue() const { return oxygenValue_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceLabel> oxygenDescription() const {
        return oxygenDescription_.lock();
    }
    std::shared_ptr<watchkit::WKInterfaceButton> pulseButton() const { return pulseButton_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceLabel> pulseValue() const { return pulseValue_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceLabel> pulseDescription() const { return pulseDescription_.lock(); }

protected:
    void willActivate() override;
    void didDeactivate() override;

private:
    NewTrackInterfaceController(StorageService& storageService, WatchConnectivityService& link,
                                HealthIntake& healthIntake);
    void showStoredValues();

    StorageService& storageService_;
    std::weak_ptr<watchkit::WKInterfaceButton> oxygenButton_;
    std::weak_ptr<watchkit::WKInterfaceLabel> oxygenValue_;
    std::weak_ptr<watchkit::WKInterfaceLabel> oxygenDescription_;
    std::weak_ptr<watchkit::WKInterfaceButton> pulseButton_;
    std::weak_ptr<watchkit::WKInterfaceLabel> pulseValue_;
    std::weak_ptr<watchkit::WKInterfaceLabel> pulseDescription_;
    WatchConnectivityService& watchConnectivityService_;
    HealthIntake& healthIntake_;
};

} // namespace watch
