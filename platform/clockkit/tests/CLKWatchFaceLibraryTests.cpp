#include "clockkit/CLKWatchFaceLibrary.h"

#include "dispatch/Dispatch.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace clockkit {
namespace {

class CLKWatchFaceLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { CLKWatchFaceLibrary::reset(); }
    void TearDown() override { CLKWatchFaceLibrary::reset(); }

    std::filesystem::path face(const std::string& name) {
        auto path = data.path() / (name + ".watchface");
        std::ofstream(path) << "face";
        return path;
    }

    // Each call's answer: "added" or the error's text.
    CLKWatchFaceLibrary::CompletionHandler collect() {
        return [this](const std::optional<CLKWatchFaceLibraryError>& error) {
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
    library.addWatchFaceAtURL(face("Wave"), collect());
    library.addWatchFaceAtURL(face("Gradient"), collect());
    dispatch::drain();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(CLKWatchFaceLibrary::pendingOffers().size(), 2u);

    EXPECT_TRUE(CLKWatchFaceLibrary::answerOldestOffer(std::nullopt));
    EXPECT_TRUE(CLKWatchFaceLibrary::answerOldestOffer(CLKWatchFaceLibraryError{"Cancelled"}));
    EXPECT_FALSE(CLKWatchFaceLibrary::answerOldestOffer(std::nullopt));
    dispatch::drain();
    EXPECT_EQ(answers, (std::vector<std::string>{"added", "Cancelled"}));
    EXPECT_EQ(CLKWatchFaceLibrary::takeRecord(),
              (std::vector<std::string>{"offered Wave.watchface", "offered Gradient.watchface",
                                        "added Wave.watchface", "refused Gradient.watchface: Cancelled"}));
}

TEST_F(CLKWatchFaceLibraryTest, AFileThatCannotBeReadIsRefusedAtOnce) {
    CLKWatchFaceLibrary library;
    library.addWatchFaceAtURL(data.path() / "Missing.watchface", collect());
    library.addWatchFaceAtURL(data.path(), collect());
    dispatch::drain();
    EXPECT_TRUE(CLKWatchFaceLibrary::pendingOffers().empty());
    EXPECT_EQ(answers, (std::vector<std::string>(2, CLKWatchFaceLibrary::unreadableFileDescription)));
}

} // namespace
} // namespace clockkit
