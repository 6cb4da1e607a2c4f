#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace analyticsclient {

// Receives one batch in the form of the service's batch upload:
// {"api_key": ..., "events": [{"event_type", "user_id", "device_id", "time", ...}, ...]}.
// Answers whether the batch was taken; a batch that was not is offered again. A target is
// called with the client's lock held and must not call back into the client.
class UploadTarget {
public:
    virtual ~UploadTarget() = default;
    virtual bool upload(const nlohmann::ordered_json& batch) = 0;
};

// Appends each batch as one line of JSON to a file, so what would have been uploaded can be
// read back: one JSON document per line. The file is created owner-only, since every batch
// carries the API key.
class OutboxUploadTarget final : public UploadTarget {
public:
    static constexpr const char* fileName = "outbox.jsonl";

    explicit OutboxUploadTarget(std::filesystem::path path)
        : path_(std::move(path)) {}
    bool upload(const nlohmann::ordered_json& batch) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace analyticsclient
