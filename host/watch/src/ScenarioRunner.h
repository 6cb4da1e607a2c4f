#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace watchhost {

// Plays the watch platform around the extension: starts it, feeds it one scenario step at a
// time, drains the queues after each and prints what happened. One runner per process: the
// extension's services are process-wide.
class ScenarioRunner {
public:
    explicit ScenarioRunner(std::ostream& out);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Applies step number `number` (from 1). On a malformed step nothing of it is applied and
    // the result is a message naming the step and the field.
    std::optional<std::string> apply(const nlohmann::json& step, std::size_t number);

    // Prints the stored lists and settings as they are at the end.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The built-in scenario that a bare run plays.
const char* defaultScenario();

} // namespace watchhost
