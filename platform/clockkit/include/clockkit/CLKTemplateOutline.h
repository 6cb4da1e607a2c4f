#pragma once

#include "clockkit/CLKComplicationTemplate.h"

#include <string>

namespace clockkit {

// A template as indented text, one part a line in its class's order, for people and tests:
//
//   CLKComplicationTemplateModularSmallRingText
//     textProvider: "97" tint white #FFFFFF
//     fillFraction: 0.8125
//     ringStyle: closed
//
// A view part shows the view's outline below it, its body built for a watch face. Every line
// starts with `indent` spaces and ends with a newline.
std::string outline(const CLKComplicationTemplate& complicationTemplate, int indent = 0);

// One provider on one line: its text in quotes, then its tint; a format provider adds its
// format and the providers it was made from.
std::string description(const CLKTextProvider& provider);
std::string description(const CLKGaugeProvider& provider);

} // namespace clockkit
