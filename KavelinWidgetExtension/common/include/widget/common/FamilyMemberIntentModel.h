#pragma once

#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace widget {

// One family member as the phone app lists it. The id is the member's identity everywhere:
// the widget model map, the widget configuration and the deep links.
struct FamilyMemberIntentModel {
    std::string id;
    std::string name;

    bool operator==(const FamilyMemberIntentModel&) const = default;

    foundation::Value encoded() const;
    // Nothing unless the value is a dictionary with the texts "id" and "name"; other keys are
    // ignored.
    static std::optional<FamilyMemberIntentModel> decode(const foundation::Value& coded);
};

// The members stored under "familyMemberModels" in the phone app's order. Empty when the
// suite, the key or the data is missing or any member does not decode: all or nothing, with a
// warning for what does not decode (see storedAppGroupValue).
std::vector<FamilyMemberIntentModel> loadFamilyMemberModels();
// The same list, shared: decoded once per version of the suite (see storedAppGroupValue).
std::shared_ptr<const std::vector<FamilyMemberIntentModel>> storedFamilyMemberModels();
// Whether a value stored under "familyMemberModels" decodes: the suite's check for the key
// (foundation::UserDefaults::setValueCheck), so one that does not is kept aside before a write.
bool storedFamilyMemberModelsDecode(const foundation::Value& stored);

} // namespace widget
