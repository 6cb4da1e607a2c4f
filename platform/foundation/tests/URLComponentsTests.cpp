/*
 * Tests percent encoding and URLComponents. addingPercentEncoding writes every byte outside a
 * URLCharacterSet as %XX, and removingPercentEncoding reverses it but returns nothing for a
 * malformed escape. URLComponents holds a scheme, host, path, query items and fragment. Its url()
 * builds a URL from them, or returns nothing when the parts cannot form one, and fromString parses
 * text back into parts, refusing text that is not a URL.
 */
#include "foundation/PercentEncoding.h"
#include "foundation/URLComponents.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(PercentEncodingTest, EncodesWhatThePartMayNotHoldAndDecodesBack) {
    struct Case {
        std::string text;
        std::string query;
        std::string path;
    };
    // Columns are the raw text, its query-allowed form and its path-allowed form. The query set
    // keeps ? and / but not #, and the path set keeps / but not ? or #. A %, a space, a NUL and
    // each byte of a non-ASCII UTF-8 character are escaped in both, so "ë" takes two escapes.
    const Case cases[] = {
        {"plain-id_1.2~x", "plain-id_1.2~x", "plain-id_1.2~x"},
        {"a b", "a%20b", "a%20b"},
        {"a&b=c+d", "a&b=c+d", "a&b=c+d"},
        {"why?/#", "why?/%23", "why%3F/%23"},
        {"100%", "100%25", "100%25"},
        {"Zoë", "Zo%C3%AB", "Zo%C3%AB"},
        {std::string("nul\0byte", 8), "nul%00byte", "nul%00byte"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addingPercentEncoding(c.text, URLCharacterSet::urlQueryAllowed()), c.query) << c.text;
        EXPECT_EQ(addingPercentEncoding(c.text, URLCharacterSet::urlPathAllowed()), c.path) << c.text;
        // Decoding the query form gives back the raw text in every case, the NUL included.
        EXPECT_EQ(removingPercentEncoding(c.query), c.text);
    }
    // removing takes characters out of a set, so the separators that the query set otherwise keeps
    // are escaped as well.
    EXPECT_EQ(addingPercentEncoding("a&b=c+d", URLCharacterSet::urlQueryAllowed().removing("&=+")),
              "a%26b%3Dc%2Bd");
}

TEST(PercentEncodingTest, MalformedEscapesDoNotDecode) {
    // Each text has a % that is not followed by two hex digits. "a%%20" fails on its first %, even
    // though the %20 after it is valid. The same texts also do not count as already encoded.
    for (const char* text : {"%", "%4", "abc%", "%G1", "%1G", "a%%20"}) {
        EXPECT_FALSE(removingPercentEncoding(text)) << text;
        EXPECT_FALSE(isPercentEncoded(text, URLCharacterSet::urlQueryAllowed())) << text;
    }
    // Hex digits decode in either case.
    EXPECT_EQ(removingPercentEncoding("%2b%2B"), "++");
}

TEST(URLComponentsTest, BuildsAUrlWithoutAuthority) {
    URLComponents components;
    components.setScheme("widget-deeplink");
    components.setPath("addOxygen");
    components.setQueryItems(std::vector<URLQueryItem>{{"user", "ben 2"}});
    const auto url = components.url();
    ASSERT_TRUE(url);
    // With no host nothing is written between the scheme's colon and the path, and the space in
    // the query value becomes %20.
    EXPECT_EQ(url->absoluteString(), "widget-deeplink:addOxygen?user=ben%202");
}

TEST(URLComponentsTest, QueryItemsLeaveAmpersandEqualsAndPlusAsTheyAre) {
    URLComponents components;
    components.setScheme("s");
    components.setPath("p");
    // A value's &, = and + are not escaped, so reading the built URL back splits this one value
    // into two items.
    components.setQueryItems(std::vector<URLQueryItem>{{"user", "x&user=y+z"}});
    EXPECT_EQ(components.url()->absoluteString(), "s:p?user=x&user=y+z");
    // The + stays a plus when read; it is not taken as a space.
    const auto items = URLComponents::fromString(components.url()->absoluteString())->queryItems();
    EXPECT_EQ(items, (std::vector<URLQueryItem>{{"user", "x"}, {"user", "y+z"}}));
}

TEST(URLComponentsTest, ReadsQueryItems) {
    struct Case {
        const char* text;
        std::optional<std::vector<URLQueryItem>> items;
    };
    // With no ? there are no items at all, and an empty query gives an empty list. A name without
    // = has no value, while "user=" has an empty one. The fragment is not part of the query, and
    // only the first = splits a name from its value.
    const Case cases[] = {
        {"s:p", std::nullopt},
        {"s:p?", std::vector<URLQueryItem>{}},
        {"s:p?user=", std::vector<URLQueryItem>{{"user", ""}}},
        {"s:p?flag", std::vector<URLQueryItem>{{"flag", std::nullopt}}},
        {"s:p?a=1&b=x%3Dy#frag", std::vector<URLQueryItem>{{"a", "1"}, {"b", "x=y"}}},
        {"s:p?a=1=2", std::vector<URLQueryItem>{{"a", "1=2"}}},
    };
    for (const auto& c : cases) {
        const auto components = URLComponents::fromString(c.text);
        ASSERT_TRUE(components) << c.text;
        EXPECT_EQ(components->queryItems(), c.items) << c.text;
    }
}

TEST(URLComponentsTest, ParsesOnlyUrlTexts) {
    // path() gives the decoded path, while the rebuilt URL keeps the escape.
    const auto parsed = URLComponents::fromString("https://example.org/a%20b?q=1#top");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->scheme(), "https");
    EXPECT_EQ(parsed->host(), "example.org");
    EXPECT_EQ(parsed->path(), "/a b");
    EXPECT_EQ(parsed->fragment(), "top");
    EXPECT_EQ(parsed->url()->absoluteString(), "https://example.org/a%20b?q=1#top");

    // Refused: a scheme that starts with a digit or holds a space, a raw space in the path, query
    // or host, a malformed escape, and a second #.
    for (const char* text : {"1s:p", "s p:x", "s:a b", "s:p?q=%zz", "s:p?q=a b", "s://ho st/p", "s:p#a#b"})
        EXPECT_FALSE(URLComponents::fromString(text)) << text;
}

TEST(URLComponentsTest, PartsThatFormNoUrlGiveNothing) {
    struct Case {
        std::optional<std::string> scheme;
        std::optional<std::string> host;
        std::string path;
        bool formsUrl;
    };
    // With a host, the path must be empty or start with /. Without one, it must not start with //,
    // which would read as a host. With no scheme, a colon before any / would read as a scheme. A
    // scheme that is empty or starts with a digit forms no URL.
    const Case cases[] = {
        {"s", std::nullopt, "addPhoto", true},
        {"s", "h", "/p", true},
        {"s", "h", "", true},
        {"s", "h", "p", false},
        {"s", std::nullopt, "//p", false},
        {std::nullopt, std::nullopt, "a:b", false},
        {std::nullopt, std::nullopt, "a/b:c", true},
        {"1s", std::nullopt, "p", false},
        {"", std::nullopt, "p", false},
    };
    for (const auto& c : cases) {
        URLComponents components;
        components.setScheme(c.scheme);
        components.setHost(c.host);
        components.setPath(c.path);
        EXPECT_EQ(components.url().has_value(), c.formsUrl)
            << c.scheme.value_or("-") << " " << c.host.value_or("-") << " " << c.path;
    }
}

TEST(URLComponentsTest, RefusesPercentEncodedItemsThatAreNot) {
    URLComponents components;
    // Names and values are taken as already escaped. A raw space, a # or a % that starts no escape
    // is refused with false, and the earlier accepted items stay, as the checks after the loop
    // show.
    EXPECT_TRUE(components.setPercentEncodedQueryItems({{"user", "a%26b"}}));
    for (const auto& bad :
         {URLQueryItem{"user", "a b"}, URLQueryItem{"user", "50%"}, URLQueryItem{"us#er", "x"}})
        EXPECT_FALSE(components.setPercentEncodedQueryItems({bad})) << bad.name;
    EXPECT_EQ(components.percentEncodedQuery(), "user=a%26b");
    EXPECT_EQ(components.queryItems(), (std::vector<URLQueryItem>{{"user", "a&b"}}));
}

} // namespace
} // namespace foundation
