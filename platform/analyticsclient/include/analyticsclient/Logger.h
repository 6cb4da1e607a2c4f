#pragma once

#include <atomic>
#include <string_view>

namespace analyticsclient {

// The client's scale: a logger passes on messages up to its level.
enum class LogLevel : int { off = 0, error = 1, warn = 2, log = 3, debug = 4 };

// Where the client's own messages go. The client sets the level from its configuration when
// it is created, so one logger object follows the client it serves.
class Logger {
public:
    explicit Logger(LogLevel level = LogLevel::off)
        : level_(level) {}
    virtual ~Logger() = default;

    LogLevel logLevel() const { return level_.load(); }
    void setLogLevel(LogLevel level) { level_.store(level); }

    void log(LogLevel level, std::string_view message);

protected:
    virtual void write(LogLevel level, std::string_view message) = 0;

private:
    std::atomic<LogLevel> level_;
};

// Writes one line per message to the standard error stream.
class ConsoleLogger final : public Logger {
public:
    using Logger::Logger;

protected:
    void write(LogLevel level, std::string_view message) override;
};

} // namespace analyticsclient
