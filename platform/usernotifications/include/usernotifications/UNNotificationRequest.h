#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace usernotifications {

// What a notification may do; the bits are the platform's.
enum UNAuthorizationOptions : std::uint32_t {
    UNAuthorizationOptionBadge = 1,
    UNAuthorizationOptionSound = 2,
    UNAuthorizationOptionAlert = 4,
};

struct UNNotificationSound {
    std::string name;
    static UNNotificationSound defaultSound() { return UNNotificationSound{"default"}; }
    bool operator==(const UNNotificationSound&) const = default;
};

// Texts left unset stay empty, as on the platform; no sound means a silent notification.
struct UNMutableNotificationContent {
    std::string title;
    std::string subtitle;
    std::string body;
    std::optional<UNNotificationSound> sound;
};

// Fires once after the interval, or every interval when it repeats.
struct UNTimeIntervalNotificationTrigger {
    double timeInterval = 0;
    bool repeats = false;
};

struct UNNotificationRequest {
    std::string identifier;
    UNMutableNotificationContent content;
    std::optional<UNTimeIntervalNotificationTrigger> trigger;
};

} // namespace usernotifications
