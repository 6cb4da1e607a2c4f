// Plays the phone platform for the intents extension: makes its principal class, asks it for
// the handler of the widgets' configuration intent and prints the member options and the
// default choice, as the widget configuration would show them.

#include "foundation/UserDefaults.h"
#include "pellora/IntentHandler.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = "usage: Pellora [--data-dir DIR]\n";

std::string describe(const widget::FamilyMemberIntent& member) {
    return member.identifier().value_or("(no identifier)") + " \"" + member.displayString() + "\"";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--data-dir") {
        foundation::UserDefaults::setDataDirectory(args[1]);
    } else if (!args.empty()) {
        std::cerr << usage;
        return args.size() == 1 && (args[0] == "--help" || args[0] == "-h") ? 0 : 2;
    }

    const auto extension = std::make_shared<pellora::IntentHandler>();
    const widget::SelectFamilyMemberIntent intent;
    const auto handler =
        std::dynamic_pointer_cast<widget::SelectFamilyMemberIntentHandling>(extension->handler(intent));
    if (!handler) {
        std::cerr << "Pellora: no handler for SelectFamilyMemberIntent\n";
        return 1;
    }

    handler->provideFamilyMemberOptionsCollection(
        intent,
        [](std::shared_ptr<const widget::SelectFamilyMemberIntentHandling::FamilyMemberCollection> options,
           std::optional<intents::NSError> error) {
            const auto items =
                options ? options->allItems() : std::vector<std::shared_ptr<widget::FamilyMemberIntent>>{};
            std::cout << widget::provideFamilyMemberOptionsCollectionSelector << ' ' << items.size()
                      << " options" << (error ? ", error" : "") << '\n';
            for (const auto& item : items)
                std::cout << "  " << describe(*item) << '\n';
        });
    if (handler->respondsToSelector(widget::defaultFamilyMemberSelector)) {
        const auto member = handler->defaultFamilyMember(intent);
        std::cout << widget::defaultFamilyMemberSelector << ' ' << (member ? describe(*member) : "none")
                  << '\n';
    }
    return 0;
}
