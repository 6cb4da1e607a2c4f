/*
 * Exercises RawClip against a temporary file whose name carries the process id and the test name.
 * write() builds clips with writeHeader followed by counting bytes, so each byte's value gives its
 * offset. The cases cover reading every frame, a cut-short last frame, refused headers, short and
 * missing files with escaped names, and a name swapped between two files while it is opened.
 */
#include "RawClip.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

class RawClipTest : public testing::Test {
protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() /
                ("engine-demo-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw"))
                   .string();
    }
    // Removes the test's file even when an assertion ended the test early.
    void TearDown() override { std::remove(path.c_str()); }

    // A header and then `bytes` bytes counting up from 0.
    void write(std::uint32_t width, std::uint32_t height, std::uint32_t fps, std::size_t bytes) {
        std::ofstream out(path, std::ios::binary);
        engine_demo::RawClip::writeHeader(out, width, height, fps);
        for (std::size_t k = 0; k < bytes; ++k) {
            out.put(static_cast<char>(k & 0xff));
        }
    }

    std::string path;
    std::string error;
};

TEST_F(RawClipTest, ReadsTheHeaderAndEveryFrame) {
    // A 3 x 2 frame of 4-byte pixels is 24 bytes, so 48 bytes are exactly two frames.
    write(3, 2, 30, 2 * 24);
    auto clip = engine_demo::RawClip::open(path, error);
    ASSERT_TRUE(clip.has_value()) << error;
    EXPECT_EQ(clip->width(), 3u);
    EXPECT_EQ(clip->height(), 2u);
    EXPECT_EQ(clip->framesPerSecond(), 30u);
    for (std::size_t frame = 0; frame < 2; ++frame) {
        const auto buffer = clip->nextFrame();
        ASSERT_NE(buffer, nullptr);
        media::PixelBufferLock lock(*buffer);
        // Byte k of the data holds k & 0xff, so frame 1 runs from 24 to 47.
        EXPECT_EQ(buffer->baseAddress()[0], frame * 24);
        EXPECT_EQ(buffer->baseAddress()[23], frame * 24 + 23);
    }
    // With the data used up exactly, the end is not counted as truncated.
    EXPECT_EQ(clip->nextFrame(), nullptr);
    EXPECT_FALSE(clip->truncated());
}

TEST_F(RawClipTest, ALastFrameCutShortEndsTheClip) {
    // 34 bytes: one whole frame, then 10 bytes of a second.
    write(3, 2, 30, 24 + 10);
    auto clip = engine_demo::RawClip::open(path, error);
    ASSERT_TRUE(clip.has_value());
    EXPECT_NE(clip->nextFrame(), nullptr);
    EXPECT_EQ(clip->nextFrame(), nullptr);
    EXPECT_TRUE(clip->truncated());
    // Calls after a cut-short frame keep giving nothing.
    EXPECT_EQ(clip->nextFrame(), nullptr);
}

TEST_F(RawClipTest, RefusesHeadersThatAreNotAClips) {
    struct Case {
        std::uint32_t width, height, fps;
        const char* expected;
    };
    // 9000 is above maximumSide (8192) and 5000 above the rate limit of 1000.
    for (const Case& c : {Case{0, 480, 30, "frame size 0 x 480"}, Case{640, 0, 30, "frame size 640 x 0"},
                          Case{9000, 10, 30, "frame size 9000 x 10"}, Case{640, 480, 0, "frame rate 0"},
                          Case{640, 480, 5000, "frame rate 5000"}}) {
        // Header only, no frame bytes: each refusal must come from the header checks alone.
        write(c.width, c.height, c.fps, 0);
        EXPECT_FALSE(engine_demo::RawClip::open(path, error).has_value());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(RawClipTest, RefusesShortAndMissingFiles) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "short";
    }
    EXPECT_FALSE(engine_demo::RawClip::open(path, error).has_value());
    EXPECT_NE(error.find("shorter than the 12-byte header"), std::string::npos) << error;
    // A missing name takes the "cannot read" branch with the reason from opening.
    EXPECT_FALSE(engine_demo::RawClip::open(path + ".missing", error).has_value());
    EXPECT_EQ(error, "cannot read " + path + ".missing: no such file");

    // A name holding a line break or a byte that is not UTF-8 is named escaped, on one line.
    const std::string odd = path + "\n\xff";
    {
        std::ofstream out(odd, std::ios::binary);
        out << "short";
    }
    EXPECT_FALSE(engine_demo::RawClip::open(odd, error).has_value());
    // The line break and the 0xff byte appear as \n and \xff, keeping the message on one line.
    EXPECT_EQ(error, path + "\\n\\xff: shorter than the 12-byte header");
    EXPECT_FALSE(engine_demo::RawClip::open(odd + ".missing", error).has_value());
    EXPECT_EQ(error, "cannot read " + path + "\\n\\xff.missing: no such file");
    std::remove(odd.c_str());
}

// The clip read is the file that was checked. While the name is swapped, again and again, between
// a clip and an empty file, each open gives the clip whole or the empty file's refusal, never the
// one checked and the other read.
TEST_F(RawClipTest, AFileSwappedWhileItIsOpenedIsReadAsTheOneChecked) {
    write(3, 2, 30, 2 * 24);
    const std::string clipFile = path + ".clip";
    const std::string emptyFile = path + ".empty";
    const std::string next = path + ".next";
    // A hard link keeps the clip's contents reachable after path itself is replaced.
    ASSERT_EQ(::link(path.c_str(), clipFile.c_str()), 0);
    std::ofstream(emptyFile).close();
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        // Alternates between the clip and the empty file; linking under a side name and then
        // renaming over path means path always names one whole file.
        for (bool clip = false; !done; clip = !clip) {
            ::unlink(next.c_str());
            if (::link((clip ? clipFile : emptyFile).c_str(), next.c_str()) == 0)
                ::rename(next.c_str(), path.c_str());
        }
    });
    int clips = 0;
    int refusals = 0;
    for (int attempt = 0; attempt < 3000; ++attempt) {
        auto clip = engine_demo::RawClip::open(path, error);
        if (!clip) {
            ++refusals;
            // The empty file is refused with this reason, never with the header's "shorter than"
            // message.
            ASSERT_EQ(error, "cannot read " + path + ": it is empty");
            continue;
        }
        ++clips;
        ASSERT_EQ(clip->width(), 3u);
        ASSERT_NE(clip->nextFrame(), nullptr);
        ASSERT_NE(clip->nextFrame(), nullptr);
        // An opened clip yields exactly its two whole frames, so its header and frames came from
        // one file.
        ASSERT_EQ(clip->nextFrame(), nullptr);
        ASSERT_FALSE(clip->truncated());
    }
    done = true;
    swapper.join();
    for (const auto& file : {clipFile, emptyFile, next})
        std::remove(file.c_str());
    // Both outcomes must occur, so the swapping really raced the opens.
    EXPECT_GT(clips, 0);
    EXPECT_GT(refusals, 0);
}

} // namespace
