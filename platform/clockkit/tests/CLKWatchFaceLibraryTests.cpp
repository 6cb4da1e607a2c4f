/*
 * Tests for watch-face offers. A readable face waits as an offer until an answer is given, oldest
 * first. A missing path, a directory or a strange file is refused at once with the unreadable-file
 * text. Each test writes its faces into its own data directory, resets the shared library around
 * itself, and calls dispatch::drain() before checking answers, because completion handlers run on
 * a global queue.
 */
#include "clockkit/CLKWatchFaceLibrary.h"

#include "dispatch/Dispatch.h"
#include "foundation/Files.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "foundation/testing/StrangeFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>

namespace clockkit {
namespace {

class CLKWatchFaceLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { CLKWatchFaceLibrary::reset(); }
    void TearDown() override { CLKWatchFaceLibrary::reset(); }

    std::filesystem::path face(const std::string& name) {
        auto path = data.path() / (name + ".watchface");
        // Writes a real file with content, so the face counts as readable.
        std::ofstream(path) << "face";
        return path;
    }

    // Each call's answer: "added" or the error's text.
    CLKWatchFaceLibrary::CompletionHandler collect() {
        return [this](const std::optional<CLKWatchFaceLibraryError>& error) {
            // The lock is needed because handlers may run on several worker threads at once.
            std::lock_guard lock(mutex);
            answers.push_back(error ? error->localizedDescription : "added");
        };
    }

    foundation::testing::ScopedDataDirectory data;
    std::mutex mutex;
    std::vector<std::string> answers;
};

TEST_F(CLKWatchFaceLibraryTest, EachOfferWaitsForTheUsersAnswerInOrder) {
    CLKWatchFaceLibrary library;
    // Handlers run on a concurrent queue, so each offer's answer is kept under its own name.
    std::map<std::string, std::string> byFace;
    auto collectFor = [&](std::string name) -> CLKWatchFaceLibrary::CompletionHandler {
        return [this, &byFace, name](const std::optional<CLKWatchFaceLibraryError>& error) {
            std::lock_guard lock(mutex);
            byFace[name] = error ? error->localizedDescription : "added";
        };
    };
    library.addWatchFaceAtURL(face("Wave"), collectFor("Wave"));
    library.addWatchFaceAtURL(face("Gradient"), collectFor("Gradient"));
    dispatch::drain();
    // After the drain no handler has run yet, because offers wait for an answer, not for the
    // queue.
    EXPECT_TRUE(byFace.empty());
    EXPECT_EQ(CLKWatchFaceLibrary::pendingOffers().size(), 2u);

    EXPECT_TRUE(CLKWatchFaceLibrary::answerOldestOffer(std::nullopt));
    EXPECT_TRUE(CLKWatchFaceLibrary::answerOldestOffer(CLKWatchFaceLibraryError{"Cancelled"}));
    // Both offers have been answered, so a third answer finds nothing and returns false.
    EXPECT_FALSE(CLKWatchFaceLibrary::answerOldestOffer(std::nullopt));
    dispatch::drain();
    EXPECT_EQ(byFace, (std::map<std::string, std::string>{{"Wave", "added"}, {"Gradient", "Cancelled"}}));
    // The record keeps the order of events under the library's lock, whatever order the handlers
    // ran in.
    EXPECT_EQ(CLKWatchFaceLibrary::takeRecord(),
              (std::vector<std::string>{"offered Wave.watchface", "offered Gradient.watchface",
                                        "added Wave.watchface", "refused Gradient.watchface: Cancelled"}));
}

TEST_F(CLKWatchFaceLibraryTest, AFileThatCannotBeReadIsRefusedAtOnce) {
    CLKWatchFaceLibrary library;
    library.addWatchFaceAtURL(data.path() / "Missing.watchface", collect());
    // A directory exists but is not a readable file, so it is refused just like the missing path.
    library.addWatchFaceAtURL(data.path(), collect());
    dispatch::drain();
    EXPECT_TRUE(CLKWatchFaceLibrary::pendingOffers().empty());
    EXPECT_EQ(answers, (std::vector<std::string>(2, CLKWatchFaceLibrary::unreadableFileDescription)));
}

TEST_F(CLKWatchFaceLibraryTest, APipeADeviceOrAnOversizedFileIsRefusedWithoutWaiting) {
    CLKWatchFaceLibrary library;
    const auto path = data.path() / "Strange.watchface";
    for (const auto& strange : foundation::testing::strangeFiles()) {
        // Each strange kind is placed at the same path in turn, using the same file limit that
        // addWatchFaceAtURL checks against.
        strange.place(path, foundation::fileLimits::resource);
        // The call must return promptly for each kind; a check that blocked on the file would fail
        // here with the kind's name.
        EXPECT_TRUE(foundation::testing::finishesWithoutWaiting([&] { library.addWatchFaceAtURL(path, collect()); },
                                                                path))
            << strange.name << " was waited on";
    }
    dispatch::drain();
    EXPECT_TRUE(CLKWatchFaceLibrary::pendingOffers().empty());
    EXPECT_EQ(answers, (std::vector<std::string>(foundation::testing::strangeFiles().size(),
                                                 CLKWatchFaceLibrary::unreadableFileDescription)));
}

} // namespace
} // namespace clockkit
