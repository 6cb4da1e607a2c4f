// Plays the phone platform for the intents extension: makes its principal class, asks it for
// the handler of the widgets' configuration intent and prints the member options and the
// default choice, as the widget configuration would show them.

#include "cli/CommandLine.h"
#include "cli/DataDirectory.h"
#include "foundation/Escaping.h"
#include "foundation/UserDefaults.h"
#include "pellora/IntentHandler.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr cli::Program program{
    "Pellora", "usage: Pellora [--data-dir DIR]\n"
               "  prints the family members offered for the widget configuration and the\n"
               "  default one; --data-dir DIR: where the app-group suite lives (default: the\n"
               "  data directory)\n"};

// The identifier is optional: shown escaped when present, otherwise as "(no identifier)"; the
// display string follows, quoted.
std::string describe(const widget::FamilyMemberIntent& member) {
    const auto identifier = member.identifier();
    return (identifier ? foundation::escapedText(*identifier) : "(no identifier)") + " " +
           foundation::quotedText(member.displayString());
}

int listMembers() {
    const auto extension = std::make_shared<pellora::IntentHandler>();
    const widget::SelectFamilyMemberIntent intent;
    // Asks the extension for the intent's handler and keeps it only if it has the family-member
    // handling type; anything else ends with status 1 and a message.
    const auto handler =
        std::dynamic_pointer_cast<widget::SelectFamilyMemberIntentHandling>(extension->handler(intent));
    if (!handler)
        return program.fail("no handler for SelectFamilyMemberIntent", 1);

    handler->provideFamilyMemberOptionsCollection(
        intent,
        [](std::shared_ptr<const widget::SelectFamilyMemberIntentHandling::FamilyMemberCollection> options,
           std::optional<intents::NSError> error) {
            // A null collection counts as zero options, so the count line is still printed.
            const auto items =
                options ? options->allItems() : std::vector<std::shared_ptr<widget::FamilyMemberIntent>>{};
            // Prints the count, marks a reported error and then lists each member.
            std::cout << widget::provideFamilyMemberOptionsCollectionSelector << ' ' << items.size()
                      << " options" << (error ? ", error" : "") << '\n';
            for (const auto& item : items)
                std::cout << "  " << describe(*item) << '\n';
        });
    // The default member is optional in the handling type, so it is asked for only when the
    // handler answers to that selector; a null member prints "none".
    if (handler->respondsToSelector(widget::defaultFamilyMemberSelector)) {
        const auto member = handler->defaultFamilyMember(intent);
        std::cout << widget::defaultFamilyMemberSelector << ' ' << (member ? describe(*member) : "none")
                  << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return program.run([&] {
        constexpr cli::Option options[] = {{"--data-dir", true, false}};
        const auto parsed = program.arguments(argc, argv, options);
        if (const auto* status = std::get_if<int>(&parsed))
            return *status;
        const auto& arguments = std::get<cli::Arguments>(parsed);
        // The program takes no operands; the first one is named in the usage error.
        if (!arguments.operands.empty())
            return program.usageError("unexpected argument " +
                                      foundation::quotedText(arguments.operands.front()));
        // Set before the check and the listing, so both use the chosen directory.
        if (const auto directory = arguments.value("--data-dir"))
            foundation::UserDefaults::setDataDirectory(*directory);
        // Showing no members would hide that the members cannot be read at all.
        if (const auto problem = cli::dataDirectoryProblem(foundation::UserDefaults::dataDirectory()))
            return program.fail(*problem, 1);
        // Exits 1 when there is no suitable handler, 0 once the members are printed.
        return listMembers();
    });
}
