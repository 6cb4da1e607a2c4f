/*
 * Answers the widget configuration from the family-member list, loaded anew by each call and
 * turned entry by entry into FamilyMemberIntents; the extension hands itself out for any intent.
 */
#include "pellora/IntentHandler.h"

#include "widget/common/FamilyMemberIntentModel.h"

namespace pellora {

std::shared_ptr<intents::IntentHandling> IntentHandler::handler(const intents::INIntent&) {
    // The platform owns the extension through a shared pointer; one made otherwise has no
    // handler to give rather than throwing.
    return std::dynamic_pointer_cast<IntentHandler>(weak_from_this().lock());
}

void IntentHandler::provideFamilyMemberOptionsCollection(const widget::SelectFamilyMemberIntent&,
                                                         OptionsCollectionCompletion completion) {
    std::vector<std::shared_ptr<widget::FamilyMemberIntent>> items;
    // Stored order and duplicate ids carry through: two entries with id a1 give two options.
    for (const auto& member : widget::loadFamilyMemberModels())
        items.push_back(std::make_shared<widget::FamilyMemberIntent>(member.id, member.name));
    completion(std::make_shared<const FamilyMemberCollection>(std::move(items)), std::nullopt);
}

std::shared_ptr<widget::FamilyMemberIntent>
IntentHandler::defaultFamilyMember(const widget::SelectFamilyMemberIntent&) {
    const auto members = widget::loadFamilyMemberModels();
    // Fallback without identifier; with [a1 Anna, b2 Ben] stored the answer is a1 Anna.
    if (members.empty())
        return std::make_shared<widget::FamilyMemberIntent>(std::nullopt, defaultMemberDisplayString);
    return std::make_shared<widget::FamilyMemberIntent>(members.front().id, members.front().name);
}

bool IntentHandler::respondsToSelector(std::string_view selector) const {
    // Only the default selector is added here; every other one is left to the handling base.
    return selector == widget::defaultFamilyMemberSelector ||
           widget::SelectFamilyMemberIntentHandling::respondsToSelector(selector);
}

} // namespace pellora
