#include "foundation/Signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits.h>
#include <mutex>
#include <string>

namespace foundation {

namespace {

// The handler may run at any moment on any thread, so the folders it removes are kept where it
// can read them without a lock or an allocation: fixed slots, each marked ready once the name in
// it is complete. The lock is only for the threads that fill and free them.
struct Slot {
    std::atomic<bool> ready{false};
    std::array<char, PATH_MAX> path{};
};

std::array<Slot, 16> slots;
std::mutex slotsMutex;

// Deeper trees are left for the owner: the handler's stack is whichever thread's it lands on.
constexpr int deepestFolder = 16;

// Removes name in the folder parent (a file, or a folder with what it holds) with calls that are
// safe in a signal handler: no allocation, no lock. Whether it is gone.
bool removeTree(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0)
        return true;
    if (errno != EISDIR || depth > deepestFolder)
        return false;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        // Removing entries while listing them may skip some: the folder is listed again while a
        // pass removes something.
        for (bool removed = true; removed && ::lseek(folder, 0, SEEK_SET) == 0;) {
            removed = false;
            alignas(dirent64) char buffer[1024];
            for (ssize_t length; (length = ::getdents64(folder, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < length;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                        removed = removeTree(folder, entry->d_name, depth + 1) || removed;
                }
            }
        }
        ::close(folder);
    }
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void onTermination(int signal) {
    const int savedErrno = errno;
    for (auto& slot : slots)
        if (slot.ready.load())
            removeTree(AT_FDCWD, slot.path.data(), 0);
    errno = savedErrno;
    // The handler was reset to the default on entry; the signal is delivered when it returns.
    ::raise(signal);
}

} // namespace

void removeTemporaryFoldersOnTermination() {
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onTermination;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGINT);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

void removeOnTermination(const std::filesystem::path& folder) {
    const std::string& name = folder.native();
    if (name.empty() || name.size() >= PATH_MAX)
        return;
    std::lock_guard lock(slotsMutex);
    for (auto& slot : slots) {
        if (slot.ready.load())
            continue;
        std::memcpy(slot.path.data(), name.c_str(), name.size() + 1);
        slot.ready.store(true);
        return;
    }
}

void keepOnTermination(const std::filesystem::path& folder) {
    std::lock_guard lock(slotsMutex);
    for (auto& slot : slots) {
        if (slot.ready.load() && folder.native() == slot.path.data()) {
            slot.ready.store(false);
            return;
        }
    }
}

} // namespace foundation
