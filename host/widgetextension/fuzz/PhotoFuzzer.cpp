// libFuzzer entry: any bytes as a member's photo, redrawn the way the widgets redraw it.
#include <widget/DownscaledImage.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)widget::redrawnPhoto(foundation::Data(data, data + size));
    return 0;
}
