#pragma once

#include "Stage.h"
#include "StepFields.h"

#include <functional>
#include <string_view>

namespace watchhost {

// What plays a step once all its fields were read without a problem. An empty action means the
// step has nothing to play beyond starting the extension.
using StepAction = std::function<void()>;

// One kind of step a scenario can hold.
struct StepKind {
    std::string_view name;
    // Reads the step's fields; problems go to `fields`, and then the action is never run.
    StepAction (*read)(Fields& fields, Stage& stage);
    // Whether the extension is launched before the step plays, if it is not running yet.
    bool startsExtension;
};

// The kind of step with this name, or nothing.
const StepKind* stepKind(std::string_view name);

} // namespace watchhost
