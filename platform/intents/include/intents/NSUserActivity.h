#pragma once

#include <string>

namespace intents {

// The user activity that a response can carry to the app; only its type matters here.
struct NSUserActivity {
    std::string activityType;
    bool operator==(const NSUserActivity&) const = default;
};

} // namespace intents
