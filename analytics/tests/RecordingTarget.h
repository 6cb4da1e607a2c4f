/*
 * Test upload target that keeps every batch it receives and later flattens their "events" arrays
 * into one list in upload order; a mutex guards the stored batches so uploads and reads can run on
 * different threads.
 */
#pragma once

#include "analyticsclient/UploadTarget.h"

#include <mutex>
#include <vector>

namespace analytics::testing {

// Keeps every batch the client uploads.
class RecordingTarget final : public analyticsclient::UploadTarget {
public:
    // Stores a copy of the batch under the lock and always reports success.
    bool upload(const nlohmann::ordered_json& batch) override {
        std::lock_guard lock(mutex_);
        batches_.push_back(batch);
        return true;
    }
    // Every uploaded event, in order.
    std::vector<nlohmann::ordered_json> events() const {
        std::lock_guard lock(mutex_);
        std::vector<nlohmann::ordered_json> all;
        for (const auto& batch : batches_)
            for (const auto& event : batch["events"])
                all.push_back(event);
        return all;
    }

private:
    mutable std::mutex mutex_;
    std::vector<nlohmann::ordered_json> batches_;
};

} // namespace analytics::testing
