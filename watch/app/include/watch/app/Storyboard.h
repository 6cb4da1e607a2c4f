#pragma once

namespace watch {

// Registers the watch interface with the platform's storyboard: every screen identifier with
// the screen that it makes, on the process-wide store, and every table row type.
void registerStoryboard();

} // namespace watch
