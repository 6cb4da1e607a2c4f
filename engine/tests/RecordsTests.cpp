/*
 * Checks the conversions between OxygenTestQuestion and its raw integer: positions 0 to 9 map both
 * ways in the listed order, and any other integer gives no question. It also checks that
 * OxygenTestQuestionResult compares by both the question and the answer, which the answers set
 * relies on to tell entries apart.
 */
#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::OxygenTestQuestion;

TEST(OxygenTestQuestion, RawValuesArePositions) {
    const OxygenTestQuestion inOrder[] = {
        OxygenTestQuestion::shortnessOfBreath,    OxygenTestQuestion::frequencyOfBreath,
        OxygenTestQuestion::checkBreath,          OxygenTestQuestion::rapidHeartbeat,
        OxygenTestQuestion::checkHeartbeat,       OxygenTestQuestion::irregularHeartbeat,
        OxygenTestQuestion::drowsiness,           OxygenTestQuestion::smoke,
        OxygenTestQuestion::smokeMoreThan15Years, OxygenTestQuestion::cyanosis};
    // The bound 10 is the number of entries in inOrder, so every listed question is checked both
    // ways.
    for (std::int64_t raw = 0; raw < 10; ++raw) {
        EXPECT_EQ(engine::oxygenTestQuestion(raw), inOrder[raw]);
        EXPECT_EQ(engine::rawValue(inOrder[raw]), raw);
    }
}

TEST(OxygenTestQuestion, RawValuesOutsideTheListGiveNoQuestion) {
    // 1 << 32 would read as 0, a valid position, if it were narrowed to 32 bits, so it checks that
    // the full 64-bit value is used.
    for (const std::int64_t raw : {std::int64_t{10}, std::int64_t{-1},
                                   std::numeric_limits<std::int64_t>::min(), std::int64_t{1} << 32}) {
        EXPECT_FALSE(engine::oxygenTestQuestion(raw).has_value()) << raw;
    }
}

TEST(OxygenTestQuestionResult, BothFieldsMakeTheIdentity) {
    const engine::OxygenTestQuestionResult yes(OxygenTestQuestion::smoke, true);
    const engine::OxygenTestQuestionResult no(OxygenTestQuestion::smoke, false);
    EXPECT_NE(yes, no);
    EXPECT_EQ(yes, engine::OxygenTestQuestionResult(OxygenTestQuestion::smoke, true));
    EXPECT_NE(yes, engine::OxygenTestQuestionResult(OxygenTestQuestion::cyanosis, true));

    // The third entry equals yes, so the set keeps only two; yes and no differ only in the answer
    // and are both kept.
    const engine::OxygenTestAnswers answers{yes, no, {OxygenTestQuestion::smoke, true}};
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers.count(yes), 1u);
    EXPECT_EQ(answers.count(no), 1u);
}

} // namespace
