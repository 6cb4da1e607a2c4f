/*
 * Tests console capture: lines printed from several threads arrive whole in a
 * ScopedConsoleCapture, and a capture ends with its scope. A sink set through setConsoleSink gets
 * only what was printed before it was cleared.
 */
#include "foundation/Console.h"

#include <gtest/gtest.h>

#include <thread>

namespace foundation {
namespace {

TEST(Console, CaptureCollectsWholeLinesFromSeveralThreads) {
    std::vector<std::string> lines;
    {
        ScopedConsoleCapture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 100; ++i)
                    print("thread " + std::to_string(t) + " line " + std::to_string(i));
            });
        for (auto& thread : threads)
            thread.join();
        lines = capture.lines();
    }
    // 4 threads times 100 lines gives 400. Lines that were merged would lower the count, and lines
    // that were split would break the "thread " prefix checked below.
    ASSERT_EQ(lines.size(), 400u);
    for (const auto& line : lines)
        EXPECT_EQ(line.rfind("thread ", 0), 0u);
}

// The outer sink is cleared with an empty function before the capture starts, so "two" may reach
// the capture only, and outer keeps just "one".
TEST(Console, ACaptureEndsWithItsScope) {
    std::vector<std::string> outer;
    setConsoleSink([&](const std::string& line) { outer.push_back(line); });
    print("one");
    setConsoleSink({});
    {
        ScopedConsoleCapture capture;
        print("two");
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"two"});
    }
    EXPECT_EQ(outer, std::vector<std::string>{"one"});
}

} // namespace
} // namespace foundation
