#pragma once

// The measurement framework: camera frames into a pulse signal, pulse signals into a pulse
// period, questionnaire answers into a blood-oxygen class. Every service is reached through
// PrivateFramework::shared().
//
// Threads: the framework takes no lock and starts no thread. Its services keep state between
// calls and every copy handed out shares it, so a caller keeps each service on one thread at a
// time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#if defined(SARVENTA_PRIVATE_FRAMEWORK_BUILDING)
#define SARVENTA_EXPORT __attribute__((visibility("default")))
#else
#define SARVENTA_EXPORT
#endif

extern "C" {
// 1.0.
SARVENTA_EXPORT extern const double SarventaPrivateFrameworkVersionNumber;
// The zero-terminated "what" string of the build, ending in a line feed.
SARVENTA_EXPORT extern const unsigned char SarventaPrivateFrameworkVersionString[];
}

namespace media {
class SampleBuffer;
}

namespace engine {

class Filter;
class RecalculatedSignalValidator;

// The result of one camera frame. Only ImageProcessingService makes one.
class SARVENTA_EXPORT FrameProcessingResult {
public:
    // Whether the frame carries a usable pulse signal (the rule depends on how it was read).
    bool isValid() const { return isValid_; }
    // The band-passed hue (processFrames) or the unfiltered mean red, 0 to 255
    // (processFramesRecalculated).
    double filteredValue() const { return filteredValue_; }
    // The frame's presentation time stamp in seconds.
    double time() const { return time_; }

private:
    friend class ImageProcessingService;
    FrameProcessingResult(bool isValid, double filteredValue, double time)
        : isValid_(isValid)
        , filteredValue_(filteredValue)
        , time_(time) {}

    bool isValid_;
    double filteredValue_;
    double time_;
};

// The ten questions of the breathing questionnaire; the raw value is the position.
enum class OxygenTestQuestion : std::int64_t {
    shortnessOfBreath = 0,
    frequencyOfBreath = 1,
    checkBreath = 2,
    rapidHeartbeat = 3,
    checkHeartbeat = 4,
    irregularHeartbeat = 5,
    drowsiness = 6,
    smoke = 7,
    smokeMoreThan15Years = 8,
    cyanosis = 9,
};

// The question at a raw value, or nothing outside 0 to 9.
SARVENTA_EXPORT std::optional<OxygenTestQuestion> oxygenTestQuestion(std::int64_t rawValue);

inline std::int64_t rawValue(OxygenTestQuestion question) {
    return static_cast<std::int64_t>(question);
}

// One answered question. A positive and a negative answer to one question are different
// elements of a set.
class SARVENTA_EXPORT OxygenTestQuestionResult {
public:
    OxygenTestQuestionResult(OxygenTestQuestion question, bool isAnswerPositive)
        : question_(question)
        , isAnswerPositive_(isAnswerPositive) {}

    OxygenTestQuestion question() const { return question_; }
    bool isAnswerPositive() const { return isAnswerPositive_; }

    friend bool operator==(const OxygenTestQuestionResult&, const OxygenTestQuestionResult&) = default;

private:
    OxygenTestQuestion question_;
    bool isAnswerPositive_;
};

} // namespace engine

template <> struct std::hash<engine::OxygenTestQuestionResult> {
    std::size_t operator()(const engine::OxygenTestQuestionResult& result) const noexcept {
        // The question, then the answer.
        std::size_t seed = std::hash<std::int64_t>{}(engine::rawValue(result.question()));
        seed ^=
            std::hash<bool>{}(result.isAnswerPositive()) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

namespace engine {

using OxygenTestAnswers = std::unordered_set<OxygenTestQuestionResult>;

// The questionnaire's verdict on the blood-oxygen level.
enum class OxygenTestResult {
    normal,
    slightlyLow,
    extremelyLow,
};

class SARVENTA_EXPORT ImageProcessingServiceProtocol {
public:
    virtual ~ImageProcessingServiceProtocol();
    // The frame's band-passed hue; nothing when the frame cannot be read.
    virtual std::optional<FrameProcessingResult> processFrames(const media::SampleBuffer& with) = 0;
    // The frame's mean red, unfiltered; nothing when the frame cannot be read.
    virtual std::optional<FrameProcessingResult>
    processFramesRecalculated(const media::SampleBuffer& with) = 0;
    // Clears what both frame operations carry from frame to frame.
    virtual void resetFilter() = 0;
};

class SARVENTA_EXPORT OxygenSaturationServiceProtocol {
public:
    virtual ~OxygenSaturationServiceProtocol();
    virtual OxygenTestResult calculateUserOxygenSaturation(std::int64_t breathPerMinute,
                                                           std::int64_t heartRate,
                                                           const OxygenTestAnswers& surveyResult) const = 0;
};

class SARVENTA_EXPORT PulseDetectorProtocol {
public:
    virtual ~PulseDetectorProtocol();
    // atTime is in seconds on the host media clock, the clock of the frames' time stamps.
    virtual void addNewValue(double newVal, double atTime) = 0;
    // The mean pulse period in seconds over the last 10 seconds, or -1 with too few periods.
    virtual float getAverage() = 0;
    virtual void reset() = 0;
};

class SARVENTA_EXPORT PulseDetectorRecalculatedProtocol {
public:
    virtual ~PulseDetectorRecalculatedProtocol();
    // Only differences between the times given matter; they are kept in single precision.
    virtual void analyzeHeartRatesValue(double newVal, double atTime) = 0;
    // The median beat interval in seconds, or -1 when none is known.
    virtual float getAveragePulseInterval() = 0;
    virtual void reset() = 0;
};

// Turns camera frames into frame results. Copies share the filter and validator state.
class SARVENTA_EXPORT ImageProcessingService final : public ImageProcessingServiceProtocol {
public:
    ImageProcessingService(const ImageProcessingService&) = default;
    ImageProcessingService& operator=(const ImageProcessingService&) = default;
    ~ImageProcessingService() override;

    std::optional<FrameProcessingResult> processFrames(const media::SampleBuffer& with) override;
    std::optional<FrameProcessingResult> processFramesRecalculated(const media::SampleBuffer& with) override;
    void resetFilter() override;

private:
    friend class PrivateFramework;
    friend struct ServiceFactory;
    ImageProcessingService(std::shared_ptr<Filter> hueFilter,
                           std::shared_ptr<RecalculatedSignalValidator> recalculatedSignalValidator);

    std::shared_ptr<Filter> hueFilter_;
    std::shared_ptr<RecalculatedSignalValidator> recalculatedSignalValidator_;
};

// Scores the questionnaire; keeps nothing between calls.
class SARVENTA_EXPORT OxygenSaturationService final : public OxygenSaturationServiceProtocol {
public:
    OxygenSaturationService(const OxygenSaturationService&) = default;
    OxygenSaturationService& operator=(const OxygenSaturationService&) = default;
    ~OxygenSaturationService() override;

    OxygenTestResult calculateUserOxygenSaturation(std::int64_t breathPerMinute, std::int64_t heartRate,
                                                   const OxygenTestAnswers& surveyResult) const override;

private:
    friend class PrivateFramework;
    friend struct ServiceFactory;
    OxygenSaturationService() = default;
};

// The framework's one entry point: builds every service once and hands out copies that share
// their state, and carries the analytics keys of the build.
class SARVENTA_EXPORT PrivateFramework {
public:
    // Created on first use, once even when threads race for it; never released.
    static PrivateFramework& shared();

    PrivateFramework(const PrivateFramework&) = delete;
    PrivateFramework& operator=(const PrivateFramework&) = delete;

    // A copy of the service; it shares its filter and validator with every other copy.
    std::shared_ptr<ImageProcessingServiceProtocol> imageProcessingService() const;
    std::shared_ptr<OxygenSaturationServiceProtocol> oxygenSaturationService() const;
    // The one detector of the process.
    std::shared_ptr<PulseDetectorProtocol> pulseDetector() const;
    std::shared_ptr<PulseDetectorRecalculatedProtocol> pulseDetectorRecalculated() const;

    // The product-analytics API keys the framework was built with.
    std::string amplitudeDevKey() const;
    std::string amplitudeProdKey() const;

private:
    PrivateFramework();
    ~PrivateFramework();

    ImageProcessingService imageProcessingService_;
    OxygenSaturationService oxygenSaturationService_;
    std::shared_ptr<PulseDetectorProtocol> pulseDetector_;
    std::shared_ptr<PulseDetectorRecalculatedProtocol> pulseDetectorRecalculated_;
};

} // namespace engine
