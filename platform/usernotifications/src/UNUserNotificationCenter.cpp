/*
 * Implements the notification centre as a recorder guarded by one mutex. Each call first appends
 * an Event to record_, then reads the configured answers under the lock, and only after releasing
 * it posts the completion to the centre's serial queue. Additions that succeed replace any pending
 * request with the same identifier; failed ones are recorded but not kept. reset restores the same
 * defaults the members start with.
 */
#include "usernotifications/UNUserNotificationCenter.h"

#include "dispatch/Dispatch.h"

#include <algorithm>
#include <utility>

namespace usernotifications {

UNUserNotificationCenter& UNUserNotificationCenter::currentNotificationCenter() {
    static auto* center = new UNUserNotificationCenter(); // never destroyed, like the platform's
    return *center;
}

UNUserNotificationCenter::UNUserNotificationCenter()
    : queue_(std::make_shared<dispatch::SerialQueue>("usernotifications.center")) {}

void UNUserNotificationCenter::requestAuthorizationWithOptions(std::uint32_t options,
                                                               AuthorizationCompletion completion) {
    bool granted;
    std::optional<UNError> error;
    {
        std::lock_guard lock(mutex_);
        record_.push_back({Event::Kind::authorizationRequest, options, std::nullopt});
        granted = granted_;
        error = authorizationError_;
    }
    if (completion)
        queue_->async([completion = std::move(completion), granted, error] { completion(granted, error); });
}

void UNUserNotificationCenter::addNotificationRequest(UNNotificationRequest request,
                                                      AddCompletion completion) {
    std::optional<UNError> error;
    {
        std::lock_guard lock(mutex_);
        // The request is copied into the record before it may be moved into pending_, and the
        // event is recorded even when addError_ makes the addition fail.
        record_.push_back({Event::Kind::requestAdded, 0, request});
        error = addError_;
        if (!error) {
            // Erase-then-append moves a replaced identifier to the end: adding A, B, A leaves B
            // followed by the second A.
            std::erase_if(pending_, [&](const UNNotificationRequest& pending) {
                return pending.identifier == request.identifier;
            });
            pending_.push_back(std::move(request));
        }
    }
    if (completion)
        queue_->async([completion = std::move(completion), error] { completion(error); });
}

std::vector<UNNotificationRequest> UNUserNotificationCenter::pendingNotificationRequests() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

std::vector<UNUserNotificationCenter::Event> UNUserNotificationCenter::takeRecord() {
    std::lock_guard lock(mutex_);
    // Returns the record and leaves it empty in one locked step, so no event is lost or returned
    // twice.
    return std::exchange(record_, {});
}

void UNUserNotificationCenter::setAuthorizationAnswer(bool granted, std::optional<UNError> error) {
    std::lock_guard lock(mutex_);
    granted_ = granted;
    authorizationError_ = std::move(error);
}

void UNUserNotificationCenter::setAddError(std::optional<UNError> error) {
    std::lock_guard lock(mutex_);
    addError_ = std::move(error);
}

void UNUserNotificationCenter::reset() {
    std::lock_guard lock(mutex_);
    record_.clear();
    pending_.clear();
    // True matches the member's default: authorisation is granted unless a test says otherwise.
    granted_ = true;
    authorizationError_.reset();
    addError_.reset();
}

} // namespace usernotifications
