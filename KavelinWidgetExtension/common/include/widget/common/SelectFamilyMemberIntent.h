#pragma once

// The classes of the widgets' configuration intent, as the intent definition describes them.
// Both extensions compile them; the platform archives them under their registered names.

#include "intents/INExtension.h"
#include "intents/INIntent.h"
#include "intents/INIntentResponse.h"
#include "intents/INObject.h"
#include "intents/INObjectCollection.h"
#include "intents/INObjectResolutionResult.h"
#include "intents/NSError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace widget {

// One selectable family member: identifier = member id, display string = member name.
class FamilyMemberIntent : public intents::INObject {
public:
    static constexpr const char* registeredClassName = "FamilyMemberIntent";

    FamilyMemberIntent(std::optional<std::string> identifier, std::string displayString,
                       std::optional<std::string> pronunciationHint);
    FamilyMemberIntent(std::optional<std::string> identifier, std::string displayString);
    explicit FamilyMemberIntent(const intents::Coder& coder);

    std::string className() const override;
    static bool supportsSecureCoding() { return true; }
};

// The widgets' configuration: the family member a widget shows.
class SelectFamilyMemberIntent : public intents::INIntent {
public:
    static constexpr const char* registeredClassName = "SelectFamilyMemberIntent";
    static constexpr const char* familyMemberParameter = "familyMember";

    SelectFamilyMemberIntent() = default;
    explicit SelectFamilyMemberIntent(const intents::Coder& coder);

    // The configured member; null when none was set.
    std::shared_ptr<FamilyMemberIntent> familyMember() const;
    void setFamilyMember(std::shared_ptr<FamilyMemberIntent> member);

    std::string className() const override;
};

// The response codes 0 to 6; nothing in the system uses their names.
enum class SelectFamilyMemberIntentResponseCode : std::int64_t {
    unspecified = 0,
    ready = 1,
    continueInApp = 2,
    inProgress = 3,
    success = 4,
    failure = 5,
    failureRequiringAppLaunch = 6,
};

// The code for a raw value, or nothing outside 0 to 6.
std::optional<SelectFamilyMemberIntentResponseCode>
selectFamilyMemberIntentResponseCode(std::int64_t rawValue);

class SelectFamilyMemberIntentResponse : public intents::INIntentResponse {
public:
    static constexpr const char* registeredClassName = "SelectFamilyMemberIntentResponse";

    // Code 0.
    SelectFamilyMemberIntentResponse() = default;
    SelectFamilyMemberIntentResponse(SelectFamilyMemberIntentResponseCode code,
                                     std::optional<intents::NSUserActivity> userActivity);
    // The code starts at 0; it is not taken from the archive.
    explicit SelectFamilyMemberIntentResponse(const intents::Coder& coder);

    SelectFamilyMemberIntentResponseCode code() const { return code_; }
    void setCode(SelectFamilyMemberIntentResponseCode code) { code_ = code; }

    std::string className() const override;

private:
    SelectFamilyMemberIntentResponseCode code_ = SelectFamilyMemberIntentResponseCode::unspecified;
};

// Resolution results for a family member. Only the typed forms are offered; they hide the
// base class's forms for any object.
class FamilyMemberIntentResolutionResult : public intents::INObjectResolutionResult {
public:
    static constexpr const char* registeredClassName = "FamilyMemberIntentResolutionResult";

    static std::shared_ptr<FamilyMemberIntentResolutionResult>
    success(std::shared_ptr<FamilyMemberIntent> resolvedFamilyMemberIntent);
    static std::shared_ptr<FamilyMemberIntentResolutionResult>
    disambiguation(std::vector<std::shared_ptr<FamilyMemberIntent>> familyMemberIntentsToDisambiguate);
    static std::shared_ptr<FamilyMemberIntentResolutionResult>
    confirmationRequired(std::shared_ptr<FamilyMemberIntent> familyMemberIntentToConfirm);

private:
    friend class intents::INObjectResolutionResult;
    FamilyMemberIntentResolutionResult() = default;
};

// What the platform calls on the handler of the intent, by these selectors.
inline constexpr std::string_view provideFamilyMemberOptionsCollectionSelector =
    "provideFamilyMemberOptionsCollectionForPellora:withCompletion:";
inline constexpr std::string_view defaultFamilyMemberSelector = "defaultFamilyMemberForPellora:";
inline constexpr std::string_view confirmSelector = "confirmPellora:completion:";
inline constexpr std::string_view handleSelector = "handlePellora:completion:";
inline constexpr std::string_view provideFamilyMemberOptionsSelector =
    "provideFamilyMemberOptionsForPellora:withCompletion:";

// The handling protocol of the intent. The options collection is required; the platform calls
// the others only when respondsToSelector says the handler implements them.
class SelectFamilyMemberIntentHandling : public intents::IntentHandling {
public:
    using FamilyMemberCollection = intents::INObjectCollection<FamilyMemberIntent>;
    using OptionsCollectionCompletion =
        std::function<void(std::shared_ptr<const FamilyMemberCollection>, std::optional<intents::NSError>)>;
    using OptionsCompletion = std::function<void(
        std::optional<std::vector<std::shared_ptr<FamilyMemberIntent>>>, std::optional<intents::NSError>)>;
    using ResponseCompletion = std::function<void(std::shared_ptr<SelectFamilyMemberIntentResponse>)>;

    virtual void provideFamilyMemberOptionsCollection(const SelectFamilyMemberIntent& intent,
                                                      OptionsCollectionCompletion completion) = 0;

    // Optional methods.
    virtual std::shared_ptr<FamilyMemberIntent> defaultFamilyMember(const SelectFamilyMemberIntent& intent);
    virtual void confirm(const SelectFamilyMemberIntent& intent, ResponseCompletion completion);
    virtual void handle(const SelectFamilyMemberIntent& intent, ResponseCompletion completion);
    virtual void provideFamilyMemberOptions(const SelectFamilyMemberIntent& intent,
                                            OptionsCompletion completion);

    // The required selector; a handler adds the optional ones it implements.
    bool respondsToSelector(std::string_view selector) const override;
};

} // namespace widget
