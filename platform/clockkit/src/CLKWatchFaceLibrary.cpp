/*
 * Keeps a process-wide queue of watch-face offers and a text record of what became of them, both
 * guarded by one mutex. addWatchFaceAtURL either queues a readable file as an offer or refuses it
 * at once. answerOldestOffer removes offers first in, first out and passes the answer to that
 * offer's handler. Handlers run on the global concurrent queue outside the lock, so the order in
 * which they run is not fixed. reset clears the record and drops pending offers without calling
 * their handlers.
 */
#include "clockkit/CLKWatchFaceLibrary.h"

#include "dispatch/Dispatch.h"
#include "foundation/Files.h"

#include <deque>
#include <mutex>
#include <utility>

namespace clockkit {

namespace {

struct Offer {
    std::filesystem::path url;
    CLKWatchFaceLibrary::CompletionHandler completionHandler;
};

struct Library {
    std::mutex mutex;
    std::deque<Offer> offers;
    std::vector<std::string> record;

    static Library& shared() {
        static Library* library = new Library; // never destroyed: handlers may run late
        return *library;
    }
};

// Moves the handler and the error into the posted task, so the call outlives this frame. An empty
// handler is dropped without posting anything.
void complete(CLKWatchFaceLibrary::CompletionHandler handler, std::optional<CLKWatchFaceLibraryError> error) {
    if (!handler)
        return;
    dispatch::globalQueue().async(
        [handler = std::move(handler), error = std::move(error)] { handler(error); });
}

} // namespace

void CLKWatchFaceLibrary::addWatchFaceAtURL(const std::filesystem::path& url,
                                            CompletionHandler completionHandler) {
    auto& library = Library::shared();
    // A result from checkStoredFile marks a problem, so the file counts as readable only when none
    // comes back. The check runs before the lock is taken, so file access does not hold up other
    // callers.
    const bool readable = !foundation::checkStoredFile(url, foundation::fileLimits::resource);
    {
        std::lock_guard lock(library.mutex);
        if (readable) {
            library.offers.push_back({url, std::move(completionHandler)});
            library.record.push_back("offered " + url.filename().string());
            return;
        }
        library.record.push_back("refused " + url.filename().string() + ": " + unreadableFileDescription);
    }
    // The refusal is answered after the lock is released, with the fixed unreadable-file text.
    complete(std::move(completionHandler), CLKWatchFaceLibraryError{unreadableFileDescription});
}

std::vector<std::filesystem::path> CLKWatchFaceLibrary::pendingOffers() {
    auto& library = Library::shared();
    std::lock_guard lock(library.mutex);
    std::vector<std::filesystem::path> urls;
    for (const auto& offer : library.offers)
        urls.push_back(offer.url);
    return urls;
}

bool CLKWatchFaceLibrary::answerOldestOffer(const std::optional<CLKWatchFaceLibraryError>& error) {
    auto& library = Library::shared();
    Offer offer;
    {
        std::lock_guard lock(library.mutex);
        if (library.offers.empty())
            return false;
        offer = std::move(library.offers.front());
        library.offers.pop_front();
        // The record names the face by its file name, for example "added Wave.watchface" or
        // "refused Gradient.watchface: Cancelled".
        library.record.push_back((error ? "refused " : "added ") + offer.url.filename().string() +
                                 (error ? ": " + error->localizedDescription : ""));
    }
    complete(std::move(offer.completionHandler), error);
    return true;
}

std::vector<std::string> CLKWatchFaceLibrary::takeRecord() {
    auto& library = Library::shared();
    std::lock_guard lock(library.mutex);
    return std::exchange(library.record, {});
}

void CLKWatchFaceLibrary::reset() {
    auto& library = Library::shared();
    std::lock_guard lock(library.mutex);
    library.offers.clear();
    library.record.clear();
}

} // namespace clockkit
