#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include <array>

namespace engine {

namespace {

// Points of a positive answer, by raw value of the question.
constexpr std::array<int, 10> questionScores = {2, 1, 0, 1, 0, 1, 1, 0, 1, 3};

// Points of a positive answer. The enumeration's type admits any 64-bit value, so a value that
// names none of the ten questions scores nothing instead of indexing past the table.
int questionPoints(OxygenTestQuestion question) {
    const std::int64_t raw = rawValue(question);
    if (raw < 0 || raw >= static_cast<std::int64_t>(questionScores.size())) {
        return 0;
    }
    return questionScores[static_cast<std::size_t>(raw)];
}

int heartRatePoints(std::int64_t heartRate) {
    return heartRate <= 50 || heartRate >= 100 ? 1 : 0;
}

int breathingRatePoints(std::int64_t breathPerMinute) {
    if (breathPerMinute < 12) {
        return 2;
    }
    if (breathPerMinute <= 24) {
        return 0;
    }
    if (breathPerMinute <= 30) {
        return 3;
    }
    return 4;
}

OxygenTestResult classify(int total) {
    if (total <= 7) {
        return OxygenTestResult::normal;
    }
    if (total <= 12) {
        return OxygenTestResult::slightlyLow;
    }
    return OxygenTestResult::extremelyLow;
}

} // namespace

OxygenSaturationServiceProtocol::~OxygenSaturationServiceProtocol() = default;

OxygenSaturationService::~OxygenSaturationService() = default;

OxygenTestResult
OxygenSaturationService::calculateUserOxygenSaturation(std::int64_t breathPerMinute, std::int64_t heartRate,
                                                       const OxygenTestAnswers& surveyResult) const {
    OxygenTestAnswers answers = surveyResult;
    // Fast breathing counts as a positive answer to the breathing-frequency question, once.
    if (breathPerMinute >= 26) {
        answers.insert(OxygenTestQuestionResult(OxygenTestQuestion::frequencyOfBreath, true));
    }
    int total = 0;
    for (const OxygenTestQuestionResult& answer : answers) {
        if (answer.isAnswerPositive()) {
            total += questionPoints(answer.question());
        }
    }
    total += heartRatePoints(heartRate);
    total += breathingRatePoints(breathPerMinute);
    return classify(total);
}

} // namespace engine
