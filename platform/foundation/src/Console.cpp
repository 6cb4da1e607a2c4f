/*
 * Sends console lines either to a replaceable sink or to the standard streams, with every path
 * under one process-wide lock. print hands each line to the sink when one is set, else writes it
 * to stdout with a newline. printWarning prefixes "warning: " and uses the sink only while
 * warnings are set to toSink, otherwise stderr. ScopedConsoleCapture installs a collecting sink
 * for its lifetime and clears the sink when destroyed.
 */
#include "foundation/Console.h"

#include <cstdio>
#include <mutex>

namespace foundation {

namespace {

std::mutex& consoleMutex() {
    static std::mutex mutex;
    return mutex;
}

ConsoleSink& currentSink() {
    static ConsoleSink sink;
    return sink;
}

ConsoleWarnings& currentWarnings() {
    static ConsoleWarnings warnings = ConsoleWarnings::toSink;
    return warnings;
}

} // namespace

void print(const std::string& line) {
    std::lock_guard lock(consoleMutex());
    // A sink that tests false, such as the one cleared with {}, falls through to stdout.
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printWarning(const std::string& line) {
    const std::string text = "warning: " + line;
    std::lock_guard lock(consoleMutex());
    if (auto& sink = currentSink(); sink && currentWarnings() == ConsoleWarnings::toSink) {
        sink(text);
        return;
    }
    // Flushing stdout first keeps earlier printed lines ahead of the warning when both streams
    // reach the same terminal.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void setConsoleSink(ConsoleSink sink, ConsoleWarnings warnings) {
    std::lock_guard lock(consoleMutex());
    currentSink() = std::move(sink);
    currentWarnings() = warnings;
}

// The sink runs under the console lock, so the lines need no lock of their own while being
// added; reading them takes the same lock.
struct ScopedConsoleCapture::State {
    std::vector<std::string> lines;
};

ScopedConsoleCapture::ScopedConsoleCapture()
    : state_(std::make_shared<State>()) {
    // The lambda holds its own shared_ptr, so the collected lines stay alive as long as the sink
    // does.
    setConsoleSink([state = state_](const std::string& line) { state->lines.push_back(line); });
}

ScopedConsoleCapture::~ScopedConsoleCapture() {
    // This leaves no sink at all, whatever sink was installed before the capture began.
    setConsoleSink({});
}

std::vector<std::string> ScopedConsoleCapture::lines() const {
    std::lock_guard lock(consoleMutex());
    return state_->lines;
}

} // namespace foundation
