// The watch extension's entry: plays the watch platform, which owns the main run loop, starts
// the extension and feeds it the events of a scenario.
#include "ComplicationPictures.h"
#include "ScenarioRunner.h"
#include "ScenarioValue.h"

#include "cli/CommandLine.h"
#include "cli/InputFile.h"
#include "cli/JsonInput.h"
#include "dispatch/Dispatch.h"
#include "foundation/Escaping.h"
#include "foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* bundleIdentifier = "com.kavelin.watchapp.watchkitextension";
constexpr int scenarioFailed = cli::badInputStatus;
// A scenario is steps written by hand; anything near this is not one.
constexpr std::uintmax_t maximumScenarioBytes = 64 * 1024 * 1024;

constexpr cli::Program program{
    "KavelinWatchApp_Extension",
    "usage: KavelinWatchApp_Extension [--data-dir DIR] [--fresh] [--draw DIR] [SCENARIO.json]\n"
    "\n"
    "Starts the watch extension and plays SCENARIO.json (the built-in scenario when none is\n"
    "given), printing what happens after each step.\n"
    "\n"
    "  --data-dir DIR  keep the watch's user defaults in DIR (default: $KAVELIN_DATA_DIR,\n"
    "                  else $XDG_DATA_HOME/kavelin, else ~/.local/share/kavelin)\n"
    "  --fresh         start from an empty store: forget what earlier runs stored\n"
    "  --draw DIR      after the scenario, draw the rectangular complications as PNG pictures\n"
    "                  into DIR, with a contact sheet of them all\n"};

} // namespace

int main(int argc, char** argv) {
    return program.run([&] {
        constexpr cli::Option options[] = {
            {"--data-dir", true, false}, {"--fresh", false}, {"--draw", true, false}};
        const auto parsed = program.arguments(argc, argv, options);
        if (const auto* status = std::get_if<int>(&parsed))
            return *status;
        const auto& arguments = std::get<cli::Arguments>(parsed);
        if (arguments.operands.size() > 1)
            return program.usageError("one scenario at most, not " +
                                      foundation::quotedText(arguments.operands[1]) + " as well");
        const auto dataDirectory = arguments.value("--data-dir");
        const bool fresh = arguments.has("--fresh");

        std::string text;
        std::string source = "the built-in scenario";
        if (!arguments.operands.empty()) {
            auto read = cli::readInputFile(arguments.operands.front(), maximumScenarioBytes);
            source = foundation::escapedText(arguments.operands.front());
            if (const auto* error = std::get_if<cli::InputFileError>(&read))
                return program.fail(error->message, scenarioFailed);
            text = std::move(std::get<std::string>(read));
        } else {
            text = watchhost::defaultScenario();
        }

        // Also a number beyond the range of a double either way, refused as out of range.
        auto document = cli::parseJsonInput(text, watchhost::parseScenario);
        if (const auto* reason = std::get_if<std::string>(&document))
            return program.fail(source + ": not valid JSON: " + *reason, scenarioFailed);
        const auto& scenario = std::get<nlohmann::json>(document);
        if (!scenario.is_array()) {
            return program.fail(source + ": expected a list of steps", scenarioFailed);
        }

        if (dataDirectory)
            foundation::UserDefaults::setDataDirectory(*dataDirectory);
        foundation::UserDefaults::setStandardDomainName(bundleIdentifier);
        // One write empties the store; a store that cannot be emptied is not played on as if it
        // were, since its readings would still be there.
        if (fresh) {
            const auto emptied =
                foundation::UserDefaults::standard().update([](foundation::Dictionary& contents) {
                    const bool had = !contents.empty();
                    contents.clear();
                    return had;
                });
            if (!emptied)
                return program.fail("--fresh: could not empty the store: " + emptied.error->description(), 1);
        }

        int status = 0;
        {
            watchhost::ScenarioRunner runner(std::cout);
            for (std::size_t i = 0; i < scenario.size(); ++i) {
                if (auto error = runner.apply(scenario[i], i + 1)) {
                    std::cout.flush();
                    program.fail(source + ": " + *error, scenarioFailed);
                    status = scenarioFailed;
                    break;
                }
            }
            if (status == 0)
                runner.finish();
        }
        dispatch::drain();
        // The store went on in memory; each file that could not be written is one line, and
        // the run fails.
        for (const auto& failure : foundation::UserDefaults::writeFailures())
            status = program.fail("could not write " + failure.description(), status == 0 ? 1 : status);
        if (const auto folder = arguments.value("--draw"); folder && status == 0)
            if (auto error = watchhost::drawRectangularComplications(*folder))
                return program.fail(*error, 1);
        return status;
    });
}
