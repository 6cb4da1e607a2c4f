#pragma once

// What the analytics harnesses share: a client configured as the watch program's, with its
// storage in a folder of the harness and its own messages formatted but dropped.
#include "analyticsclient/Client.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace analyticsfuzz {

class QuietLogger final : public analyticsclient::Logger {
protected:
    void write(analyticsclient::LogLevel, std::string_view) override {}
};

// No timer: an upload happens only when the harness asks for it, within the input.
inline analyticsclient::Configuration configuration(const std::filesystem::path& folder) {
    analyticsclient::Configuration configuration;
    configuration.apiKey = "fuzz-api-key";
    configuration.flushIntervalMillis = 0;
    configuration.logLevel = analyticsclient::LogLevel::debug;
    configuration.loggerProvider = std::make_shared<QuietLogger>();
    configuration.storageDirectory = folder;
    return configuration;
}

} // namespace analyticsfuzz
