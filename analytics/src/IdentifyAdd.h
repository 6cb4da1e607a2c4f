#pragma once

#include "analyticsclient/Identify.h"

#include <string>

namespace analytics {

// Adds an add operation read from a text: a decimal integer within 64 bits gives an integer
// addition, any other text that is wholly a float in the neutral locale gives a float
// addition, and anything else adds nothing.
void add(analyticsclient::Identify& identify, const std::string& property, const std::string& value);

} // namespace analytics
