/*
 * Converts family members between their id-and-name form and a dictionary value, and reads the
 * list of members kept in the app group. A list decodes all or nothing, so one bad entry yields no
 * list. The stored list is read through storedAppGroupValue with decodedMembers as its decoder,
 * and the same decoder checks a value before it is stored.
 */
#include "widget/common/FamilyMemberIntentModel.h"

#include "widget/common/AppGroup.h"

namespace widget {

namespace {
constexpr const char* idKey = "id";
constexpr const char* nameKey = "name";
} // namespace

// Writes exactly the two keys that decode reads back, so an encoded member decodes to the same id
// and name.
foundation::Value FamilyMemberIntentModel::encoded() const {
    return foundation::Dictionary{{idKey, foundation::Value(id)}, {nameKey, foundation::Value(name)}};
}

// Nothing when either key is missing or holds anything but text, and other keys are ignored; for
// example a dictionary with only an "id" of "7" gives nothing.
std::optional<FamilyMemberIntentModel> FamilyMemberIntentModel::decode(const foundation::Value& coded) {
    const auto* id = coded[idKey];
    const auto* name = coded[nameKey];
    if (!id || !id->string() || !name || !name->string())
        return std::nullopt;
    return FamilyMemberIntentModel{*id->string(), *name->string()};
}

namespace {

// Nothing when the value is not an array or any item fails to decode, so one bad item drops the
// whole list; an empty array gives an empty list.
std::optional<std::vector<FamilyMemberIntentModel>> decodedMembers(const foundation::Value& list) {
    const auto* items = list.array();
    if (!items)
        return std::nullopt;
    std::vector<FamilyMemberIntentModel> members;
    members.reserve(items->size());
    for (const auto& item : *items) {
        auto member = FamilyMemberIntentModel::decode(item);
        if (!member)
            return std::nullopt;
        members.push_back(std::move(*member));
    }
    return members;
}

} // namespace

std::shared_ptr<const std::vector<FamilyMemberIntentModel>> storedFamilyMemberModels() {
    return storedAppGroupValue<std::vector<FamilyMemberIntentModel>, decodedMembers>(familyMemberModelsKey);
}

std::vector<FamilyMemberIntentModel> loadFamilyMemberModels() {
    return *storedFamilyMemberModels();
}

bool storedFamilyMemberModelsDecode(const foundation::Value& stored) {
    return appGroupValueDecodes<std::vector<FamilyMemberIntentModel>, decodedMembers>(stored);
}

} // namespace widget
