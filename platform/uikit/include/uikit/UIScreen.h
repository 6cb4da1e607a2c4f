#pragma once

namespace uikit {

// The device screen; only its scale (pixels per point) matters here. The programs that play
// the platform set it; it starts at 3, a current phone's scale.
class UIScreen {
public:
    static UIScreen& main();

    double scale() const;
    void setScale(double scale);
};

} // namespace uikit
