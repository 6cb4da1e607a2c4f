/*
 * Defines an intent that selects one family member, together with its response, the member object
 * and its resolution results. All four class names are registered with the intents runtime during
 * static initialization, each with a factory that rebuilds the object from a coder. The chosen
 * member is kept as the intent's parameter value under familyMemberParameter and read back with a
 * checked downcast. The resolution factories wrap either one member or a list of members with a
 * kind. The default handling offers no member, never calls its completions, and reports only the
 * options-collection selector as implemented.
 */
#include "widget/common/SelectFamilyMemberIntent.h"

#include "intents/ObjectRuntime.h"

namespace widget {

namespace {

using intents::ClassRegistration;
using intents::Coder;
using intents::SecureCoding;

// Each registration pairs a class name with its secure-coding support and a factory that builds
// the object from a coder; namespace-scope objects like these are constructed during static
// initialization.
const ClassRegistration intentRegistration(SelectFamilyMemberIntent::registeredClassName,
                                           SecureCoding::supported, [](const Coder& coder) {
                                               return std::make_shared<SelectFamilyMemberIntent>(coder);
                                           });
const ClassRegistration responseRegistration(SelectFamilyMemberIntentResponse::registeredClassName,
                                             SecureCoding::supported, [](const Coder& coder) {
                                                 return std::make_shared<SelectFamilyMemberIntentResponse>(
                                                     coder);
                                             });
// The member's secure-coding flag comes from supportsSecureCoding(), instead of being fixed as it
// is for the intent and the response.
const ClassRegistration
    objectRegistration(FamilyMemberIntent::registeredClassName,
                       FamilyMemberIntent::supportsSecureCoding() ? SecureCoding::supported
                                                                  : SecureCoding::unsupported,
                       [](const Coder& coder) { return std::make_shared<FamilyMemberIntent>(coder); });
// Resolution results are never archived; the name is still known to the runtime.
const ClassRegistration resolutionRegistration(FamilyMemberIntentResolutionResult::registeredClassName,
                                               SecureCoding::unsupported, nullptr);

} // namespace

// Forwards the hint to the base object; the two-argument form below leaves the hint out.
FamilyMemberIntent::FamilyMemberIntent(std::optional<std::string> identifier, std::string displayString,
                                       std::optional<std::string> pronunciationHint)
    : INObject(std::move(identifier), std::move(displayString), std::move(pronunciationHint)) {}

FamilyMemberIntent::FamilyMemberIntent(std::optional<std::string> identifier, std::string displayString)
    : INObject(std::move(identifier), std::move(displayString)) {}

FamilyMemberIntent::FamilyMemberIntent(const Coder& coder)
    : INObject(coder) {}

// Defined here, so that the type information, and with it these registrations, come with
// every program that uses the classes.
std::string FamilyMemberIntent::className() const {
    return registeredClassName;
}
std::string SelectFamilyMemberIntent::className() const {
    return registeredClassName;
}
std::string SelectFamilyMemberIntentResponse::className() const {
    return registeredClassName;
}

SelectFamilyMemberIntent::SelectFamilyMemberIntent(const Coder& coder)
    : INIntent(coder) {}

// Null when no value is set or the stored value is not a FamilyMemberIntent, because
// dynamic_pointer_cast yields null on a type mismatch.
std::shared_ptr<FamilyMemberIntent> SelectFamilyMemberIntent::familyMember() const {
    return std::dynamic_pointer_cast<FamilyMemberIntent>(parameterValue(familyMemberParameter));
}

// Replaces whatever value familyMemberParameter held, which familyMember then reads back.
void SelectFamilyMemberIntent::setFamilyMember(std::shared_ptr<FamilyMemberIntent> member) {
    setParameterValue(familyMemberParameter, std::move(member));
}

// Only raw values 0 through 6 are cast to a code, so 3 gives code 3 while -1 or 7 gives nothing;
// the bound is fixed here and must match the response codes.
std::optional<SelectFamilyMemberIntentResponseCode>
selectFamilyMemberIntentResponseCode(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 6)
        return std::nullopt;
    return static_cast<SelectFamilyMemberIntentResponseCode>(rawValue);
}

// The code is set first; the user activity, which may be empty, is then handed to setUserActivity.
SelectFamilyMemberIntentResponse::SelectFamilyMemberIntentResponse(
    SelectFamilyMemberIntentResponseCode code, std::optional<intents::NSUserActivity> userActivity)
    : code_(code) {
    setUserActivity(std::move(userActivity));
}

SelectFamilyMemberIntentResponse::SelectFamilyMemberIntentResponse(const Coder& coder)
    : INIntentResponse(coder) {}

// Success and confirmation carry one member and no list, while disambiguation carries only a list
// and a null member.
std::shared_ptr<FamilyMemberIntentResolutionResult>
FamilyMemberIntentResolutionResult::success(std::shared_ptr<FamilyMemberIntent> resolvedFamilyMemberIntent) {
    return make<FamilyMemberIntentResolutionResult>(Kind::success, std::move(resolvedFamilyMemberIntent));
}

std::shared_ptr<FamilyMemberIntentResolutionResult> FamilyMemberIntentResolutionResult::disambiguation(
    std::vector<std::shared_ptr<FamilyMemberIntent>> familyMemberIntentsToDisambiguate) {
    // Each member pointer is converted to a base INObject pointer so that the list fits the
    // generic result; the order is kept and an empty list stays empty.
    std::vector<std::shared_ptr<intents::INObject>> objects(familyMemberIntentsToDisambiguate.begin(),
                                                            familyMemberIntentsToDisambiguate.end());
    return make<FamilyMemberIntentResolutionResult>(Kind::disambiguation, nullptr, std::move(objects));
}

std::shared_ptr<FamilyMemberIntentResolutionResult> FamilyMemberIntentResolutionResult::confirmationRequired(
    std::shared_ptr<FamilyMemberIntent> familyMemberIntentToConfirm) {
    return make<FamilyMemberIntentResolutionResult>(Kind::confirmationRequired,
                                                    std::move(familyMemberIntentToConfirm));
}

std::shared_ptr<FamilyMemberIntent>
SelectFamilyMemberIntentHandling::defaultFamilyMember(const SelectFamilyMemberIntent&) {
    return nullptr;
}

// The default confirm and handle bodies are empty, so the completion is never called.
void SelectFamilyMemberIntentHandling::confirm(const SelectFamilyMemberIntent&, ResponseCompletion) {}

void SelectFamilyMemberIntentHandling::handle(const SelectFamilyMemberIntent&, ResponseCompletion) {}

void SelectFamilyMemberIntentHandling::provideFamilyMemberOptions(const SelectFamilyMemberIntent&,
                                                                  OptionsCompletion) {}

// Any selector other than provideFamilyMemberOptionsCollectionSelector reports false.
bool SelectFamilyMemberIntentHandling::respondsToSelector(std::string_view selector) const {
    return selector == provideFamilyMemberOptionsCollectionSelector;
}

} // namespace widget
