#pragma once

#include <optional>

namespace media {

// The host's media clock in seconds: monotonic, the clock that camera time stamps are taken on.
double hostTime();

// Pins hostTime() to a value (or releases it with nullopt), so that time-dependent code can be
// tested at any instant. Safe to call from any thread.
void setHostTimeOverride(std::optional<double> seconds);

} // namespace media
