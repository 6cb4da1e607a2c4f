// Shows the measurement framework at work: feeds a clip through both frame paths and both pulse
// detectors and prints, frame by frame, what a caller would see.
//
//   engine_demo              the built-in synthetic fingertip clip, 72 beats per minute
//   engine_demo CLIP.raw     a raw BGRA clip (the header is described in RawClip.h)

#include "MeasurementRun.h"
#include "RawClip.h"
#include "SyntheticClip.h"
#include "foundation/Escaping.h"

#include "cli/CommandLine.h"

#include <cstdio>
#include <string>

namespace {

constexpr cli::Program program{
    "engine_demo", "usage: engine_demo [CLIP.raw]\n"
                   "  feeds a clip through both frame paths and both pulse detectors and prints\n"
                   "  one line per frame; without CLIP.raw, a built-in synthetic clip (20 s, 640 x 480,\n"
                   "  30 fps, 72 bpm)\n"};

constexpr double demoBeatsPerMinute = 72.0;
// 20 seconds at 30 frames per second gives 600 frames, matching the usage text.
constexpr std::size_t demoFrames = 20 * 30;

// Maps a path's optional result to "none" when the frame gave nothing, else to "yes" or "no".
const char* validity(const std::optional<bool>& valid) {
    if (!valid) {
        return "none";
    }
    return *valid ? "yes" : "no";
}

// Prints a period and its rate, e.g. 0.8 s as 75.0 bpm. Any period not above zero, such as
// Reading's -1, prints dashes padded so the columns stay aligned.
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

// A refused clip exits with the bad-input status and open's reason. Otherwise frames play until
// nextFrame gives nothing, at the end or at a cut-short frame.
int playClip(const std::string& path) {
    std::string error;
    auto clip = engine_demo::RawClip::open(path, error);
    if (!clip)
        return program.fail(error, cli::badInputStatus);
    std::printf("clip %s: %u x %u at %u frames per second\n", foundation::escapedText(path).c_str(),
                clip->width(), clip->height(), clip->framesPerSecond());
    // The run is told the clip's own rate from its header.
    engine_demo::MeasurementRun run(clip->framesPerSecond());
    while (auto frame = clip->nextFrame()) {
        printReading(run.addFrame(std::move(frame)));
    }
    // stdout is flushed first, so the warning comes after the last frame line when both streams
    // share one output.
    if (clip->truncated()) {
        std::fflush(stdout);
        std::fprintf(stderr, "engine_demo: %s: the last frame is cut short and was skipped\n", path.c_str());
    }
    return 0;
}

int playSyntheticClip() {
    const engine_demo::SyntheticClip clip(demoBeatsPerMinute);
    std::printf("synthetic clip: %zu x %zu at %.0f frames per second, pulse %.0f bpm\n",
                engine_demo::SyntheticClip::width, engine_demo::SyntheticClip::height,
                engine_demo::SyntheticClip::framesPerSecond, clip.beatsPerMinute());
    engine_demo::MeasurementRun run(engine_demo::SyntheticClip::framesPerSecond);
    // Frames are made on demand by index; the clip keeps no frames between calls.
    for (std::size_t k = 0; k < demoFrames; ++k) {
        printReading(run.addFrame(clip.frame(k)));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return program.run([&] {
        // No options are accepted; an int result is an exit status that ends the program at once.
        const auto parsed = program.arguments(argc, argv, {});
        if (const auto* status = std::get_if<int>(&parsed))
            return *status;
        const auto& operands = std::get<cli::Arguments>(parsed).operands;
        // Only one clip is played; the second operand is named in the usage error.
        if (operands.size() > 1)
            return program.usageError("one clip at most, not " + foundation::quotedText(operands[1]) +
                                      " as well");
        // With no operand the built-in synthetic clip plays, otherwise the named file.
        return operands.empty() ? playSyntheticClip() : playClip(operands.front());
    });
}
