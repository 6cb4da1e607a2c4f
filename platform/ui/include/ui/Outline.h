#pragma once

#include "ui/Environment.h"
#include "ui/View.h"

#include <string>

namespace ui {

// The view as an indented outline, one node per line, two blanks per level:
//
//     ZStack
//       If(true)
//         Color("Background")
//       VStack(spacing: 8)
//         Image("appIcon")
//           .resizable
//           .frame(width: 84, height: 84)
//         Text("Sarventa app")
//           .font(system 18 medium)
//
// A node's line gives its kind and attributes; the lines under it that begin with "." are its
// modifiers in the order applied (an image's, shape's or text's own calls first), then come its
// children. Attributes always appear in the same order, numbers in their shortest form, the
// framework's defaults are left out, and nothing depends on the run. Custom views are built for
// the environment and shown by name above their body. Every line ends with a newline.
std::string outline(const View& view, const Environment& environment = {});

} // namespace ui
