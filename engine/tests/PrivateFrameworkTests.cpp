/*
 * Exercises the PrivateFramework facade through shared(). The instance is one object even under
 * racing first calls, and each pulse detector it hands out is one state however often it is read.
 * Image service handles differ but drive one filter, and the questionnaire and the build's two
 * keys are reachable through the facade. Because this state lives for the whole process, each test
 * resets a detector or filter before it measures.
 */
#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "media/HostClock.h"
#include "media/SampleBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <thread>
#include <vector>

namespace {

using engine::PrivateFramework;

TEST(PrivateFramework, SharedIsOneInstanceEvenWhenThreadsRaceForIt) {
    std::vector<PrivateFramework*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Eight threads race for the first call; each stores the address it got, and all are compared
    // after the joins.
    for (std::size_t k = 0; k < seen.size(); ++k) {
        threads.emplace_back([&seen, k] { seen[k] = &PrivateFramework::shared(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (PrivateFramework* instance : seen) {
        EXPECT_EQ(instance, &PrivateFramework::shared());
    }
}

// The library's own media clock is the host's monotonic clock, so periods are stamped on it.
TEST(PrivateFramework, EveryReadOfTheDetectorsSharesOneState) {
    auto first = PrivateFramework::shared().pulseDetector();
    first->reset();
    const double now = media::hostTime();
    // A 1.25 Hz sine sampled 30 times a second has a 0.8 s period; the 4 s of samples end at the
    // current host time, so the average, which looks back from that clock, counts them.
    for (int k = 0; k < 120; ++k) {
        PrivateFramework::shared().pulseDetector()->addNewValue(
            std::sin(2 * std::numbers::pi * 1.25 * k / 30.0), now - 4.0 + k / 30.0);
    }
    EXPECT_NEAR(first->getAverage(), 0.8f, 1e-6f);
    EXPECT_EQ(first, PrivateFramework::shared().pulseDetector());

    auto recalculated = PrivateFramework::shared().pulseDetectorRecalculated();
    recalculated->reset();
    for (int k = 0; k < 120; ++k) {
        PrivateFramework::shared().pulseDetectorRecalculated()->analyzeHeartRatesValue(
            std::sin(2 * std::numbers::pi * 1.25 * k / 30.0), k / 30.0);
    }
    EXPECT_NEAR(recalculated->getAveragePulseInterval(), 0.8f, 1e-5f);
    recalculated->reset();
    // A fresh read after the reset gives the invalid answer -1, so the reset reached the state
    // that every read shares.
    EXPECT_EQ(PrivateFramework::shared().pulseDetectorRecalculated()->getAveragePulseInterval(), -1.0f);
}

TEST(PrivateFramework, ImageServiceCopiesShareTheirFilter) {
    auto frame = media::PixelBuffer::create(4, 4);
    {
        media::PixelBufferLock lock(*frame);
        for (std::size_t k = 0; k < frame->dataSize(); k += 4) {
            frame->baseAddress()[k] = 30;
            frame->baseAddress()[k + 1] = 80;
            frame->baseAddress()[k + 2] = 220;
        }
    }
    const media::SampleBuffer sample(frame, {0, 30});
    auto one = PrivateFramework::shared().imageProcessingService();
    auto other = PrivateFramework::shared().imageProcessingService();
    EXPECT_NE(one, other) << "each read is a copy";

    // Cleared first, so fresh is the value a filter with no history gives for this frame; the
    // later calls then show that history carries across both handles.
    one->resetFilter();
    const double fresh = one->processFrames(sample)->filteredValue();
    const double second = other->processFrames(sample)->filteredValue();
    EXPECT_NE(second, fresh) << "the copy continues where the first left off";
    other->resetFilter();
    EXPECT_EQ(one->processFrames(sample)->filteredValue(), fresh) << "a reset through one copy clears both";
}

TEST(PrivateFramework, ScoresTheQuestionnaire) {
    const auto service = PrivateFramework::shared().oxygenSaturationService();
    EXPECT_EQ(service->calculateUserOxygenSaturation(20, 70, {}), engine::OxygenTestResult::normal);
    EXPECT_EQ(service->calculateUserOxygenSaturation(28, 110,
                                                     {{engine::OxygenTestQuestion::cyanosis, true},
                                                      {engine::OxygenTestQuestion::shortnessOfBreath, true}}),
              engine::OxygenTestResult::slightlyLow);
}

TEST(PrivateFramework, CarriesTheKeysOfTheBuild) {
    const std::regex keyForm("[0-9a-f]{32}");
    const PrivateFramework& framework = PrivateFramework::shared();
    // Each key must be 32 lowercase hexadecimal characters and equal to the value the test build
    // was given.
    EXPECT_TRUE(std::regex_match(framework.amplitudeDevKey(), keyForm));
    EXPECT_TRUE(std::regex_match(framework.amplitudeProdKey(), keyForm));
    EXPECT_EQ(framework.amplitudeDevKey(), SARVENTA_TEST_DEV_KEY);
    EXPECT_EQ(framework.amplitudeProdKey(), SARVENTA_TEST_PROD_KEY);
}

} // namespace
