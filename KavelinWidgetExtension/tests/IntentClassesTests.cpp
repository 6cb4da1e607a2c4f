/*
 * Checks the generated intent classes: unset values read as absent; response codes exist only for
 * raw values 0 to 6; responses restore their activity but not their code from a secure archive; a
 * member survives archiving inside its intent; and the classes are registered under their plain
 * names. It also checks that resolution results keep their objects and order, and that a handler
 * needs to implement only the options-collection method.
 */
#include "intents/Archiver.h"
#include "intents/ObjectRuntime.h"
#include "widget/common/SelectFamilyMemberIntent.h"

#include <gtest/gtest.h>

namespace widget::tests {
namespace {

using intents::RequiringSecureCoding;

// A default intent has no member. A member built with std::nullopt has no identifier, and the
// pronunciation hint is set only when passed as the third argument.
TEST(IntentClassesTest, unsetValuesReadAsAbsent) {
    const SelectFamilyMemberIntent intent;
    EXPECT_EQ(intent.familyMember(), nullptr);
    const FamilyMemberIntent member(std::nullopt, "Me");
    EXPECT_FALSE(member.identifier());
    EXPECT_EQ(member.displayString(), "Me");
    EXPECT_FALSE(member.pronunciationHint());
    const FamilyMemberIntent hinted("a1", "Anna", "AH-nah");
    EXPECT_EQ(hinted.pronunciationHint(), "AH-nah");
}

// Raw values outside 0 to 6 give std::nullopt rather than a cast enum, including -1, 7 and
// INT64_MIN. The cases show that 0 is unspecified, 4 is success and 6 is
// failureRequiringAppLaunch.
TEST(IntentClassesTest, responseCodesExistForZeroToSixOnly) {
    const struct {
        std::int64_t raw;
        std::optional<SelectFamilyMemberIntentResponseCode> code;
    } cases[] = {
        {-1, std::nullopt},
        {0, SelectFamilyMemberIntentResponseCode::unspecified},
        {4, SelectFamilyMemberIntentResponseCode::success},
        {6, SelectFamilyMemberIntentResponseCode::failureRequiringAppLaunch},
        {7, std::nullopt},
        {INT64_MIN, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectFamilyMemberIntentResponseCode(c.raw), c.code) << c.raw;
}

TEST(IntentClassesTest, responsesStartAtCodeZeroUnlessGivenOne) {
    const SelectFamilyMemberIntentResponse plain;
    EXPECT_EQ(plain.code(), SelectFamilyMemberIntentResponseCode::unspecified);
    EXPECT_FALSE(plain.userActivity());

    // Dereferencing the optional here relies on 4 being a valid raw code.
    const SelectFamilyMemberIntentResponse four(*selectFamilyMemberIntentResponseCode(4), std::nullopt);
    EXPECT_EQ(static_cast<std::int64_t>(four.code()), 4);
    EXPECT_FALSE(four.userActivity());

    SelectFamilyMemberIntentResponse withActivity(SelectFamilyMemberIntentResponseCode::continueInApp,
                                                  intents::NSUserActivity{"SelectFamilyMemberIntent"});
    EXPECT_EQ(withActivity.userActivity(), intents::NSUserActivity{"SelectFamilyMemberIntent"});

    // From an archive the code starts at 0 again; the activity comes back.
    const auto archive = intents::archivedData(withActivity, RequiringSecureCoding::yes);
    ASSERT_TRUE(archive);
    // The restored response reports unspecified even though continueInApp was archived; only the
    // user activity is read back.
    const auto restored =
        intents::unarchivedObject<SelectFamilyMemberIntentResponse>(*archive, RequiringSecureCoding::yes);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->code(), SelectFamilyMemberIntentResponseCode::unspecified);
    EXPECT_EQ(restored->userActivity(), withActivity.userActivity());
}

// Runs once with identifier "a1" and once with none, so a missing identifier must also survive the
// round trip and come back as std::nullopt.
TEST(IntentClassesTest, memberSurvivesSecureArchivingInsideItsIntent) {
    for (const std::optional<std::string>& identifier :
         {std::optional<std::string>("a1"), std::optional<std::string>()}) {
        SelectFamilyMemberIntent intent;
        intent.setFamilyMember(std::make_shared<FamilyMemberIntent>(identifier, "Anna"));
        const auto archive = intents::archivedData(intent, RequiringSecureCoding::yes);
        ASSERT_TRUE(archive);
        const auto restored =
            intents::unarchivedObject<SelectFamilyMemberIntent>(*archive, RequiringSecureCoding::yes);
        ASSERT_TRUE(restored);
        const auto member = restored->familyMember();
        ASSERT_TRUE(member);
        EXPECT_EQ(member->identifier(), identifier);
        EXPECT_EQ(member->displayString(), "Anna");
        // The restored member must be of the FamilyMemberIntent class itself, not just some
        // decodable object.
        EXPECT_EQ(member->className(), "FamilyMemberIntent");
    }
    // An intent without member comes back without one.
    const auto archive = intents::archivedData(SelectFamilyMemberIntent(), RequiringSecureCoding::yes);
    ASSERT_TRUE(archive);
    const auto restored =
        intents::unarchivedObject<SelectFamilyMemberIntent>(*archive, RequiringSecureCoding::yes);
    ASSERT_TRUE(restored);
    // An intent archived without a member restores with familyMember() as nullptr, not as an empty
    // member.
    EXPECT_EQ(restored->familyMember(), nullptr);
}

// All four classes must be found in the object runtime by these exact names; FamilyMemberIntent
// must also report secure coding, both through the runtime and as a static member.
TEST(IntentClassesTest, classesAreKnownByTheirPlainNames) {
    for (const char* name : {"SelectFamilyMemberIntent", "SelectFamilyMemberIntentResponse",
                             "FamilyMemberIntent", "FamilyMemberIntentResolutionResult"})
        EXPECT_TRUE(intents::ObjectRuntime::isRegistered(name)) << name;
    EXPECT_TRUE(intents::ObjectRuntime::supportsSecureCoding("FamilyMemberIntent"));
    EXPECT_TRUE(FamilyMemberIntent::supportsSecureCoding());
    EXPECT_EQ(SelectFamilyMemberIntent().className(), "SelectFamilyMemberIntent");
}

// The factories return FamilyMemberIntentResolutionResult, not the base result class, while kind()
// still uses the base enum.
TEST(IntentClassesTest, resolutionResultsAreOfTheTypedClass) {
    const auto anna = std::make_shared<FamilyMemberIntent>("a1", "Anna");
    const auto ben = std::make_shared<FamilyMemberIntent>("b2", "Ben");

    const std::shared_ptr<FamilyMemberIntentResolutionResult> success =
        FamilyMemberIntentResolutionResult::success(anna);
    EXPECT_EQ(success->kind(), intents::INObjectResolutionResult::Kind::success);
    EXPECT_EQ(success->object(), anna);

    // Disambiguation keeps the caller's order: ben stays first and anna second.
    const auto choose = FamilyMemberIntentResolutionResult::disambiguation({ben, anna});
    EXPECT_EQ(choose->kind(), intents::INObjectResolutionResult::Kind::disambiguation);
    ASSERT_EQ(choose->objectsToDisambiguate().size(), 2u);
    EXPECT_EQ(choose->objectsToDisambiguate()[0], ben);
    EXPECT_EQ(choose->objectsToDisambiguate()[1], anna);

    // confirmationRequired accepts a null object and hands back nullptr.
    const auto confirm = FamilyMemberIntentResolutionResult::confirmationRequired(nullptr);
    EXPECT_EQ(confirm->kind(), intents::INObjectResolutionResult::Kind::confirmationRequired);
    EXPECT_EQ(confirm->object(), nullptr);
}

// A handler that overrides only provideFamilyMemberOptionsCollection answers for that selector. It
// does not answer for the default-member, confirm, handle or provide-options selectors, which are
// therefore optional.
TEST(IntentClassesTest, handlingProtocolRequiresOnlyTheOptionsCollection) {
    struct Minimal final : SelectFamilyMemberIntentHandling {
        void provideFamilyMemberOptionsCollection(const SelectFamilyMemberIntent&,
                                                  OptionsCollectionCompletion completion) override {
            completion(nullptr, std::nullopt);
        }
    } handler;
    EXPECT_TRUE(handler.respondsToSelector("provideFamilyMemberOptionsCollectionForPellora:withCompletion:"));
    for (auto selector :
         {defaultFamilyMemberSelector, confirmSelector, handleSelector, provideFamilyMemberOptionsSelector})
        EXPECT_FALSE(handler.respondsToSelector(selector)) << selector;
}

} // namespace
} // namespace widget::tests
