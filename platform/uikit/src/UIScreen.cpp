/*
 * Holds one process-wide screen scale, 3 until set, read and stored atomically; setScale ignores
 * values that are not positive.
 */
#include "uikit/UIScreen.h"

#include <atomic>

namespace uikit {

namespace {
std::atomic<double> screenScale{3.0};
}

UIScreen& UIScreen::main() {
    static UIScreen screen;
    return screen;
}

double UIScreen::scale() const {
    return screenScale.load();
}

void UIScreen::setScale(double scale) {
    if (scale > 0)
        screenScale.store(scale);
}

} // namespace uikit
