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
// The heart-rate and blood-oxygen widgets' entries.
EntryFields entryFields(const widget::MemberEntry& entry);

// The fields on one line, as name=value.
std::string entryText(const widget::PulseOxygenEntry& entry);
std::string entryText(const widget::MemberEntry& entry);

} // namespace widgetextension
