// The watch extension's entry: plays the watch platform, which owns the main run loop, starts
// the extension and feeds it the events of a scenario.
#include "ScenarioRunner.h"

#include "dispatch/Dispatch.h"
#include "foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* bundleIdentifier = "com.kavelin.watchapp.watchkitextension";
constexpr int scenarioFailed = 2;

constexpr const char* usage =
    "usage: KavelinWatchApp_Extension [--data-dir DIR] [--fresh] [SCENARIO.json]\n"
    "\n"
    "Starts the watch extension and plays SCENARIO.json (the built-in scenario when none is\n"
    "given), printing what happens after each step.\n"
    "\n"
    "  --data-dir DIR  keep the watch's user defaults in DIR (default: $KAVELIN_DATA_DIR,\n"
    "                  else $XDG_DATA_HOME/kavelin, else ~/.local/share/kavelin)\n"
    "  --fresh         start from an empty store: forget what earlier runs stored\n";

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> dataDirectory;
    std::optional<std::string> scenarioPath;
    bool fresh = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return 0;
        }
        if (argument == "--fresh") {
            fresh = true;
        } else if (argument == "--data-dir" && i + 1 < argc) {
            dataDirectory = argv[++i];
        } else if (argument.rfind("--data-dir=", 0) == 0) {
            dataDirectory = argument.substr(std::string("--data-dir=").size());
        } else if (!argument.starts_with("-") && !scenarioPath) {
            scenarioPath = argument;
        } else {
            std::cerr << "KavelinWatchApp_Extension: unexpected argument \"" << argument << "\"\n\n" << usage;
            return scenarioFailed;
        }
    }
    if (dataDirectory && dataDirectory->empty()) {
        std::cerr << "KavelinWatchApp_Extension: --data-dir needs a folder\n";
        return scenarioFailed;
    }

    std::string text;
    std::string source = "the built-in scenario";
    if (scenarioPath) {
        std::ifstream in(*scenarioPath, std::ios::binary);
        std::ostringstream contents;
        if (!in || !(contents << in.rdbuf())) {
            std::cerr << *scenarioPath << ": cannot read the scenario file\n";
            return scenarioFailed;
        }
        text = contents.str();
        source = *scenarioPath;
    } else {
        text = watchhost::defaultScenario();
    }

    nlohmann::json scenario;
    try {
        scenario = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        std::cerr << source << ": not valid JSON: " << error.what() << "\n";
        return scenarioFailed;
    }
    if (!scenario.is_array()) {
        std::cerr << source << ": expected a list of steps\n";
        return scenarioFailed;
    }

    if (dataDirectory)
        foundation::UserDefaults::setDataDirectory(*dataDirectory);
    foundation::UserDefaults::setStandardDomainName(bundleIdentifier);
    auto& defaults = foundation::UserDefaults::standard();
    if (fresh)
        for (const auto& [key, value] : defaults.dictionaryRepresentation())
            defaults.removeObject(key);

    int status = 0;
    {
        watchhost::ScenarioRunner runner(std::cout);
        for (std::size_t i = 0; i < scenario.size(); ++i) {
            if (auto error = runner.apply(scenario[i], i + 1)) {
                std::cout.flush();
                std::cerr << source << ": " << *error << "\n";
                status = scenarioFailed;
                break;
            }
        }
        if (status == 0)
            runner.finish();
    }
    dispatch::drain();
    return status;
}
