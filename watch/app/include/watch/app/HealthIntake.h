#pragma once

#include "watch/app/HealthSamples.h"
#include "watch/core/HeartRate.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/StorageService.h"

#include "healthkit/HKHealthStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace watch {

// Whoever shows what the intake found: the main screen. Called on the main queue.
class HealthIntakeDisplay {
public:
    virtual ~HealthIntakeDisplay() = default;
    virtual void showOxygenSaturation(const std::optional<OxygenSaturation>& record) = 0;
    virtual void showHeartRate(const std::optional<HeartRate>& record) = 0;
};

// The watch's intake from its own health store: authorisation, one anchored query per type of
// this watch's samples, turning samples into records, the merges into the stored lists and the
// hand-off of every blood-oxygen delivery to the value alerts.
//
// It belongs to the extension, not to a screen: the first start runs one query per type, and
// those queries run for the life of the intake, whichever screens come and go, so no sample is
// missed while the main screen is away and none is handled twice. Later starts only ask for
// authorisation again. What it finds is shown on the display it was last started for, while
// that display exists.
//
// Threads: start() and its parts run on the main thread; the query handlers on the health
// store's queue; the display is called on the main queue.
class HealthIntake final : public std::enable_shared_from_this<HealthIntake> {
public:
    // The extension's intake, on the process-wide record store; made on first use, never released.
    static HealthIntake& shared();
    // An intake of its own, for tests; its queries end with it.
    static std::shared_ptr<HealthIntake> make(StorageService& storageService);
    ~HealthIntake();
    HealthIntake(const HealthIntake&) = delete;
    HealthIntake& operator=(const HealthIntake&) = delete;

    // Authorisation, both queries when none runs yet, then the alert settings on the console.
    // What the intake finds from now on goes to this display.
    void start(std::weak_ptr<HealthIntakeDisplay> display);
    void requestHealthAuthorization();
    // Starts the query of that type unless one already runs.
    void startAnchoredQuery(const std::string& quantityTypeIdentifier);
    void handleOxygenSaturationSamples(const QuantitySamples& samples);
    void handleHeartRateSamples(const QuantitySamples& samples);

private:
    explicit HealthIntake(StorageService& storageService);

    template <class Record> void handleSamples(const QuantitySamples& samples);
    template <class Record> void show(const Record& record);
    std::weak_ptr<HealthIntakeDisplay> display() const;

    StorageService& storageService_;
    std::shared_ptr<healthkit::HKHealthStore> healthStore_;
    mutable std::mutex mutex_;
    std::weak_ptr<HealthIntakeDisplay> display_;
    // The running query of each type, by identifier.
    std::map<std::string, std::shared_ptr<healthkit::HKAnchoredObjectQuery>> queries_;
};

} // namespace watch
