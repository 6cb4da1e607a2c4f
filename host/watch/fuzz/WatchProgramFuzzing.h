#pragma once

// What the harnesses of the watch program share: its data folder and a report that goes nowhere.
#include "FuzzSupport.h"

#include "clockkit/CLKComplicationServer.h"
#include "clockkit/CLKWatchFaceLibrary.h"
#include "devicemodel/DeviceModel.h"
#include "foundation/Calendar.h"
#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/UserDefaults.h"
#include "healthkit/HKHealthStore.h"
#include "usernotifications/UNUserNotificationCenter.h"
#include "watchkit/WKExtension.h"
#include "watchkit/WKInterfaceNavigation.h"

#include <filesystem>
#include <ostream>

namespace watchhostfuzz {

// The watch's data folder, fresh for this process, under the watch's bundle identifier.
inline const std::filesystem::path& useWatchDataDirectory() {
    static const auto folder = [] {
        auto folder = fuzzsupport::scratchFolder("data");
        foundation::UserDefaults::setDataDirectory(folder);
        foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
        return folder;
    }();
    return folder;
}

// After an input the watch is as a new process finds it: not launched, no screens, no offers,
// samples, notifications or complications, the system's clock, language and time zone, no model
// and an empty data folder. Otherwise an input plays on the previous one's screens, and a finding
// would not replay alone.
inline void startAfresh() {
    watchkit::WKExtension::shared().reset();
    watchkit::WKInterfaceNavigation::shared().reset();
    clockkit::CLKComplicationServer::shared().reset();
    clockkit::CLKWatchFaceLibrary::reset();
    healthkit::HKHealthStore::reset();
    usernotifications::UNUserNotificationCenter::currentNotificationCenter().reset();
    foundation::Clock::useSystemTime();
    foundation::setCurrentLocaleIdentifier(std::nullopt);
    foundation::Calendar::setCurrentTimeZone(std::nullopt);
    devicemodel::setHardwareModelIdentifier("");
    fuzzsupport::emptyFolder(useWatchDataDirectory());
    foundation::UserDefaults::forgetWriteFailures();
}

inline std::ostream& nowhere() {
    static fuzzsupport::NullBuffer buffer;
    static std::ostream out(&buffer);
    return out;
}

} // namespace watchhostfuzz
