#pragma once

#include "widget/Entries.h"

#include <string>
#include <utility>
#include <vector>

namespace widgetextension {

// An entry's fields in their order, each as its name and its value as text: texts quoted, dates
// as "YYYY-MM-DDTHH:MM:SSZ" or none, the photo as its size or none.
using EntryFields = std::vector<std::pair<std::string, std::string>>;

EntryFields entryFields(const widget::PulseOxygenEntry& entry);
EntryFields entryFields(const widget::HeartRateEntry& entry);
EntryFields entryFields(const widget::OxygenEntry& entry);

// The fields on one line, as name=value.
std::string entryText(const widget::PulseOxygenEntry& entry);
std::string entryText(const widget::HeartRateEntry& entry);
std::string entryText(const widget::OxygenEntry& entry);

} // namespace widgetextension
