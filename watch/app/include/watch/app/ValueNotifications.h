#pragma once

#include "watch/app/HealthSamples.h"
#include "watch/core/StorageService.h"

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
// Used when "iswatchDangerousValueOxygen" holds 0 (or nothing).
inline constexpr double defaultDangerousValueLimit = 0.94;
// Alert, sound and badge.
inline constexpr std::uint32_t authorizationOptions = usernotifications::UNAuthorizationOptionAlert |
                                                      usernotifications::UNAuthorizationOptionSound |
                                                      usernotifications::UNAuthorizationOptionBadge;
} // namespace notifications

// The alert step of a blood-oxygen delivery, on the health store's queue, with the delivery
// sorted newest first. Only a sample newer than "lastMeasuredOxygenDate" (now when none is
// stored) counts; the store moves that date to its start date in the same step, so a delivery
// raises at most one notification, about its newest sample, and two deliveries of one sample
// on different queues raise one between them. Every-new-value alerts take precedence over the
// limit test; the limit test is strict. The value reads as the stored record does ("91%"); a
// sample that cannot become a record notifies nothing.
void alertOnOxygenSaturationSamples(StorageService& storageService, const QuantitySamples& newestFirst);

// Asks for authorisation, and once granted adds a one-shot request firing five seconds later.
// Errors only give console lines.
void scheduleValueNotification(const usernotifications::UNNotificationSound& sound,
                               const std::string& identifier, const std::string& body);

// Asks for authorisation and, without waiting for the answer, adds the silent repeating
// request "IDNotification" again.
void scheduleRepeatingReminder();

} // namespace watch
