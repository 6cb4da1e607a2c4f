#pragma once

#include <cstddef>

namespace watch {

// The three root pages, manual entry then the two history pages, side by side, the given page
// in front. Main thread.
void showRootPages(std::size_t pageIndex);

} // namespace watch
