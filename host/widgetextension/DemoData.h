#pragma once

#include "foundation/UserDefaults.h"
#include "foundation/Value.h"
#include "widget/PulseOxygenWidgetModel.h"
#include "widget/common/FamilyMemberIntentModel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace widgetextension {

// The app-group data that the phone app would leave, read from a JSON demo file (the format is
// in the README). Playing the phone app is how a person tries the widgets here.
// A list or text the demo leaves out is nothing, and writing the demo removes its key.
struct DemoData {
    std::optional<std::vector<widget::FamilyMemberIntentModel>> familyMembers;
    std::optional<widget::WidgetModels> widgetModels;
    bool isOnboardingPresented = false;
    std::optional<std::string> idSelectedFamilyMember;
};

struct DemoDataError {
    std::string message;
};

using DemoDataResult = std::variant<DemoData, DemoDataError>;

// Parses demo JSON. Photo files are read relative to baseDirectory and must stay inside it.
// JSON that is not valid is refused naming source.
DemoDataResult parseDemoData(std::string_view json, const std::filesystem::path& baseDirectory,
                             std::string_view source = "the demo file");
DemoDataResult readDemoData(const std::filesystem::path& file);

// The demo shown when no file is given: two members, one with both values and one with a
// blood-oxygen value only, and onboarding presented.
DemoData builtInDemoData();

// The moment pictures of the built-in demo are drawn at, half an hour after Anna's readings, so
// that the ages they show are the same on every run.
inline constexpr std::string_view builtInDemoDrawnAt = "2026-12-16T09:00:00Z";

// Replaces the four app-group keys with the demo in one locked write: the two record lists coded
// as the phone app codes them, the onboarding flag, and the selected member; a list or the
// selected member that the demo leaves out is removed. Another process sees the whole demo or
// none of it. Posts "shortcutsChanged" on the main queue, as writing the onboarding flag does.
foundation::WriteResult writeDemoData(const DemoData& demo);

} // namespace widgetextension
