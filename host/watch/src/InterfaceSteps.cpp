/*
 * Reads the interface steps of a scenario. Each reader checks its fields against the watch as it
 * stands when the step is read: the screen in front and its elements, the navigation's pages and
 * pushed screens, the storyboard, or the watch-face library's pending offers. Any mismatch is
 * recorded with fields.fail. The reader then returns a StepAction that performs the act later on
 * the shared objects, using the values it read without checking them again. The helpers in the
 * anonymous namespace search the front screen's elements, including those inside table rows, and
 * name the screen for messages.
 */
#include "InterfaceSteps.h"

#include "watch/app/ExtensionDelegate.h"

#include "clockkit/CLKWatchFaceLibrary.h"
#include "devicemodel/DeviceModel.h"
#include "foundation/DateFormatter.h"
#include "foundation/Escaping.h"
#include "keychain/Keychain.h"
#include "watchkit/WKExtension.h"
#include "watchkit/WKInterfaceNavigation.h"
#include "watchkit/WKInterfacePicker.h"
#include "watchkit/WKInterfaceTable.h"
#include "watchkit/WKStoryboard.h"

#include <cmath>

namespace watchhost {

namespace {

using watchkit::WKInterfaceNavigation;

watchkit::WKInterfaceNavigation& navigation() {
    return WKInterfaceNavigation::shared();
}

// The elements of the screen in front, its own first, then those of its table rows in order.
std::vector<std::shared_ptr<watchkit::WKInterfaceObject>> frontElements() {
    // With no screen in front the list is empty. Otherwise it holds every object of the screen,
    // tables included, followed by each table's row elements, row by row.
    std::vector<std::shared_ptr<watchkit::WKInterfaceObject>> elements;
    auto screen = navigation().front();
    if (!screen)
        return elements;
    for (const auto& object : screen->interfaceObjects())
        elements.push_back(object);
    // Only tables placed directly on the screen are opened. A row with no controller adds nothing,
    // and tables inside rows are not searched.
    for (const auto& object : screen->interfaceObjects()) {
        auto table = std::dynamic_pointer_cast<watchkit::WKInterfaceTable>(object);
        if (!table)
            continue;
        for (std::size_t row = 0; row < table->numberOfRows(); ++row)
            if (auto controller = table->rowControllerAtIndex(row))
                for (const auto& element : controller->interfaceObjects())
                    elements.push_back(element);
    }
    return elements;
}

// Returns the first element in frontElements order that has the name and is of type Element. A
// same-named element of another type is passed over and the search goes on.
template <class Element> std::shared_ptr<Element> frontElement(const std::string& name) {
    for (const auto& object : frontElements())
        if (object->name() == name)
            if (auto element = std::dynamic_pointer_cast<Element>(object))
                return element;
    return nullptr;
}

// The first picker in frontElements order, whatever its name.
std::shared_ptr<watchkit::WKInterfacePicker> frontPicker() {
    for (const auto& object : frontElements())
        if (auto picker = std::dynamic_pointer_cast<watchkit::WKInterfacePicker>(object))
            return picker;
    return nullptr;
}

// The front screen's quoted identifier for messages, or "no screen".
std::string frontName() {
    auto screen = navigation().front();
    return screen ? foundation::quotedText(screen->identifier()) : "no screen";
}

} // namespace

// "identifier" is required, and the action sets the watch's hardware model to it.
StepAction readModel(Fields& fields, Stage& stage) {
    auto identifier = fields.text("identifier", true);
    return [&stage, identifier] {
        devicemodel::setHardwareModelIdentifier(*identifier);
        stage.out << "watch model: " << *identifier << "\n";
    };
}

// Stores the "userId" text as a synchronizable keychain item under the watch's service, access
// group and user-id key.
StepAction readKeychain(Fields& fields, Stage& stage) {
    auto userId = fields.text("userId", true);
    return [&stage, userId] {
        // A failure is noted with the store's, so the run's end reports it and fails.
        const auto written =
            keychain::Keychain(watch::keychainItem::service, watch::keychainItem::accessGroup)
                .synchronizable(true)
                .set(*userId, watch::keychainItem::userIdKey);
        // The report shows the stored id on success, or the error's description when writing
        // failed.
        stage.out << (written ? "keychain: the phone stored the user id " + foundation::quotedText(*userId)
                              : "keychain: not stored: could not write " + written.error->description())
                  << "\n";
    };
}

// The line prints the locale as read back after setting it, not the field's text.
StepAction readLocale(Fields& fields, Stage& stage) {
    auto identifier = fields.text("identifier", true);
    return [&stage, identifier] {
        foundation::setCurrentLocaleIdentifier(*identifier);
        stage.out << "locale: " << foundation::currentLocaleIdentifier() << "\n";
    };
}

// The state name must equal the description of active, inactive or background. Any other name
// fails.
StepAction readApplication(Fields& fields, Stage&) {
    auto name = fields.text("state", true);
    std::optional<watchkit::WKApplicationState> state;
    if (name) {
        for (auto each : {watchkit::WKApplicationState::active, watchkit::WKApplicationState::inactive,
                          watchkit::WKApplicationState::background})
            if (*name == watchkit::description(each))
                state = each;
        if (!state)
            fields.fail("state", "expected \"active\", \"inactive\" or \"background\"");
    }
    return [state] { watchkit::WKExtension::shared().setApplicationState(*state); };
}

StepAction readTap(Fields& fields, Stage&) {
    auto name = fields.text("button", true);
    std::shared_ptr<watchkit::WKInterfaceButton> button;
    // The lookup is skipped once a field has failed. A missing button and a hidden button fail
    // with different messages.
    if (name && !fields.error()) {
        button = frontElement<watchkit::WKInterfaceButton>(*name);
        if (!button)
            fields.fail("button", "no button " + foundation::quotedText(*name) + " on " + frontName());
        else if (button->isHidden())
            fields.fail("button", "the button " + foundation::quotedText(*name) + " is hidden");
    }
    // The button checked is the one tapped: the launch that may come between the two brings up
    // screens of its own.
    return [button] { button->tap(); };
}

// Picks the first item whose title equals "item", so a repeated title always selects its first
// index.
StepAction readPicker(Fields& fields, Stage&) {
    auto item = fields.text("item", true);
    std::optional<std::size_t> index;
    std::shared_ptr<watchkit::WKInterfacePicker> picker;
    if (item && !fields.error()) {
        picker = frontPicker();
        if (!picker) {
            fields.fail("item", "no picker on " + frontName());
        } else {
            const auto items = picker->items();
            for (std::size_t i = 0; i < items.size() && !index; ++i)
                if (items[i].title == *item)
                    index = i;
            if (!index)
                fields.fail("item", "the picker has no item " + foundation::quotedText(*item));
        }
    }
    return [picker, index] { picker->userSelects(*index); };
}

// "page" counts from 1 and must be whole, within the page count, and shown with no screen pushed
// over the pages. For example, with three pages 2 gives index 1, while 2.5 or 4 fail.
StepAction readSwipe(Fields& fields, Stage&) {
    auto page = fields.number("page");
    if (!page && !fields.error())
        fields.fail("page", "missing");
    std::size_t index = 0;
    if (page) {
        const auto& pages = navigation().pages();
        if (!navigation().isPaged() || !navigation().pushed().empty())
            fields.fail("page", "no pages in front");
        else if (*page < 1 || *page > static_cast<double>(pages.size()) || std::trunc(*page) != *page)
            fields.fail("page", "expected a page from 1 to " + std::to_string(pages.size()));
        else
            index = static_cast<std::size_t>(*page) - 1;
    }
    return [index] { navigation().swipeToPage(index); };
}

// Going back needs a pushed screen. The fault is reported under "step" because the step has no
// fields of its own.
StepAction readBack(Fields& fields, Stage&) {
    if (navigation().pushed().empty())
        fields.fail("step", "there is no screen to go back from");
    return [] { navigation().goBack(); };
}

// The name is checked by instantiating its controller from the storyboard, and the action pushes
// it with an empty context.
StepAction readOpen(Fields& fields, Stage&) {
    auto name = fields.text("screen", true);
    if (name && !fields.error() && !watchkit::WKStoryboard::shared().instantiateController(*name))
        fields.fail("screen", "no screen " + foundation::quotedText(*name) + " in the storyboard");
    return [name] { navigation().push(*name, {}); };
}

// The optional "userInfo" dictionary is passed as the user activity with which the extension is
// opened.
StepAction readComplicationLaunch(Fields& fields, Stage&) {
    auto userInfo = fields.dictionary("userInfo", false);
    return [userInfo] { watchkit::WKExtension::shared().openWithUserActivity(userInfo); };
}

// Exactly one of "added" and "error" must be given, and "added" may only be true. The step needs a
// pending offer. The action answers the oldest offer, with no error for added.
StepAction readWatchFaceAnswer(Fields& fields, Stage&) {
    auto added = fields.boolean("added");
    auto error = fields.text("error");
    if (added.has_value() == error.has_value() && !fields.error())
        fields.fail("added", "give \"added\": true or an \"error\" text");
    else if (added && !*added)
        fields.fail("added", "a refusal is an \"error\" text");
    if (!fields.error() && clockkit::CLKWatchFaceLibrary::pendingOffers().empty())
        fields.fail("step", "no watch face waits for an answer");
    return [error] {
        clockkit::CLKWatchFaceLibrary::answerOldestOffer(
            error ? std::optional(clockkit::CLKWatchFaceLibraryError{*error}) : std::nullopt);
    };
}

} // namespace watchhost
