// A second process for the analytics-client tests: starts a client in a storage directory, as
// each program start does, and prints the device id it uses.
//
//   analytics_client_starter DIR
#include "analyticsclient/Client.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    analyticsclient::Configuration configuration;
    configuration.apiKey = "test-key";
    configuration.flushIntervalMillis = 0;
    configuration.flushEventsOnClose = false;
    configuration.storageDirectory = argv[1];
    analyticsclient::Client client(std::move(configuration));
    std::printf("%s\n", client.deviceId().value_or("").c_str());
    return 0;
}
