#pragma once

#include "usernotifications/UNNotificationRequest.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dispatch {
class SerialQueue;
}

namespace usernotifications {

struct UNError {
    std::string localizedDescription;
};

// The platform's notification centre. Nothing is shown here: every authorisation request and
// every added request is recorded in order, and added requests are kept as pending, one per
// identifier, a later one replacing an earlier one. Completions run on the centre's own serial
// queue. How the user answers authorisation, and whether an addition fails, is set by a program
// or a test (granted and no failure by default). Safe to use from any thread.
class UNUserNotificationCenter {
public:
    static UNUserNotificationCenter& currentNotificationCenter();

    using AuthorizationCompletion = std::function<void(bool granted, std::optional<UNError> error)>;
    using AddCompletion = std::function<void(std::optional<UNError> error)>;

    void requestAuthorizationWithOptions(std::uint32_t options, AuthorizationCompletion completion);
    void addNotificationRequest(UNNotificationRequest request, AddCompletion completion = nullptr);

    std::vector<UNNotificationRequest> pendingNotificationRequests() const;

    struct Event {
        enum class Kind { authorizationRequest, requestAdded };
        Kind kind;
        std::uint32_t options = 0;                    // authorizationRequest
        std::optional<UNNotificationRequest> request; // requestAdded
    };
    // What the centre was asked, in order; taking leaves the record empty.
    std::vector<Event> takeRecord();

    void setAuthorizationAnswer(bool granted, std::optional<UNError> error = std::nullopt);
    // The next additions fail with this error (and are not kept) until cleared with nothing.
    void setAddError(std::optional<UNError> error);

    // Forgets pending requests, the record and the answers, for tests.
    void reset();

private:
    UNUserNotificationCenter();

    mutable std::mutex mutex_;
    std::shared_ptr<dispatch::SerialQueue> queue_;
    std::vector<Event> record_;
    std::vector<UNNotificationRequest> pending_;
    bool granted_ = true;
    std::optional<UNError> authorizationError_;
    std::optional<UNError> addError_;
};

} // namespace usernotifications
