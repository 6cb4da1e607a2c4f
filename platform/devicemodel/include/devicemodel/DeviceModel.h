#pragma once

#include <string>

namespace devicemodel {

// The running watch's hardware model identifier ("Watch7,1"). Here the program or a test sets
// it; until then it is the empty text, which names no model. Safe on any thread.
std::string hardwareModelIdentifier();
void setHardwareModelIdentifier(std::string identifier);

} // namespace devicemodel
