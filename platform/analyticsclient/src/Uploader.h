#pragma once

#include "analyticsclient/Logger.h"
#include "analyticsclient/UploadTarget.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>

namespace analyticsclient::detail {

// The upload target with the client's retries: queued events go to it in batches of the
// service's form, {"api_key": ..., "events": [...]}. A batch the target refuses (or throws
// on) is offered again up to `retries` more times.
class Uploader {
public:
    Uploader(std::shared_ptr<UploadTarget> target, std::string apiKey, std::size_t batchSize, int retries,
             std::shared_ptr<Logger> logger);

    // Uploads the queue from its front, a batch at a time, removing what the target took; stops
    // at a batch still refused after the last retry. Answers whether the whole queue went.
    bool upload(std::deque<nlohmann::ordered_json>& queue);

    std::size_t batchSize() const { return batchSize_; }

private:
    bool offer(const nlohmann::ordered_json& batch);

    std::shared_ptr<UploadTarget> target_;
    std::string apiKey_;
    std::size_t batchSize_;
    int retries_;
    std::shared_ptr<Logger> logger_;
};

} // namespace analyticsclient::detail
