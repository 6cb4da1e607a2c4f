/*
 * Checks that deepLinkURL builds a "widget-deeplink:" URL whose path is the action word and whose
 * query holds one "user" item carrying the member id. The first test compares the exact text for a
 * few ids. The second runs many awkward ids through all four actions and parses each URL back with
 * URLComponents, so the phone app reads the same id.
 */
#include "widget/DeepLinks.h"

#include "foundation/URLComponents.h"

#include <gtest/gtest.h>

namespace widget {
namespace {

// Exact text per case: a space, "&", "=" and "+" are percent-encoded, so "x&user=y" becomes
// "x%26user%3Dy" and cannot open a second user item. An empty id still gives "user=" with an empty
// value.
TEST(DeepLinkTest, NamesTheActionAndTheMember) {
    struct Case {
        DeepLinkAction action;
        const char* id;
        const char* text;
    };
    const Case cases[] = {
        {DeepLinkAction::addPulseOxygen, "anna-1", "widget-deeplink:addPulseOxygen?user=anna-1"},
        {DeepLinkAction::addHeartRate, "anna-1", "widget-deeplink:addHeartRate?user=anna-1"},
        {DeepLinkAction::addOxygen, "ben-2", "widget-deeplink:addOxygen?user=ben-2"},
        {DeepLinkAction::addPhoto, "ben-2", "widget-deeplink:addPhoto?user=ben-2"},
        {DeepLinkAction::addOxygen, "", "widget-deeplink:addOxygen?user="},
        {DeepLinkAction::addOxygen, "Ben Li", "widget-deeplink:addOxygen?user=Ben%20Li"},
        {DeepLinkAction::addOxygen, "x&user=y", "widget-deeplink:addOxygen?user=x%26user%3Dy"},
        {DeepLinkAction::addOxygen, "a+b", "widget-deeplink:addOxygen?user=a%2Bb"},
    };
    for (const auto& c : cases) {
        const auto url = deepLinkURL(c.action, c.id);
        ASSERT_TRUE(url) << c.id;
        EXPECT_EQ(url->absoluteString(), c.text);
    }
    // addPhotoURL must build the same URL as the general builder with addPhoto.
    EXPECT_EQ(addPhotoURL("ben-2"), deepLinkURL(DeepLinkAction::addPhoto, "ben-2"));
}

// Whatever the member id holds, the phone app finds one "user" item whose value is the id.
TEST(DeepLinkTest, HoldsExactlyOneQueryItemThatReadsBackAsTheId) {
    // The ids include query and fragment separators, lone "%" and broken escapes, an embedded NUL,
    // invalid UTF-8 bytes and an emoji. The NUL id is built with an explicit length of 3, because
    // a plain literal would end at the NUL.
    const std::string ids[] = {
        "",           "anna-1", "x&user=y", "a=b",     "a+b",
        "&",          "=",      "+",        "%",       "%26",
        "a b",        "why?",   "a#b",      "a/b",     "Zoë 🫁",
        "&&==++",     "user",   "%zz",      "\t\n",    std::string("a\0b", 3),
        "\xff\xfe",   "[::1]",  "a;b,c",    "'\"<>\\", "#user=evil",
        "?user=evil",
    };
    for (const auto action : {DeepLinkAction::addPulseOxygen, DeepLinkAction::addHeartRate,
                              DeepLinkAction::addOxygen, DeepLinkAction::addPhoto}) {
        for (const auto& id : ids) {
            const auto url = deepLinkURL(action, id);
            ASSERT_TRUE(url) << id;
            const auto& text = url->absoluteString();
            EXPECT_TRUE(text.starts_with("widget-deeplink:" + std::string(actionWord(action)) + "?user="))
                << text;
            const auto components = foundation::URLComponents::fromString(text);
            ASSERT_TRUE(components) << text;
            EXPECT_EQ(components->scheme(), "widget-deeplink");
            // No host and no fragment: "#user=evil" must stay inside the value rather than start a
            // fragment.
            EXPECT_FALSE(components->host()) << text;
            EXPECT_EQ(components->path(), actionWord(action));
            EXPECT_FALSE(components->fragment()) << text;
            // Exactly one item comes back, and its decoded value equals the raw id byte for byte.
            EXPECT_EQ(components->queryItems(), (std::vector<foundation::URLQueryItem>{{"user", id}}))
                << text;
        }
    }
}

} // namespace
} // namespace widget
