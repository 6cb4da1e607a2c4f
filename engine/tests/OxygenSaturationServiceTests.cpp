/*
 * Checks how the oxygen saturation service from ServiceFactory turns a breathing rate, a heart
 * rate and a set of answered questions into a total and a class. A parameterised table spells out
 * whole totals. Table tests then move one term at a time next to a class bound. Two more show that
 * values of the question type that name no question score nothing, and that the caller's answers
 * come back unchanged. The totals put the bounds at 7 and below for normal, 8 to 12 for slightly
 * low, and 13 or more for extremely low.
 */
#include "ServiceFactory.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace {

using engine::OxygenTestQuestion;
using engine::OxygenTestResult;
using Q = OxygenTestQuestion;

// Answers every listed question true; cases that need a false answer, or two answers to one
// question, write their set out instead.
engine::OxygenTestAnswers positive(std::initializer_list<OxygenTestQuestion> questions) {
    engine::OxygenTestAnswers answers;
    for (const OxygenTestQuestion question : questions) {
        answers.insert({question, true});
    }
    return answers;
}

// Raw values 0 through 9 are read as the ten questions and dereferenced unchecked, so each must
// convert; the later test treats 10 as naming none. Every question true adds 10 points, as the
// everything case counts.
engine::OxygenTestAnswers allPositive() {
    engine::OxygenTestAnswers answers;
    for (std::int64_t raw = 0; raw < 10; ++raw) {
        answers.insert({*engine::oxygenTestQuestion(raw), true});
    }
    return answers;
}

struct Case {
    const char* name;
    std::int64_t breathPerMinute;
    std::int64_t heartRate;
    engine::OxygenTestAnswers answers;
    OxygenTestResult expected;

    // Prints a case by its name alone, so a failing row shows which total it spells out.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class QuestionnaireScoring : public testing::TestWithParam<Case> {};

// A new service for each row, so no row can carry state into another.
TEST_P(QuestionnaireScoring, ClassesTheTotal) {
    const Case& c = GetParam();
    const auto service = engine::ServiceFactory::makeOxygenSaturationService();
    EXPECT_EQ(service.calculateUserOxygenSaturation(c.breathPerMinute, c.heartRate, c.answers), c.expected);
}

// Totals are spelled out as questions + heart rate + breathing.
INSTANTIATE_TEST_SUITE_P(
    Totals, QuestionnaireScoring,
    testing::Values(
        Case{"nothing", 20, 70, {}, OxygenTestResult::normal},
        Case{"slowBreathingLowPulse", 10, 45, {}, OxygenTestResult::normal},
        Case{"negativeRates", -5, -1, positive({Q::shortnessOfBreath, Q::drowsiness}),
             OxygenTestResult::normal}, // 3 + 1 + 2 = 6
        // 3 + 2 + 1 (added fast breathing) + 1 + 3 = 10
        Case{"fastBreathingAddsItsAnswer", 28, 110, positive({Q::cyanosis, Q::shortnessOfBreath}),
             OxygenTestResult::slightlyLow},
        Case{"fastBreathingAnsweredAlready", 28, 110,
             positive({Q::cyanosis, Q::shortnessOfBreath, Q::frequencyOfBreath}),
             OxygenTestResult::slightlyLow},
        Case{"everything", 31, 40, allPositive(), OxygenTestResult::extremelyLow}, // 10 + 1 + 4 = 15
        // Totals at the class bounds: 7, 8, 12, 13.
        Case{"seven", 20, 100, positive({Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness}),
             OxygenTestResult::normal}, // 6 + 1
        Case{"eight", 25, 70, positive({Q::cyanosis, Q::shortnessOfBreath}),
             OxygenTestResult::slightlyLow}, // 5 + 0 + 3
        Case{"twelve", 31, 100, positive({Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness}),
             OxygenTestResult::slightlyLow}, // 6 + 1 added + 1 + 4
        Case{"thirteen", 31, 100,
             positive({Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness, Q::smokeMoreThan15Years}),
             OxygenTestResult::extremelyLow}, // 7 + 1 added + 1 + 4
        // A positive and a negative answer to one question: the positive one scores once.
        Case{"bothAnswersToCyanosis", 20, 70,
             engine::OxygenTestAnswers{{Q::cyanosis, true},
                                       {Q::cyanosis, false},
                                       {Q::drowsiness, true},
                                       {Q::shortnessOfBreath, true},
                                       {Q::irregularHeartbeat, true}},
             OxygenTestResult::normal}, // 7
        Case{"negativeAnswersScoreNothing", 20, 70,
             engine::OxygenTestAnswers{{Q::cyanosis, false}, {Q::shortnessOfBreath, false}},
             OxygenTestResult::normal},
        // A negative answer to the breathing question does not stop fast breathing from adding it.
        Case{"negativeBreathingAnswer", 26, 100,
             engine::OxygenTestAnswers{{Q::frequencyOfBreath, false}, {Q::cyanosis, true}},
             OxygenTestResult::slightlyLow}), // 3 + 1 added + 1 + 3 = 8
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct RateCase {
    std::int64_t rate;
    int expectedPoints;
};

// Seven points of answers put the total on the edge between normal and slightly low, so one
// point more or less shows in the class.
OxygenTestResult withSevenPoints(std::int64_t breathPerMinute, std::int64_t heartRate) {
    // Cyanosis 3, shortness of breath 2, drowsiness 1 and rapid heartbeat 1 make 7, and 20 breaths
    // a minute add nothing, so the class shows only the heart-rate point.
    return engine::ServiceFactory::makeOxygenSaturationService().calculateUserOxygenSaturation(
        breathPerMinute, heartRate,
        positive({Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness, Q::rapidHeartbeat}));
}

TEST(QuestionnaireRates, HeartRateAddsAPointAtFiftyAndBelowAndAtAHundredAndAbove) {
    // 50 and 100 are the edges that still add the point, 51 and 99 the values just inside that do
    // not, and 0 and 250 the extremes.
    for (const RateCase c : {RateCase{50, 1}, {100, 1}, {51, 0}, {99, 0}, {0, 1}, {250, 1}}) {
        EXPECT_EQ(withSevenPoints(20, c.rate),
                  c.expectedPoints == 0 ? OxygenTestResult::normal : OxygenTestResult::slightlyLow)
            << "heart rate " << c.rate;
    }
}

// Each answer set puts the total next to a class bound, so one point more or less shows.
TEST(QuestionnaireRates, BreathingTermsByRate) {
    const engine::OxygenTestAnswers six = positive({Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness});
    const engine::OxygenTestAnswers eight = positive(
        {Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness, Q::rapidHeartbeat, Q::irregularHeartbeat});
    const engine::OxygenTestAnswers nine =
        positive({Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness, Q::rapidHeartbeat, Q::irregularHeartbeat,
                  Q::smokeMoreThan15Years});
    // Holds references to the three sets above, which outlive the table as locals declared before
    // it.
    struct BreathCase {
        const engine::OxygenTestAnswers& answers;
        std::int64_t rate;
        OxygenTestResult expected;
    };
    // Taken together the rows put the breathing term at 2 up to 11, 0 from 12 to 24, 3 from 25 to
    // 30 and 4 from 31. The breathing answer is added from 26 but not at 25.
    const BreathCase cases[] = {
        {six, 11, OxygenTestResult::slightlyLow},   // 6 + 2
        {six, 12, OxygenTestResult::normal},        // 6 + 0
        {six, 24, OxygenTestResult::normal},        // 6 + 0
        {six, 25, OxygenTestResult::slightlyLow},   // 6 + 3
        {nine, 25, OxygenTestResult::slightlyLow},  // 9 + 3, no added answer
        {nine, 26, OxygenTestResult::extremelyLow}, // 9 + 3 + 1 added
        {eight, 30, OxygenTestResult::slightlyLow}, // 8 + 3 + 1
        {eight, 31, OxygenTestResult::extremelyLow} // 8 + 4 + 1
    };
    const auto service = engine::ServiceFactory::makeOxygenSaturationService();
    for (const BreathCase& c : cases) {
        // A heart rate of 70 adds nothing, so each total is the answers plus the breathing terms.
        EXPECT_EQ(service.calculateUserOxygenSaturation(c.rate, 70, c.answers), c.expected)
            << "breaths " << c.rate << " with " << c.answers.size() << " answers";
    }
}

// The question type holds any 64-bit value; one that names no question must not be looked up.
TEST(QuestionnaireRates, AValueThatNamesNoQuestionScoresNothing) {
    const auto service = engine::ServiceFactory::makeOxygenSaturationService();
    for (const std::int64_t raw : {std::int64_t{10}, std::int64_t{-1}, std::int64_t{1} << 40,
                                   std::numeric_limits<std::int64_t>::min()}) {
        // Rebuilt each turn, so the set holds one foreign value at a time next to the six points.
        engine::OxygenTestAnswers answers = positive({Q::cyanosis, Q::shortnessOfBreath, Q::drowsiness});
        answers.insert({static_cast<OxygenTestQuestion>(raw), true});
        EXPECT_EQ(service.calculateUserOxygenSaturation(20, 100, answers), OxygenTestResult::normal)
            << "raw value " << raw; // 6 + 1: one point more would make it slightly low
    }
}

TEST(QuestionnaireRates, TheCallersSetIsLeftAsItWas) {
    const engine::OxygenTestAnswers answers = positive({Q::cyanosis});
    const engine::OxygenTestAnswers before = answers;
    // Thirty breaths a minute make the service add the breathing answer while scoring, so equality
    // afterwards shows that addition does not reach the caller's set.
    engine::ServiceFactory::makeOxygenSaturationService().calculateUserOxygenSaturation(30, 70, answers);
    EXPECT_EQ(answers, before);
}

} // namespace
