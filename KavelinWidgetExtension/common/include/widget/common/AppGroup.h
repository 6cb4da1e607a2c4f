#pragma once

#include "foundation/UserDefaults.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace widget {

// The app-group suite that the phone app writes and both extensions read.
inline constexpr const char* appGroupSuiteName = "group.kavelin.widget";

inline constexpr const char* pulseOxygenWidgetModelsKey = "pulseOxygenWidgetModels";
inline constexpr const char* familyMemberModelsKey = "familyMemberModels";
inline constexpr const char* isOnboardingPresentedKey = "isOnboardingPresented";
inline constexpr const char* idSelectedFamilyMemberKey = "idSelectedFamilyMember";

// The process-wide suite object, made once on first use. Null when the platform refuses the
// suite; the accessors then read nothing and drop writes.
std::shared_ptr<foundation::UserDefaults> appGroupDefaults();

// The notification posted after the onboarding flag is written: "shortcutsChanged".
const std::string& shortcutsChangedName();

// The app-group onboarding flag; false when absent. Writing it stores the flag and then posts
// "shortcutsChanged" asynchronously on the main queue.
bool isOnboardingPresented();
void setIsOnboardingPresented(bool presented);

// The member the phone app last selected; "" when absent. Writing posts nothing.
std::string idSelectedFamilyMember();
void setIdSelectedFamilyMember(const std::string& id);

// The property list stored as data under key, read through a suite object of this call alone,
// so every reader sees the suite as it is now. Nothing when the suite is refused, the key is
// missing, the object is not data or the data is not a property list.
std::optional<foundation::Value> readAppGroupPropertyList(const std::string& key);

// The property list held by a value stored in the suite: nothing unless it is data holding one.
std::optional<foundation::Value> storedPropertyList(const foundation::Value& stored);

namespace detail {
using DecodedValue = std::shared_ptr<const void>;
// decode answers null for a property list that is not the reader's.
DecodedValue storedAppGroupValue(const std::string& key, const void* reader,
                                 const std::function<DecodedValue(const foundation::Value& list)>& decode,
                                 const std::function<DecodedValue()>& none);
} // namespace detail

// What decode makes of the property list stored under key, decoded once per version of the
// suite's contents and shared until they change. One request asks for the members and models
// many times over (every provider call, the configuration's default); they all share one
// decode, and still see the suite as it is now. Safe from any thread.
// Nothing stored, or a suite the platform refuses, reads as T{}. So does a value that does not
// decode (not data, not a property list, or one decode answers nothing for), with one warning
// per version of the suite: it is kept aside before a write replaces it, by a suite object that
// checks the key with appGroupValueDecodes.
template <class T, std::optional<T> (*decode)(const foundation::Value& list)>
std::shared_ptr<const T> storedAppGroupValue(const std::string& key) {
    static const char reader = 0;
    return std::static_pointer_cast<const T>(detail::storedAppGroupValue(
        key, &reader,
        [](const foundation::Value& list) -> detail::DecodedValue {
            auto decoded = decode(list);
            return decoded ? std::make_shared<const T>(std::move(*decoded)) : nullptr;
        },
        [] { return std::make_shared<const T>(); }));
}

// Whether a value stored under a key read with decode decodes; a check for
// foundation::UserDefaults::setValueCheck.
template <class T, std::optional<T> (*decode)(const foundation::Value& list)>
bool appGroupValueDecodes(const foundation::Value& stored) {
    const auto list = storedPropertyList(stored);
    return list && decode(*list).has_value();
}

// Called with the key each time stored app-group data is decoded; tests count decodes with it.
// Null for none.
void setAppGroupDecodeObserver(std::function<void(const std::string& key)> observer);

} // namespace widget
