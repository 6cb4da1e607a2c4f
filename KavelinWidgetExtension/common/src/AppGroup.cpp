#include "widget/common/AppGroup.h"

#include "dispatch/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"

namespace widget {

std::shared_ptr<foundation::UserDefaults> appGroupDefaults() {
    static const std::shared_ptr<foundation::UserDefaults> defaults =
        foundation::UserDefaults::suite(appGroupSuiteName);
    return defaults;
}

const std::string& shortcutsChangedName() {
    static const std::string name = "shortcutsChanged";
    return name;
}

bool isOnboardingPresented() {
    const auto defaults = appGroupDefaults();
    return defaults && defaults->boolValue(isOnboardingPresentedKey);
}

void setIsOnboardingPresented(bool presented) {
    if (const auto defaults = appGroupDefaults())
        defaults->set(presented, isOnboardingPresentedKey);
    // Posted later from the main queue, so observers always run on the main thread and see the
    // stored value.
    dispatch::mainQueue().async(
        [] { foundation::NotificationCenter::defaultCenter().post(shortcutsChangedName()); });
}

std::string idSelectedFamilyMember() {
    const auto defaults = appGroupDefaults();
    if (!defaults)
        return "";
    return defaults->string(idSelectedFamilyMemberKey).value_or("");
}

void setIdSelectedFamilyMember(const std::string& id) {
    if (const auto defaults = appGroupDefaults())
        defaults->set(id, idSelectedFamilyMemberKey);
}

std::optional<foundation::Value> readAppGroupPropertyList(const std::string& key) {
    const auto suite = foundation::UserDefaults::suite(appGroupSuiteName);
    if (!suite)
        return std::nullopt;
    const auto data = suite->data(key);
    if (!data)
        return std::nullopt;
    auto decoded = foundation::decodePropertyList(*data);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.value);
}

} // namespace widget
