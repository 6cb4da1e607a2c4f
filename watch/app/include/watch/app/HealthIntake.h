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
// Threads: start() and its parts run on the main thread; the query handlers on the health
// store's queue. Starting again stops the previous query of each type first, so at most one
// query per type runs and a sample reaches the handlers once. The queries run on after the
// screen leaves, and end with the intake.
class HealthIntake final : public std::enable_shared_from_this<HealthIntake> {
public:
    static std::shared_ptr<HealthIntake> make(StorageService& storageService,
                                              std::weak_ptr<HealthIntakeDisplay> display);
    ~HealthIntake();
    HealthIntake(const HealthIntake&) = delete;
    HealthIntake& operator=(const HealthIntake&) = delete;

    // Authorisation, both queries, then the alert settings on the console.
    void start();
    void requestHealthAuthorization();
    // Stops the running query of that type, then starts a new one.
    void startAnchoredQuery(const std::string& quantityTypeIdentifier);
    void handleOxygenSaturationSamples(const QuantitySamples& samples);
    void handleHeartRateSamples(const QuantitySamples& samples);

private:
    HealthIntake(StorageService& storageService, std::weak_ptr<HealthIntakeDisplay> display);

    template <class Record> void handleSamples(const QuantitySamples& samples);
    template <class Record> void show(const Record& record);

    StorageService& storageService_;
    std::weak_ptr<HealthIntakeDisplay> display_;
    std::shared_ptr<healthkit::HKHealthStore> healthStore_;
    std::mutex queriesMutex_;
    // The running query of each type, by identifier.
    std::map<std::string, std::shared_ptr<healthkit::HKAnchoredObjectQuery>> queries_;
};

} // namespace watch
