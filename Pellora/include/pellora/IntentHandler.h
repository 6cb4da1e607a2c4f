#pragma once

#include "intents/INExtension.h"
#include "widget/common/SelectFamilyMemberIntent.h"

#include <memory>
#include <string_view>

namespace pellora {

// The intents extension's principal class: it handles every intent itself and offers the
// family members that the phone app stored as the choices of the widget configuration. It
// keeps nothing: every answer reads the app-group suite afresh, synchronously on the calling
// thread.
class IntentHandler final : public intents::INExtension, public widget::SelectFamilyMemberIntentHandling {
public:
    // The default choice when no member is stored.
    static constexpr const char* defaultMemberDisplayString = "Me";

    std::shared_ptr<intents::IntentHandling> handler(const intents::INIntent& intent) override;

    // The stored members in stored order, answered once, before returning, without error.
    void provideFamilyMemberOptionsCollection(const widget::SelectFamilyMemberIntent& intent,
                                              OptionsCollectionCompletion completion) override;
    // The first stored member, or "Me" without identifier when none is stored.
    std::shared_ptr<widget::FamilyMemberIntent>
    defaultFamilyMember(const widget::SelectFamilyMemberIntent& intent) override;

    bool respondsToSelector(std::string_view selector) const override;
};

} // namespace pellora
