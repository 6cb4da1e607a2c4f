/*
 * Sends a queue through the upload target as {"api_key", "events"} batches of at most batchSize_
 * events. Each batch is offered up to retries_ + 1 times before the upload stops.
 */
#include "Uploader.h"

#include <algorithm>
#include <exception>

namespace analyticsclient::detail {

Uploader::Uploader(std::shared_ptr<UploadTarget> target, std::string apiKey, std::size_t batchSize, int retries,
                   std::shared_ptr<Logger> logger)
    : target_(std::move(target))
    , apiKey_(std::move(apiKey))
    , batchSize_(std::max<std::size_t>(batchSize, 1))
    , retries_(std::max(retries, 0))
    , logger_(std::move(logger)) {}

bool Uploader::upload(std::deque<nlohmann::ordered_json>& queue) {
    while (!queue.empty()) {
        // Example: with a batch size of 30 and 65 queued events, the batches hold 30, 30 and 5.
        const auto count = std::min(batchSize_, queue.size());
        nlohmann::ordered_json batch = {{"api_key", apiKey_}, {"events", nlohmann::ordered_json::array()}};
        auto& events = batch["events"];
        for (std::size_t i = 0; i < count; ++i)
            events.push_back(queue[i]);
        if (!offer(batch))
            return false;
        // Events are erased only after the target accepted them, so a refused batch stays whole at
        // the queue's front in its order.
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return true;
}

bool Uploader::offer(const nlohmann::ordered_json& batch) {
    // Runs retries_ + 1 times; with 6 retries the target sees at most 7 offers.
    for (int attempt = 0; attempt <= retries_; ++attempt) {
        bool taken = false;
        try {
            taken = target_->upload(batch);
        } catch (const std::exception& error) {
            if (logger_)
                logger_->log(LogLevel::warn, std::string("upload target failed: ") + error.what());
        }
        if (taken)
            return true;
        if (logger_ && attempt < retries_)
            logger_->log(LogLevel::warn,
                         "upload refused, retry " + std::to_string(attempt + 1) + " of " + std::to_string(retries_));
    }
    return false;
}

} // namespace analyticsclient::detail
