#pragma once

#include <string>
#include <vector>

namespace analyticsclient {

// What reached any client of the process, one line per call, for the program that plays the
// platform and for tests: "track awappopened {}" with the properties as JSON, "user id
// user-42". Off until switched on, so that a long-running process keeps nothing. Safe on any
// thread.
void setClientRecording(bool on);
std::vector<std::string> takeClientRecord();

namespace detail {
bool isClientRecording();
void recordClientCall(std::string line);
} // namespace detail

} // namespace analyticsclient
