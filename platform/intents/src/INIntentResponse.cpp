/*
 * Archives a response's user activity by its type alone, as a string under "userActivityType". A
 * response decoded without that string has no activity.
 */
#include "intents/INIntentResponse.h"

namespace intents {

namespace {
constexpr const char* userActivityTypeKey = "userActivityType";
}

INIntentResponse::INIntentResponse(const Coder& coder) {
    if (auto type = coder.decodeString(userActivityTypeKey))
        userActivity_ = NSUserActivity{std::move(*type)};
}

void INIntentResponse::encode(Coder& coder) const {
    if (userActivity_)
        coder.encode(userActivity_->activityType, userActivityTypeKey);
}

} // namespace intents
