/*
 * Turns a new blood-oxygen sample into a local notification and schedules a repeating reminder.
 * alertOnNewestOxygenSaturation decides from the alert settings whether the sample earns an alert
 * and builds its text. scheduleValueNotification asks for permission and adds a one-shot request
 * only once permission is granted. Both scheduling paths use the shared notification centre, and
 * errors from the authorization step are printed, not returned.
 */
#include "watch/app/ValueNotifications.h"

#include "foundation/Console.h"
#include "foundation/UUID.h"
#include "usernotifications/UNUserNotificationCenter.h"

namespace watch {

using usernotifications::UNError;
using usernotifications::UNMutableNotificationContent;
using usernotifications::UNNotificationRequest;
using usernotifications::UNTimeIntervalNotificationTrigger;
using usernotifications::UNUserNotificationCenter;

void alertOnNewestOxygenSaturation(const healthkit::HKQuantitySample& newest, const AlertSettings& settings) {
    // A fraction: 0.97 for 97 %. A quantity in another kind of unit gives no alert.
    const auto fraction = newest.quantity().doubleValueForUnit(healthkit::HKUnit::countUnit());
    // Both the raw fraction and the parsed record are needed, the fraction for the thresholds and
    // the record for the percent text; if either is missing no alert is sent.
    const auto record = recordFromSample<OxygenSaturation>(newest);
    if (!fraction || !record)
        return;
    const std::string valueText = record->percentText();
    // Watching every value takes precedence: while it is on, the dangerous-value switch is never
    // consulted, even for a low reading.
    if (settings.isWatchEveryNewValue) {
        // Only readings under a full 1.0 alert: 0.97 sends a notification, 1.0 sends none.
        if (*fraction < 1.0)
            scheduleValueNotification(
                usernotifications::UNNotificationSound::defaultSound(), foundation::UUID().uuidString(),
                notifications::everyNewValueBodyStart + valueText + notifications::everyNewValueBodyEnd);
    } else if (settings.isWatchDangerousValueSwitcher && *fraction < settings.dangerousValueLimit()) {
        // A reading strictly below the limit alerts; one equal to it does not. A fresh UUID for
        // each request keeps a new alert from replacing an earlier one that has the same
        // identifier.
        scheduleValueNotification(
            usernotifications::UNNotificationSound::defaultSound(), foundation::UUID().uuidString(),
            notifications::dangerousValueBodyStart + valueText + notifications::dangerousValueBodyEnd);
    }
}

void scheduleValueNotification(const usernotifications::UNNotificationSound& sound,
                               const std::string& identifier, const std::string& body) {
    // The title is left empty, so the body alone carries the reading.
    UNMutableNotificationContent content;
    content.title = "";
    content.body = body;
    content.sound = sound;
    // A non-repeating trigger: the request fires once, after valueNotificationDelay.
    UNNotificationRequest request{
        identifier, content, UNTimeIntervalNotificationTrigger{notifications::valueNotificationDelay, false}};
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    center.requestAuthorizationWithOptions(
        notifications::authorizationOptions, [&center, request](bool granted, std::optional<UNError> error) {
            if (error)
                foundation::print(error->localizedDescription);
            // A printed error does not stop the request as long as permission was granted.
            if (granted)
                center.addNotificationRequest(request, [](std::optional<UNError> addError) {
                    if (addError)
                        foundation::print(addError->localizedDescription);
                });
        });
}

void scheduleRepeatingReminder() {
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    // Authorization is requested but not awaited: the reminder below is added at once whatever the
    // answer, and its add result is not checked.
    center.requestAuthorizationWithOptions(notifications::authorizationOptions,
                                           [](bool granted, std::optional<UNError> error) {
                                               if (granted)
                                                   foundation::print(notifications::reminderAuthorizedLine);
                                               else if (error)
                                                   foundation::print(error->localizedDescription);
                                           });
    UNMutableNotificationContent content;
    content.title = "";
    content.subtitle = "";
    // Repeats every reminderInterval under one fixed identifier, so calling this again replaces
    // the earlier reminder rather than adding a second one.
    center.addNotificationRequest(
        UNNotificationRequest{notifications::reminderIdentifier, content,
                              UNTimeIntervalNotificationTrigger{notifications::reminderInterval, true}});
}

} // namespace watch
