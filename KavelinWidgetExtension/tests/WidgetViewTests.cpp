/*
 * Checks the widget views by resolving them for an environment of iOS version, rendering mode and
 * family, then searching the resulting tree. The helpers build entries with fixed names and values
 * and one shared time, and the Widget table lets the root tests run the same checks over the
 * medium, heart-rate and blood-oxygen roots. Root tests cover which state view is shown, its
 * unredaction and its deep link; later tests cover the medium and small layouts, value fonts and
 * colours, the plus sign, accented rendering, placeholders and the lock-screen views.
 */
#include "ViewQueries.h"

#include "widget/LockScreenViews.h"
#include "widget/MediumWidgetViews.h"
#include "widget/PlaceholderViews.h"
#include "widget/SmallWidgetViews.h"
#include "widget/WidgetResources.h"

#include "foundation/URLComponents.h"
#include "ui/Image.h"
#include "ui/Outline.h"
#include "ui/Text.h"
#include "widgetkit/WidgetBundle.h"
#include "widgetkit/WidgetRenderingMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

namespace widget {
namespace {

using namespace widget::testing;
using widgetkit::WidgetFamily;
using widgetkit::WidgetRenderingMode;
using enum WidgetViewState;

// One fixed time for every value, so ages and formatted dates compare exactly.
const foundation::Date valueTime = foundation::Date::fromTimeIntervalSince1970(1'797'000'000);

// A photo backed by a default-constructed image; the tests only need an ImageNode whose source is
// a UIImage.
ui::Image photo() {
    return ui::Image(std::make_shared<const uikit::UIImage>());
}

// Heart rate "72" and oxygen "97", with all three times set to valueTime; the photo is optional so
// the badge can be checked both with and without one.
PulseOxygenEntry mediumEntry(WidgetViewState state, std::string id, bool withPhoto = false) {
    PulseOxygenEntry entry{state, std::move(id), "Anna",    std::nullopt, "72",
                           "97",  valueTime,     valueTime, valueTime};
    if (withPhoto)
        entry.image = photo();
    return entry;
}

// Both small entry types share one field layout, so one template builds either; value defaults to
// "97".
template <class Entry>
Entry smallEntry(WidgetViewState state, std::string id, std::string value = "97", bool withPhoto = false) {
    Entry entry{state, std::move(id), "Ben", std::nullopt, std::move(value), valueTime};
    if (withPhoto)
        entry.image = photo();
    return entry;
}

// Defaults to full colour on the small home-screen family, and all three keys are set on every
// call.
ui::Environment environment(int iOS, WidgetRenderingMode mode = WidgetRenderingMode::fullColor,
                            WidgetFamily family = WidgetFamily::systemSmall) {
    ui::Environment environment;
    environment.set(widgetkit::iOSMajorVersionKey, iOS);
    environment.set(widgetkit::widgetRenderingModeKey, mode);
    environment.set(widgetkit::widgetFamilyKey, family);
    return environment;
}

// The three roots behind one call: the view of each widget for an entry of a state and id.
struct Widget {
    const char* name;
    // The path of the root's deep link, such as addOxygen.
    const char* action;
    // Custom view names of the empty and normal states, without the "Accentable" suffix the roots
    // add from iOS 17.
    const char* emptyState;
    const char* normalState;
    // Builds the unresolved root for a state and entry id.
    std::function<ui::View(WidgetViewState, std::string)> root;
};

// Only the medium root's entry carries a photo; the two small roots get none.
const Widget widgets[] = {
    {"medium", "addPulseOxygen", "PulseOxygenMediumWidgetEmptyState", "PulseOxygenMediumWidgetNormalState",
     [](WidgetViewState state, std::string id) {
         return ui::View(PulseOxygenMediumWidgetView{mediumEntry(state, std::move(id), true)});
     }},
    {"heart rate", "addHeartRate", "HeartRateSmallWidgetEmptyState", "HeartRateSmallWidgetNormalState",
     [](WidgetViewState state, std::string id) {
         return ui::View(HeartRateSmallWidgetView{smallEntry<HeartRateEntry>(state, std::move(id))});
     }},
    {"blood oxygen", "addOxygen", "OxygenSmallWidgetEmptyState", "OxygenSmallWidgetNormalState",
     [](WidgetViewState state, std::string id) {
         return ui::View(OxygenSmallWidgetView{smallEntry<OxygenEntry>(state, std::move(id))});
     }},
};

// The view a root shows: the custom view inside its wrapper.
const ui::View& shownView(const ui::View& resolvedRoot) {
    // The resolved root's first child must be a WrapperView, and the state view is its first
    // child; at() throws if the tree is shallower.
    const auto& wrapper = resolvedRoot.children().at(0);
    EXPECT_EQ(customViewNames(wrapper).at(0), "WrapperView");
    return wrapper.children().at(0);
}

TEST(WidgetRootTest, ChoosesByVersionThenStateInEveryRenderingMode) {
    struct Case {
        int iOS;
        WidgetViewState state;
        // The name shown, with "Accentable" added on iOS 17 and later.
        const char* placeholderOr;
        bool link;
        bool unredacted;
    };
    // Unredaction holds only below iOS 17, and there only for placeholder and empty; normal is
    // never unredacted, and placeholders never link.
    const Case cases[] = {
        {16, placeholder, "AppPlaceholderView", false, true},
        {16, empty, nullptr, true, true},
        {16, normal, nullptr, true, false},
        {17, placeholder, "AppPlaceholderView", false, false},
        {17, empty, nullptr, true, false},
        {17, normal, nullptr, true, false},
        {18, placeholder, "AppPlaceholderView", false, false},
        {18, normal, nullptr, true, false},
    };
    for (const auto& widget : widgets) {
        for (const auto& c : cases) {
            // Every rendering mode must choose the same view, unredaction and link, so the mode
            // plays no part in the expectations.
            for (const auto mode : {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented,
                                    WidgetRenderingMode::vibrant}) {
                SCOPED_TRACE(std::string(widget.name) + " iOS " + std::to_string(c.iOS) + " " +
                             std::string(name(c.state)) + " " + std::string(widgetkit::name(mode)));
                const auto env = environment(c.iOS, mode);
                const auto root = widget.root(c.state, "anna-1").resolved(env);
                const auto& shown = shownView(root);
                // A placeholder case names its view directly; otherwise the widget's empty or
                // normal name is picked by state.
                std::string expected = c.placeholderOr    ? c.placeholderOr
                                       : c.state == empty ? widget.emptyState
                                                          : widget.normalState;
                if (c.iOS >= 17)
                    expected += "Accentable";
                EXPECT_EQ(shown.as<ui::CustomNode>()->name, expected);
                EXPECT_EQ(has<ui::Unredacted>(shown), c.unredacted);
                const auto* url = modifier<ui::WidgetURL>(shown);
                // ASSERT ends this case when the link is absent or unexpected, so the dereference
                // below only runs on an existing link.
                ASSERT_EQ(url != nullptr, c.link);
                if (url) {
                    // With id "anna-1" and action addOxygen the link reads
                    // widget-deeplink:addOxygen?user=anna-1: action as path, id as the one user
                    // item.
                    EXPECT_EQ(url->url, "widget-deeplink:" + std::string(widget.action) + "?user=anna-1");
                }
                // Before iOS 17 the empty state stays visible over its link: unredacted comes last.
                if (c.unredacted && c.link) {
                    EXPECT_TRUE(shown.modifiers().back()->as<ui::Unredacted>() != nullptr);
                }
            }
        }
    }
}

TEST(WidgetRootTest, PlaceholderCarriesNoLinkOfAnyKind) {
    for (const auto& widget : widgets)
        for (const int iOS : {15, 16, 17, 18}) {
            // tapTargets gathers both the widget URL and any inner links of the tree; a
            // placeholder must have neither, on every version from 15 to 18.
            const auto targets = widgetkit::tapTargets(widget.root(placeholder, "anna-1"), environment(iOS));
            EXPECT_FALSE(targets.widgetURL) << widget.name << " iOS " << iOS;
            EXPECT_TRUE(targets.links.empty()) << widget.name << " iOS " << iOS;
        }
}

// The entry's id goes into the link as it is, and stays the one query item whatever it holds.
TEST(WidgetRootTest, LinkHoldsTheEntryIdAsItsOneQueryItem) {
    for (const auto& widget : widgets)
        for (const std::string id : {"", "ben-2", "Ben Li", "x&user=y", "a+b=c"})
            for (const auto state : {empty, normal}) {
                const auto targets = widgetkit::tapTargets(widget.root(state, id), environment(17));
                ASSERT_TRUE(targets.widgetURL) << widget.name << " " << id;
                // Parsing the URL back and comparing the decoded items shows the id survives the
                // round trip: "x&user=y" must return as one user item, not two.
                const auto components = foundation::URLComponents::fromString(*targets.widgetURL);
                ASSERT_TRUE(components) << *targets.widgetURL;
                EXPECT_EQ(components->path(), widget.action);
                EXPECT_EQ(components->queryItems(), (std::vector<foundation::URLQueryItem>{{"user", id}}))
                    << *targets.widgetURL;
            }
}

TEST(MediumWidgetTest, BadgeLinksToAddPhotoOnlyWithoutPhoto) {
    for (const int iOS : {16, 17}) {
        // With a photo the medium view offers only the widget URL and no inner link.
        const auto withPhoto = widgetkit::tapTargets(
            PulseOxygenMediumWidgetView{mediumEntry(normal, "anna-1", true)}, environment(iOS));
        EXPECT_EQ(withPhoto.widgetURL, "widget-deeplink:addPulseOxygen?user=anna-1");
        EXPECT_TRUE(withPhoto.links.empty());

        // Without a photo the badge becomes a link to addPhoto, on top of the widget URL that
        // still targets addPulseOxygen.
        const auto resolved = ui::View(PulseOxygenMediumWidgetView{mediumEntry(normal, "anna-1", false)})
                                  .resolved(environment(iOS));
        const auto targets = widgetkit::tapTargets(resolved, environment(iOS));
        EXPECT_EQ(targets.widgetURL, "widget-deeplink:addPulseOxygen?user=anna-1");
        EXPECT_EQ(targets.links, std::vector<std::string>{"widget-deeplink:addPhoto?user=anna-1"});
        // The single LinkNode must wrap the image placeholder, named with "Accentable" from iOS
        // 17.
        const auto links = nodes<ui::LinkNode>(resolved);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(customViewNames(*links[0]).at(0),
                  iOS >= 17 ? "ImagePlaceholderViewAccentable" : "ImagePlaceholderView");
    }
}

// A value without a time keeps an empty age row; the other value still shows its age.
TEST(MediumWidgetTest, AnAbsentTimeLeavesItsAgeRowEmpty) {
    auto entry = mediumEntry(normal, "anna-1");
    // The oxygen time is removed and the heart-rate time set 60 seconds past valueTime, so the one
    // age found must be the heart rate's.
    entry.oxygenDate.reset();
    entry.heartRateDate = foundation::Date::fromTimeIntervalSince1970(1'797'000'060);
    for (const int iOS : {16, 17}) {
        const auto resolved = ui::View(PulseOxygenMediumWidgetView{entry}).resolved(environment(iOS));
        std::vector<foundation::Date> ages;
        // Collects every RelativeDate run across all texts; strings and other runs are skipped.
        for (const auto* text : nodes<ui::TextNode>(resolved))
            for (const auto& run : text->as<ui::TextNode>()->runs)
                if (const auto* age = std::get_if<ui::RelativeDate>(&run.content))
                    ages.push_back(age->date);
        EXPECT_EQ(ages, std::vector<foundation::Date>{*entry.heartRateDate}) << "iOS " << iOS;
        // The blood-oxygen column comes first: its third row is the empty one.
        const auto columns = nodes<ui::VStackNode>(resolved);
        // The oxygen column is the first VStack in tree order with leading alignment.
        const auto oxygenColumn = std::find_if(columns.begin(), columns.end(), [](const ui::View* column) {
            return column->as<ui::VStackNode>()->alignment == ui::HorizontalAlignment::leading;
        });
        ASSERT_NE(oxygenColumn, columns.end());
        // The third child, index 2, is the age row; with no time it is a WrapperView holding an
        // HStack rather than a date text.
        const auto& ageRow = (*oxygenColumn)->children().at(2);
        EXPECT_EQ(customViewNames(ageRow).at(0), "WrapperView");
        EXPECT_TRUE(ageRow.children().at(0).as<ui::HStackNode>());
    }
}

TEST(SmallWidgetTest, BadgeHasNoLinkAndTheValueIsShownAsWritten) {
    // The value "97 %" contains a space and must appear unchanged among the texts, next to the
    // name "Ben".
    const auto resolved = ui::View(OxygenSmallWidgetView{smallEntry<OxygenEntry>(normal, "ben-2", "97 %")})
                              .resolved(environment(17));
    EXPECT_TRUE(nodes<ui::LinkNode>(resolved).empty());
    // The small badge is the image placeholder itself, with no LinkNode anywhere in the tree.
    EXPECT_TRUE(findCustom(resolved, "ImagePlaceholderViewAccentable"));
    const auto shown = texts(resolved);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "97 %"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Ben"), shown.end());
}

// The font of the value text of a normal state, and the colour of the value.
struct ValueStyle {
    ui::Font font;
    // The run's colour name, or "none" when the run sets no foreground colour.
    std::string color;
};

// Finds the first text whose joined string runs equal value and reads the style of its first run
// only; a missing font becomes system size 0, which matches no expected font. If no text matches,
// the test is failed and an empty colour returned.
ValueStyle valueStyle(const ui::View& resolved, const std::string& value) {
    for (const auto* text : nodes<ui::TextNode>(resolved)) {
        if (plainText(*text) != value)
            continue;
        const auto& run = text->as<ui::TextNode>()->runs.at(0);
        return {run.font.value_or(ui::Font::system(0)),
                run.foregroundColor ? std::string(run.foregroundColor->name()) : "none"};
    }
    ADD_FAILURE() << "no text " << value;
    return {ui::Font::system(0), ""};
}

TEST(StateViewTest, ValueFontsAndColoursDifferByWidgetAndVariant) {
    struct Case {
        const char* widget;
        std::function<ui::View()> view;
        const char* value;
        const ui::Font& (*font)();
        const char* color;
    };
    const auto hr = smallEntry<HeartRateEntry>(normal, "ben-2", "64");
    const auto o2 = smallEntry<OxygenEntry>(normal, "ben-2", "95");
    const auto medium = mediumEntry(normal, "anna-1");
    // Plain and accentable variants share entries but differ in size: heart rate 26 plain vs 24
    // accentable, medium 24 plain vs 26 accentable, oxygen 28 in both. Heart-rate values are red
    // and oxygen values blue throughout.
    const Case cases[] = {
        {"heart rate plain", [&] { return ui::View(HeartRateSmallWidgetNormalState{hr}); }, "64",
         heavyRounded26, "Red"},
        {"heart rate accentable", [&] { return ui::View(HeartRateSmallWidgetNormalStateAccentable{hr}); },
         "64", heavyRounded24, "Red"},
        {"oxygen plain", [&] { return ui::View(OxygenSmallWidgetNormalState{o2}); }, "95", heavyRounded28,
         "Blue"},
        {"oxygen accentable", [&] { return ui::View(OxygenSmallWidgetNormalStateAccentable{o2}); }, "95",
         heavyRounded28, "Blue"},
        {"medium plain oxygen", [&] { return ui::View(PulseOxygenMediumWidgetNormalState{medium}); }, "97",
         heavyRounded24, "Blue"},
        {"medium plain heart rate", [&] { return ui::View(PulseOxygenMediumWidgetNormalState{medium}); },
         "72", heavyRounded24, "Red"},
        {"medium accentable", [&] { return ui::View(PulseOxygenMediumWidgetNormalStateAccentable{medium}); },
         "97", heavyRounded26, "Blue"},
    };
    for (const auto& c : cases) {
        // Every case resolves for iOS 17 in full colour on the small family.
        const auto style = valueStyle(c.view().resolved(environment(17)), c.value);
        EXPECT_EQ(style.font, c.font()) << c.widget;
        EXPECT_EQ(style.color, c.color) << c.widget;
    }
}

// The plus sign in the corner of a normal state: its image and colour.
TEST(StateViewTest, PlusSignsFollowTheVariant) {
    struct Case {
        const char* widget;
        ui::View view;
        const char* image;
        double size;
        const char* color;
    };
    const auto hr = smallEntry<HeartRateEntry>(normal, "ben-2");
    const auto o2 = smallEntry<OxygenEntry>(normal, "ben-2");
    const auto medium = mediumEntry(normal, "anna-1", true);
    // Plain variants use "plus" at width 24 in red for every widget; accentable ones use
    // "plus.circle.fill" at 27 on small views and 33 on the medium view, red except for the oxygen
    // widget's blue.
    const Case cases[] = {
        {"heart rate plain", HeartRateSmallWidgetNormalState{hr}, "plus", 24, "Red"},
        {"heart rate accentable", HeartRateSmallWidgetNormalStateAccentable{hr}, "plus.circle.fill", 27,
         "Red"},
        {"oxygen plain", OxygenSmallWidgetNormalState{o2}, "plus", 24, "Red"},
        {"oxygen accentable", OxygenSmallWidgetNormalStateAccentable{o2}, "plus.circle.fill", 27, "Blue"},
        {"medium plain", PulseOxygenMediumWidgetNormalState{medium}, "plus", 24, "Red"},
        {"medium accentable", PulseOxygenMediumWidgetNormalStateAccentable{medium}, "plus.circle.fill", 33,
         "Red"},
    };
    for (const auto& c : cases) {
        const auto resolved = c.view.resolved(environment(17));
        const auto images = nodes<ui::ImageNode>(resolved);
        // The plus image is found by name and frame width together, since a view can hold other
        // images with frames.
        const auto plus = std::find_if(images.begin(), images.end(), [&](const ui::View* image) {
            return image->as<ui::ImageNode>()->name == c.image && modifier<ui::Frame>(*image) &&
                   modifier<ui::Frame>(*image)->width == c.size;
        });
        ASSERT_NE(plus, images.end()) << c.widget;
        const auto* tint = modifier<ui::ForegroundColor>(**plus);
        const auto* style = modifier<ui::ForegroundStyle>(**plus);
        // The colour may come from a ForegroundColor or a ForegroundStyle modifier;
        // ForegroundColor is read first, and when neither is present the name is empty and the
        // check fails.
        EXPECT_EQ(tint ? tint->color.name() : style ? style->style.name() : "", c.color) << c.widget;
        // Only the plain "plus" must use the template rendering mode, so its tint colours it.
        if (std::string(c.image) == "plus") {
            EXPECT_EQ((*plus)->as<ui::ImageNode>()->renderingMode, ui::TemplateRenderingMode::template_)
                << c.widget;
        }
    }
}

TEST(StateViewTest, PhotoKeepsItsColoursInAccentedRenderingFromIOS18) {
    struct Case {
        int iOS;
        bool accentable;
        bool fullColor;
    };
    // Only the accentable view on iOS 18 sets the photo's accented rendering mode; plain views on
    // 16 and 18 and the accentable view on 17 leave it unset.
    const Case cases[] = {{16, false, false}, {18, false, false}, {17, true, false}, {18, true, true}};
    const auto o2 = smallEntry<OxygenEntry>(normal, "ben-2", "97", true);
    const auto medium = mediumEntry(normal, "anna-1", true);
    for (const auto& c : cases) {
        const ui::View views[] = {
            c.accentable ? ui::View(OxygenSmallWidgetNormalStateAccentable{o2})
                         : ui::View(OxygenSmallWidgetNormalState{o2}),
            c.accentable ? ui::View(PulseOxygenMediumWidgetNormalStateAccentable{medium})
                         : ui::View(PulseOxygenMediumWidgetNormalState{medium}),
        };
        for (const auto& view : views) {
            const auto resolved = view.resolved(environment(c.iOS, WidgetRenderingMode::accented));
            const auto images = nodes<ui::ImageNode>(resolved);
            const auto photoNode = std::find_if(images.begin(), images.end(), [](const ui::View* image) {
                // The photo is the image whose source is a UIImage rather than a named asset.
                return image->as<ui::ImageNode>()->source == ui::ImageNode::Source::uiImage;
            });
            ASSERT_NE(photoNode, images.end());
            EXPECT_EQ((*photoNode)->as<ui::ImageNode>()->widgetAccentedRenderingMode.has_value(), c.fullColor)
                << "iOS " << c.iOS << (c.accentable ? " accentable" : " plain");
        }
    }
}

// Whether the accentable views draw their background (or the badge's grey disc) in a mode.
TEST(StateViewTest, AccentedRenderingDropsBackgroundsAndTheGreyDisc) {
    // Resolves on iOS 17 and reports whether any ColorNode named "Background" appears anywhere in
    // the tree.
    const auto backgroundShown = [](const ui::View& view, WidgetRenderingMode mode) {
        const auto resolved = view.resolved(environment(17, mode));
        bool shown = false;
        visit(resolved, [&](const ui::View& node) {
            const auto* color = node.as<ui::ColorNode>();
            shown = shown || (color && color->color.name() == "Background");
        });
        return shown;
    };
    // Reports whether any circle in the tree is filled with Gray8, the grey disc behind the badge.
    const auto discShown = [](const ui::View& view, WidgetRenderingMode mode) {
        const auto resolved = view.resolved(environment(17, mode));
        for (const auto* circle : nodes<ui::CircleNode>(resolved)) {
            const auto& fill = circle->as<ui::CircleNode>()->paint.fill;
            if (fill && fill->name() == "Gray8")
                return true;
        }
        return false;
    };
    for (const auto mode :
         {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented, WidgetRenderingMode::vibrant}) {
        const bool accented = mode == WidgetRenderingMode::accented;
        SCOPED_TRACE(std::string(widgetkit::name(mode)));
        // Accentable views draw the background in every mode except accented, while the plain
        // views draw it in all three modes.
        EXPECT_EQ(backgroundShown(AppPlaceholderViewAccentable{}, mode), !accented);
        EXPECT_EQ(backgroundShown(PulseOxygenMediumWidgetEmptyStateAccentable{}, mode), !accented);
        EXPECT_EQ(backgroundShown(HeartRateSmallWidgetEmptyStateAccentable{}, mode), !accented);
        EXPECT_EQ(backgroundShown(OxygenSmallWidgetEmptyStateAccentable{}, mode), !accented);
        EXPECT_TRUE(backgroundShown(AppPlaceholderView{}, mode));
        EXPECT_TRUE(backgroundShown(OxygenSmallWidgetEmptyState{}, mode));
        const auto red = namedColor(colors::red);
        // The same holds for the badge: the accentable placeholder drops its grey disc only in
        // accented mode, the plain one always keeps it.
        EXPECT_EQ(discShown(ImagePlaceholderViewAccentable{"Ben", red}, mode), !accented);
        EXPECT_TRUE(discShown(ImagePlaceholderView{"Ben", red}, mode));
    }
}

TEST(StateViewTest, EmptyStatesDifferOnlyInColourAndPicture) {
    // ui::outline renders a view as text lines; cutting at the first newline drops the first line,
    // so everything below it must match between the two empty states.
    const auto summary = [](const ui::View& view) { return ui::outline(view, environment(16)); };
    EXPECT_EQ(summary(PulseOxygenMediumWidgetEmptyState{})
                  .substr(summary(PulseOxygenMediumWidgetEmptyState{}).find('\n')),
              summary(HeartRateSmallWidgetEmptyState{})
                  .substr(summary(HeartRateSmallWidgetEmptyState{}).find('\n')));
    // The oxygen empty state has one text and exactly one image, plusBlue.
    const auto oxygen = ui::View(OxygenSmallWidgetEmptyState{}).resolved(environment(16));
    const auto shown = texts(oxygen);
    EXPECT_EQ(shown, std::vector<std::string>{"Add your first value"});
    const auto images = nodes<ui::ImageNode>(oxygen);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->as<ui::ImageNode>()->name, "plusBlue");
}

TEST(PlaceholderViewTest, ShowsTheIconAndTheAppName) {
    for (const bool accentable : {false, true}) {
        const auto view =
            accentable ? ui::View(AppPlaceholderViewAccentable{}) : ui::View(AppPlaceholderView{});
        const auto resolved = view.resolved(environment(17));
        EXPECT_EQ(texts(resolved), std::vector<std::string>{"Sarventa app"});
        const auto images = nodes<ui::ImageNode>(resolved);
        ASSERT_EQ(images.size(), 1u);
        // The accentable placeholder uses the clear icon; both icons are framed 84 by 84.
        EXPECT_EQ(images[0]->as<ui::ImageNode>()->name, accentable ? "clearAppIcon" : "appIcon");
        const auto* frame = modifier<ui::Frame>(*images[0]);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->width, 84);
        EXPECT_EQ(frame->height, 84);
    }
    // Here the cut skips the newline too, and the remainder must equal the text's own outline with
    // each line indented by two spaces.
    EXPECT_EQ(ui::outline(WrapperView{ui::Text("x")})
                  .substr(ui::outline(WrapperView{ui::Text("x")}).find('\n') + 1),
              [] {
                  // The wrapper's body is its content, one level deeper.
                  std::string inner;
                  std::string line;
                  std::istringstream lines(ui::outline(ui::Text("x")));
                  while (std::getline(lines, line))
                      inner += "  " + line + "\n";
                  return inner;
              }());
}

TEST(LockScreenTest, GaugeReadsTheLeadingNumberWithin85To100) {
    struct Case {
        const char* value;
        WidgetViewState state;
        double reading;
    };
    // The gauge reads the leading number: "97%" gives 97, "80" stays 80 even below the lower bound
    // of 85, and "abc" or a non-normal state gives 0.
    const Case cases[] = {
        {"97", normal, 97}, {"97%", normal, 97}, {"80", normal, 80},
        {"abc", normal, 0}, {"", empty, 0},      {"", placeholder, 0},
    };
    for (const auto& c : cases) {
        const auto resolved =
            ui::View(AccessoryCircularView{smallEntry<OxygenEntry>(c.state, "ben-2", c.value)})
                .resolved(environment(17, WidgetRenderingMode::vibrant, WidgetFamily::accessoryCircular));
        const auto gauges = nodes<ui::GaugeNode>(resolved);
        ASSERT_EQ(gauges.size(), 1u) << c.value;
        const auto& gauge = *gauges[0]->as<ui::GaugeNode>();
        EXPECT_EQ(gauge.value, c.reading) << c.value;
        EXPECT_EQ(gauge.lowerBound, 85);
        EXPECT_EQ(gauge.upperBound, 100);
        // The gauge's first child is its label and the second its current-value view.
        const auto& label = gauges[0]->children().at(0);
        const auto& current = gauges[0]->children().at(1);
        // Normal shows the lungs symbol as label and the value as text; otherwise the label is
        // empty and the symbol takes the value's place, 25 wide with no height set.
        if (c.state == normal) {
            EXPECT_EQ(label.as<ui::ImageNode>()->name, "lungs.fill");
            EXPECT_EQ(plainText(current), c.value);
        } else {
            EXPECT_TRUE(label.as<ui::EmptyNode>());
            EXPECT_EQ(current.as<ui::ImageNode>()->name, "lungs.fill");
            EXPECT_EQ(modifier<ui::Frame>(current)->width, 25);
            EXPECT_FALSE(modifier<ui::Frame>(current)->height);
        }
    }
}

TEST(LockScreenTest, InlineAndRectangularLines) {
    for (const auto state : {normal, empty, placeholder}) {
        // Non-normal states get an empty value, which leaves the spacing seen in the expected
        // lines.
        const auto entry = smallEntry<OxygenEntry>(state, "ben-2", state == normal ? "97" : "");
        const auto inlineLine = ui::View(AccessoryInlineView{entry}).resolved(environment(17));
        // The inline view is one text: " 97 Blood Oxygen" when normal, or two spaces before the
        // title when the value is empty.
        EXPECT_EQ(texts(inlineLine),
                  std::vector<std::string>{state == normal ? " 97 Blood Oxygen" : "  Blood Oxygen"});

        foundation::DateFormatter formatter;
        // Short date and short time styles; the same formatter goes into the view, so its string
        // for valueTime is the expected third line.
        formatter.setDateStyle(foundation::DateFormatter::Style::shortStyle);
        formatter.setTimeStyle(foundation::DateFormatter::Style::shortStyle);
        const auto when = formatter.stringFromDate(valueTime);
        const auto rectangular =
            ui::View(AccessoryRectangularView{entry, formatter}).resolved(environment(17));
        const auto lines = texts(rectangular);
        // Three texts: value, title, then time or "No data"; the title and last line are dimmed to
        // 0.5 opacity while the value has none.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], state == normal ? " 97" : " ");
        EXPECT_EQ(lines[1], "Blood Oxygen");
        EXPECT_EQ(lines[2], state == normal ? when : "No data");
        const auto textNodes = nodes<ui::TextNode>(rectangular);
        EXPECT_FALSE(has<ui::Opacity>(*textNodes[0]));
        EXPECT_EQ(modifier<ui::Opacity>(*textNodes[1])->value, 0.5);
        EXPECT_EQ(modifier<ui::Opacity>(*textNodes[2])->value, 0.5);
    }
}

} // namespace
} // namespace widget
