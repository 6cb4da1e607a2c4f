/*
 * Checks the intent handler against a real app-group suite: each test writes a property-list
 * member array under the members key, then asks for options and the default through the fixture,
 * which reduces each answer to comparable Options. The cases cover order, duplicates, unusable
 * lists, fresh reads, a shared decode counted through the decode observer, selector answers and
 * concurrent calls.
 */
#include "pellora/IntentHandler.h"

#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "widget/common/AppGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pellora {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;
using widget::FamilyMemberIntent;
using widget::SelectFamilyMemberIntent;

// Identifier and display text of one answer, compared as a whole so a test states expected answers
// as plain lists.
struct Option {
    std::optional<std::string> identifier;
    std::string displayString;
    bool operator==(const Option&) const = default;
};

// Lets gtest print a mismatching Option; an absent identifier shows as (none).
std::ostream& operator<<(std::ostream& out, const Option& option) {
    return out << option.identifier.value_or("(none)") << " " << option.displayString;
}

class IntentHandlerTest : public ::testing::Test {
protected:
    // Writes to the same suite and key the handler reads, replacing any earlier list.
    void storeMembers(const Array& members) {
        foundation::UserDefaults::suite(widget::appGroupSuiteName)
            ->set(foundation::encodePropertyList(members), widget::familyMemberModelsKey);
    }

    static Value member(const char* id, const char* name) {
        return Dictionary{{"id", Value(id)}, {"name", Value(name)}};
    }

    // The options, checking the completion ran exactly once, before returning, without error.
    std::vector<Option> options() {
        // Counted rather than trusted: the check below runs right after the call, so a completion
        // that ran later or twice fails it.
        int calls = 0;
        std::vector<Option> result;
        handler_->provideFamilyMemberOptionsCollection(
            intent_, [&](std::shared_ptr<const IntentHandler::FamilyMemberCollection> collection,
                         std::optional<intents::NSError> error) {
                ++calls;
                EXPECT_FALSE(error);
                EXPECT_TRUE(collection);
                // Stops before dereferencing a null collection, which the expectation above has
                // already reported.
                if (!collection)
                    return;
                EXPECT_EQ(collection->sections().size(), 1u);
                for (const auto& item : collection->allItems())
                    result.push_back({item->identifier(), item->displayString()});
            });
        EXPECT_EQ(calls, 1);
        return result;
    }

    Option defaultOption() {
        const auto member = handler_->defaultFamilyMember(intent_);
        EXPECT_TRUE(member);
        return member ? Option{member->identifier(), member->displayString()} : Option{};
    }

    foundation::testing::ScopedDataDirectory dataDirectory_;
    // Made through make_shared so handler() can lock weak_from_this and return this object.
    std::shared_ptr<IntentHandler> handler_ = std::make_shared<IntentHandler>();
    SelectFamilyMemberIntent intent_;
};

TEST_F(IntentHandlerTest, offersTheStoredMembersInOrderAndTheFirstAsDefault) {
    storeMembers({member("a1", "Anna"), member("b2", "Ben")});
    EXPECT_EQ(options(), (std::vector<Option>{{"a1", "Anna"}, {"b2", "Ben"}}));
    EXPECT_EQ(defaultOption(), (Option{"a1", "Anna"}));
}

TEST_F(IntentHandlerTest, membersWithTheSameIdAreAllOffered) {
    storeMembers({member("a1", "Anna"), member("a1", "Anne")});
    EXPECT_EQ(options(), (std::vector<Option>{{"a1", "Anna"}, {"a1", "Anne"}}));
}

TEST_F(IntentHandlerTest, noUsableListOffersNothingAndMeAsDefault) {
    const struct {
        const char* what;
        std::optional<Array> stored;
    } cases[] = {
        {"nothing stored", std::nullopt},
        {"an empty list", Array{}},
        {"a member without name", Array{member("a1", "Anna"), Value(Dictionary{{"id", Value("b2")}})}},
    };
    // The cases run in one fixture, each overwriting or removing what the one before stored; a
    // list whose second entry lacks a name offers nothing at all, not even the valid Anna.
    for (const auto& c : cases) {
        if (c.stored) {
            storeMembers(*c.stored);
        } else {
            foundation::UserDefaults::suite(widget::appGroupSuiteName)
                ->removeObject(widget::familyMemberModelsKey);
        }
        EXPECT_TRUE(options().empty()) << c.what;
        EXPECT_EQ(defaultOption(), (Option{std::nullopt, "Me"})) << c.what;
    }
}

TEST_F(IntentHandlerTest, readsTheSuiteAfreshAtEveryCall) {
    // Checked before anything is stored, so the later answer can only come from a new read.
    EXPECT_EQ(defaultOption(), (Option{std::nullopt, "Me"}));
    storeMembers({member("b2", "Ben")});
    EXPECT_EQ(defaultOption(), (Option{"b2", "Ben"}));
    EXPECT_EQ(options().size(), 1u);
}

// The configuration asks for the options and the default one after the other: one decode of the
// stored list serves both until the suite changes.
TEST_F(IntentHandlerTest, optionsAndDefaultShareOneDecodeOfTheList) {
    storeMembers({member("a1", "Anna"), member("b2", "Ben")});
    std::atomic<int> decodes{0};
    // Counts every decode the app-group code reports while this test runs.
    widget::setAppGroupDecodeObserver([&](const std::string&) { ++decodes; });
    EXPECT_EQ(options().size(), 2u);
    EXPECT_EQ(defaultOption(), (Option{"a1", "Anna"}));
    // Options then default for the same stored list: one decode in total.
    EXPECT_EQ(decodes.load(), 1);
    storeMembers({member("b2", "Ben")});
    EXPECT_EQ(defaultOption(), (Option{"b2", "Ben"}));
    // Storing a new list forces a second decode.
    EXPECT_EQ(decodes.load(), 2);
    // Cleared because the observer refers to decodes, a local that dies with this test.
    widget::setAppGroupDecodeObserver(nullptr);
}

TEST_F(IntentHandlerTest, handlesEveryIntentItselfAndNamesItsOptionalMethods) {
    const intents::INIntent anyIntent;
    // Both sides cast to IntentHandling*, the type handler() returns, so the addresses compare the
    // same subobject.
    EXPECT_EQ(handler_->handler(anyIntent).get(), static_cast<intents::IntentHandling*>(handler_.get()));
    EXPECT_EQ(handler_->handler(intent_).get(), static_cast<intents::IntentHandling*>(handler_.get()));
    EXPECT_TRUE(handler_->respondsToSelector(widget::provideFamilyMemberOptionsCollectionSelector));
    EXPECT_TRUE(handler_->respondsToSelector(widget::defaultFamilyMemberSelector));
    // Not owned by a shared pointer, so weak_from_this is empty and handler() yields null.
    IntentHandler unowned;
    EXPECT_EQ(unowned.handler(anyIntent), nullptr);
    for (auto selector :
         {widget::confirmSelector, widget::handleSelector, widget::provideFamilyMemberOptionsSelector})
        EXPECT_FALSE(handler_->respondsToSelector(selector)) << selector;
}

TEST_F(IntentHandlerTest, answersFromSeveralThreadsAtOnce) {
    storeMembers({member("a1", "Anna"), member("b2", "Ben")});
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    // Four threads of 25 rounds each: 100 default and 100 option calls, every wrong answer counted
    // in one atomic.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                const auto member = handler_->defaultFamilyMember(intent_);
                if (!member || member->identifier() != "a1")
                    ++wrong;
                handler_->provideFamilyMemberOptionsCollection(intent_, [&](auto collection, auto) {
                    if (!collection || collection->allItems().size() != 2)
                        ++wrong;
                });
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace pellora
