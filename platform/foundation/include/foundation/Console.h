#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace foundation {

// The platform's console: print() writes one line to standard output. Lines may come from any
// thread; each is written whole. A program or a test can send the lines elsewhere.
void print(const std::string& line);

// A warning: "warning: " and the line, to standard error, or to a sink set to take warnings
// too (so a test sees it with the other lines).
void printWarning(const std::string& line);

using ConsoleSink = std::function<void(const std::string& line)>;
// Whether a sink takes the warnings as well, or leaves them on standard error, where a
// program's user looks for them.
enum class ConsoleWarnings { toSink, toStandardError };
// Replaces where lines go; an empty sink restores standard output.
void setConsoleSink(ConsoleSink sink, ConsoleWarnings warnings = ConsoleWarnings::toSink);

// Collects the lines printed during a scope, then restores standard output.
class ScopedConsoleCapture {
public:
    ScopedConsoleCapture();
    ~ScopedConsoleCapture();
    ScopedConsoleCapture(const ScopedConsoleCapture&) = delete;
    ScopedConsoleCapture& operator=(const ScopedConsoleCapture&) = delete;

    std::vector<std::string> lines() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace foundation
