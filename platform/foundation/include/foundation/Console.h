#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace foundation {

// The platform's console: print() writes one line to standard output. Lines may come from any
// thread; each is written whole. A program or a test can send the lines elsewhere.
void print(const std::string& line);

// A warning: "warning: " and the line, to standard error, or to the sink when one is set (so a
// program's report or a test sees it with the other lines).
void printWarning(const std::string& line);

using ConsoleSink = std::function<void(const std::string& line)>;
// Replaces where lines go; an empty sink restores standard output.
void setConsoleSink(ConsoleSink sink);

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
