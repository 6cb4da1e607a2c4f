#pragma once

#include <filesystem>

namespace foundation {

// What a program does when it is asked to stop (SIGTERM) or interrupted (SIGINT): the temporary
// folders it holds at that moment are removed with everything in them, then the program ends
// by that signal, as it would have without a handler, so its status still says what ended it.
// Called once, early in main; a signal the program was started ignoring stays ignored.
void removeTemporaryFoldersOnTermination();

// The folders removed on such a signal. A program holds a few temporary folders at most: past
// that number a folder is not removed by the handler (it still is when its owner lets it go).
// Safe to call from any thread.
void removeOnTermination(const std::filesystem::path& folder);
void keepOnTermination(const std::filesystem::path& folder);

} // namespace foundation
