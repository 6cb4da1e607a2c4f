// Reports the peak memory of redrawing one large JPEG (or PNG) for a widget entry.
// usage: widget_downscale_probe [--without-redraw] [--png] [WIDTH HEIGHT]   (default 4032 3024)
//
// Run it under /usr/bin/time -v twice, with and without --without-redraw: the difference of the
// two maximum resident sizes is what the redraw itself needs, making the photo and the program
// excluded. The program also prints its own measure of the same (VmHWM after a reset).

#include "dispatch/Dispatch.h"
#include "uikit/UIScreen.h"
#include "widget/DownscaledImage.h"
#include "widget/testing/TestPhotos.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The process's resident peak so far, in KiB (VmHWM).
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

long currentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Starts a new peak from the current resident size, so making the photo does not count.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

} // namespace

int main(int argc, char** argv) {
    int next = 1;
    bool redraw = true;
    bool png = false;
    for (; next < argc && std::string(argv[next]).rfind("--", 0) == 0; ++next) {
        const std::string option = argv[next];
        if (option == "--without-redraw") {
            redraw = false;
        } else if (option == "--png") {
            png = true;
        } else {
            std::fprintf(stderr, "usage: widget_downscale_probe [--without-redraw] [--png] [WIDTH HEIGHT]\n");
            return 2;
        }
    }
    std::size_t width = 4032, height = 3024;
    if (argc - next == 2) {
        width = std::strtoul(argv[next], nullptr, 10);
        height = std::strtoul(argv[next + 1], nullptr, 10);
    }
    if (width == 0 || height == 0 || (argc - next != 0 && argc - next != 2)) {
        std::fprintf(stderr, "usage: widget_downscale_probe [--without-redraw] [--png] [WIDTH HEIGHT]\n");
        return 2;
    }
    // Warm the queues up so their threads are not counted.
    widget::downscaledImage(std::nullopt, [](auto) {});
    dispatch::drain();

    auto photo = png ? widget::testing::makePng(width, height) : widget::testing::makeJpeg(width, height);
    const double fullDecodeMiB = static_cast<double>(width * height * 4) / (1024.0 * 1024.0);
    const std::size_t photoBytes = photo.size();
    const bool reset = resetPeak();
    const long before = currentKiB();

    std::optional<ui::Image> result;
    if (redraw) {
        widget::downscaledImage(std::move(photo),
                                [&](std::optional<ui::Image> image) { result = std::move(image); });
        dispatch::drain();
    } else {
        photo = {};
    }
    const long peak = peakKiB();

    std::printf("photo: %zux%zu %s, %.1f MiB encoded; a full RGBA decode would be %.1f MiB\n", width, height,
                png ? "PNG" : "JPEG", static_cast<double>(photoBytes) / (1024.0 * 1024.0), fullDecodeMiB);
    if (!redraw) {
        std::printf("entry image: not redrawn\n");
    } else if (result) {
        const auto& image = result->uiImage();
        std::printf("entry image: %gx%g pt at scale %g\n", image.size().width, image.size().height,
                    image.scale());
    } else {
        std::printf("entry image: none\n");
    }
    std::printf("resident before: %.1f MiB, peak during redraw: %.1f MiB, peak above before: %.1f MiB%s\n",
                static_cast<double>(before) / 1024.0, static_cast<double>(peak) / 1024.0,
                static_cast<double>(peak - before) / 1024.0,
                reset ? "" : " (peak not reset: includes making the photo)");
    return result || !redraw ? 0 : 1;
}
