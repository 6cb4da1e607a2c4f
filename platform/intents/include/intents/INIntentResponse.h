#pragma once

#include "intents/Coding.h"
#include "intents/NSUserActivity.h"

#include <optional>

namespace intents {

// The base of every intent response: it may carry a user activity for the app.
class INIntentResponse : public Coding {
public:
    INIntentResponse() = default;
    explicit INIntentResponse(const Coder& coder);

    const std::optional<NSUserActivity>& userActivity() const { return userActivity_; }
    void setUserActivity(std::optional<NSUserActivity> activity) { userActivity_ = std::move(activity); }

    std::string className() const override { return "INIntentResponse"; }
    void encode(Coder& coder) const override;

private:
    std::optional<NSUserActivity> userActivity_;
};

} // namespace intents
