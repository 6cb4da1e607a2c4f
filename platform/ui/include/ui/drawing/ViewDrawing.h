#pragma once

#include "foundation/Date.h"
#include "ui/Environment.h"
#include "ui/View.h"
#include "ui/drawing/Families.h"
#include "ui/drawing/Layout.h"
#include "ui/drawing/Picture.h"
#include "ui/drawing/Resources.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui::drawing {

// The layout tree of a view as the system would draw it in the family and style its environment
// names (a default family when it names none): the view resolved for the environment, each modifier that lays
// out or paints made a node of its own, fonts, colours and line limits passed down to the texts, colours and
// pictures looked up. Dates in the relative style read the time since now.
Element layoutTree(const View& view, const Environment& environment, foundation::Date now);

// The picture of a view in the family and style its environment names; null when it names no
// family.
std::unique_ptr<Canvas> drawView(const View& view, const Environment& environment, const TextEngine& engine,
                                 foundation::Date now);

// The time between two dates as a text in the relative style shows it: the two largest units,
// "2 hr, 5 min", "1 day, 3 hr", "45 sec".
std::string relativeText(foundation::Date date, foundation::Date now);

} // namespace ui::drawing
