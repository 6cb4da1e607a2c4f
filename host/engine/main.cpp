// Shows the measurement framework at work: feeds a clip through both frame paths and both pulse
// detectors and prints, frame by frame, what a caller would see.
//
//   engine_demo              the built-in synthetic fingertip clip, 72 beats per minute
//   engine_demo CLIP.raw     a raw BGRA clip (the header is described in RawClip.h)

#include "MeasurementRun.h"
#include "RawClip.h"
#include "SyntheticClip.h"

#include <cstdio>
#include <string>

namespace {

constexpr double demoBeatsPerMinute = 72.0;
constexpr std::size_t demoFrames = 20 * 30;

const char* validity(const std::optional<bool>& valid) {
    if (!valid) {
        return "none";
    }
    return *valid ? "yes" : "no";
}

void printPeriod(const char* label, float period) {
    if (period > 0.0f) {
        std::printf("  %s %.3f s %5.1f bpm", label, static_cast<double>(period),
                    engine_demo::beatsPerMinute(period));
    } else {
        std::printf("  %s   --            ", label);
    }
}

void printReading(const engine_demo::Reading& reading) {
    std::printf("frame %5zu  valid hue %-4s red %-4s", reading.frame, validity(reading.hueValid),
                validity(reading.redValid));
    printPeriod("pulse", reading.period);
    printPeriod("recalculated", reading.recalculatedPeriod);
    std::printf("\n");
    std::fflush(stdout); // a line per frame as it happens, even into a pipe
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [CLIP.raw]\n", argv[0]);
        return 2;
    }
    if (argc == 2) {
        std::string error;
        auto clip = engine_demo::RawClip::open(argv[1], error);
        if (!clip) {
            std::fprintf(stderr, "engine_demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("clip %s: %u x %u at %u frames per second\n", argv[1], clip->width(), clip->height(),
                    clip->framesPerSecond());
        engine_demo::MeasurementRun run(clip->framesPerSecond());
        while (auto frame = clip->nextFrame()) {
            printReading(run.addFrame(std::move(frame)));
        }
        if (clip->truncated()) {
            std::fprintf(stderr, "engine_demo: %s: the last frame is cut short and was skipped\n", argv[1]);
        }
        return 0;
    }

    const engine_demo::SyntheticClip clip(demoBeatsPerMinute);
    std::printf("synthetic clip: %zu x %zu at %.0f frames per second, pulse %.0f bpm\n",
                engine_demo::SyntheticClip::width, engine_demo::SyntheticClip::height,
                engine_demo::SyntheticClip::framesPerSecond, clip.beatsPerMinute());
    engine_demo::MeasurementRun run(engine_demo::SyntheticClip::framesPerSecond);
    for (std::size_t k = 0; k < demoFrames; ++k) {
        printReading(run.addFrame(clip.frame(k)));
    }
    return 0;
}
