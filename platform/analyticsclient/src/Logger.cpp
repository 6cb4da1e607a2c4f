#include "analyticsclient/Logger.h"

#include <iostream>
#include <mutex>

namespace analyticsclient {

namespace {

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::error:
        return "error";
    case LogLevel::warn:
        return "warn";
    case LogLevel::log:
        return "log";
    case LogLevel::debug:
        return "debug";
    case LogLevel::off:
        break;
    }
    return "off";
}

} // namespace

void Logger::log(LogLevel level, std::string_view message) {
    if (level == LogLevel::off || static_cast<int>(level) > static_cast<int>(logLevel()))
        return;
    write(level, message);
}

void ConsoleLogger::write(LogLevel level, std::string_view message) {
    // One lock for all console loggers keeps lines from different clients whole. Never
    // destroyed: clients that live until exit still log while statics are torn down.
    static auto& mutex = *new std::mutex;
    std::lock_guard lock(mutex);
    std::cerr << "[analytics] " << levelName(level) << ": " << message << '\n';
}

} // namespace analyticsclient
