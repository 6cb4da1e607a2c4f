#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace clockkit {

// The key of a user-activity dictionary under which ClockKit puts the date of the timeline
// entry when a complication opens the app.
inline constexpr const char* CLKLaunchedTimelineEntryDateKey = "CLKLaunchedTimelineEntryDateKey";

struct CLKWatchFaceLibraryError {
    std::string localizedDescription;
};

// Offers a watch-face file to the user. Each offer waits for the user's answer, which the
// program or test playing the watch gives: the face is added, or an error comes back. The
// completion handler then runs once on a background queue. A path that names no readable
// file is refused at once, without waiting.
class CLKWatchFaceLibrary {
public:
    using CompletionHandler = std::function<void(const std::optional<CLKWatchFaceLibraryError>& error)>;

    static constexpr const char* unreadableFileDescription = "The watch face file could not be read.";

    void addWatchFaceAtURL(const std::filesystem::path& url, CompletionHandler completionHandler);

    // The platform's side. The files offered and not yet answered, oldest first.
    static std::vector<std::filesystem::path> pendingOffers();
    // Answers the oldest offer: no error adds the face. False when no offer waits.
    static bool answerOldestOffer(const std::optional<CLKWatchFaceLibraryError>& error);
    // The offers and answers so far ("offered GradientWatchFace.watchface", "added ..."),
    // leaving the record empty.
    static std::vector<std::string> takeRecord();
    // Drops waiting offers without answering them, and the record (tests).
    static void reset();
};

} // namespace clockkit
