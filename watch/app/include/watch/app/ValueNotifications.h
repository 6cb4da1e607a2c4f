#pragma once

#include "watch/app/HealthSamples.h"
#include "watch/core/WatchConnectivityService.h"

#include "usernotifications/UNNotificationRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace watch {

// Local notifications about blood-oxygen values that the watch's own health store records,
// chosen by the two alert settings the phone sends, and a silent reminder that repeats every
// ten minutes while the main screen has been opened.
namespace notifications {
inline constexpr const char* everyNewValueBodyStart = "Your blood oxygen level is ";
inline constexpr const char* everyNewValueBodyEnd = " today";
inline constexpr const char* dangerousValueBodyStart = "Your blood oxygen level has dropped to ";
inline constexpr const char* dangerousValueBodyEnd = " or lower";
inline constexpr const char* reminderIdentifier = "IDNotification";
inline constexpr const char* reminderAuthorizedLine = "All set!";
inline constexpr double valueNotificationDelay = 5;
inline constexpr double reminderInterval = 600;
// Alert, sound and badge.
inline constexpr std::uint32_t authorizationOptions = usernotifications::UNAuthorizationOptionAlert |
                                                      usernotifications::UNAuthorizationOptionSound |
                                                      usernotifications::UNAuthorizationOptionBadge;
} // namespace notifications

// The alert step of a blood-oxygen delivery whose newest sample is newer than every value
// considered before (the record store has moved "lastMeasuredOxygenDate" to it in the step
// that took the delivery, so of two deliveries of one sample only one comes here). Every-new-
// value alerts take precedence over the limit test; the limit test is strict. The value reads
// as the stored record does ("91%"); a sample that cannot become a record notifies nothing.
void alertOnNewestOxygenSaturation(const healthkit::HKQuantitySample& newest, const AlertSettings& settings);

// Asks for authorisation, and once granted adds a one-shot request firing five seconds later.
// Errors only give console lines.
void scheduleValueNotification(const usernotifications::UNNotificationSound& sound,
                               const std::string& identifier, const std::string& body);

// Asks for authorisation and, without waiting for the answer, adds the silent repeating
// request "IDNotification" again.
void scheduleRepeatingReminder();

} // namespace watch
