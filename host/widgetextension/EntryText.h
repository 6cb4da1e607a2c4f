#pragma once

#include "widget/Entries.h"

#include <string>

namespace widgetextension {

// One line per entry, the fields in their order, texts quoted and the photo as its size.
std::string entryText(const widget::PulseOxygenEntry& entry);
std::string entryText(const widget::HeartRateEntry& entry);
std::string entryText(const widget::OxygenEntry& entry);

} // namespace widgetextension
