#pragma once

#include "widgetkit/WidgetBundle.h"
#include "widgetkit/WidgetConfiguration.h"
#include "widgetkit/WidgetFamily.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace widgetextension {

// An entry a widget shows, and the name of its state ("placeholder", "empty", "normal").
struct StateEntry {
    std::string state;
    widgetkit::AnyEntry entry;
};

// The entries to draw a widget with in a family.
using EntriesOf = std::function<std::vector<StateEntry>(const widgetkit::WidgetConfiguration& widget,
                                                        widgetkit::WidgetFamily)>;

// The system versions the pictures are drawn for: the views change at each of them.
inline constexpr int drawnIOSVersions[] = {16, 17, 18};

// The entries, each normal one followed by a copy of it with a stand-in member photo, state
// "photo", so that the pictures show the photo's circle too.
std::vector<StateEntry> withStandInPhotos(std::vector<StateEntry> entries);

// Draws every widget of the bundle in each family it offers on each drawn system version, in
// each of its entries' states and each rendering mode: one PNG each in folder, named
// KIND-FAMILY-STATE-iOSVERSION-MODE.png, and a contact sheet of them all, widgets.png. The
// reason when a picture could not be written.
std::optional<std::string> drawWidgets(const widgetkit::WidgetBundle& bundle, const EntriesOf& entries,
                                       const std::filesystem::path& folder);

} // namespace widgetextension
