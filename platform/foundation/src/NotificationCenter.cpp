/*
 * Keeps named observers, each a block with an id, in one list behind a mutex. post copies out the
 * observers matching a name and calls their blocks with the lock released.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>

namespace foundation {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Function-local static, built on the first call.
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(std::string forName, Block block) {
    std::lock_guard lock(mutex_);
    const ObserverId id = nextId_++;
    // The block is held by shared_ptr, so the copies made in post share the same callable.
    observers_.push_back({id, std::move(forName), std::make_shared<Block>(std::move(block))});
    return id;
}

void NotificationCenter::removeObserver(ObserverId observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const Observer& o) { return o.id == observer; });
}

bool NotificationCenter::isRegistered(ObserverId id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.id == id; });
}

void NotificationCenter::post(const std::string& name) {
    // Blocks run without the lock, so that they may add or remove observers and post again.
    std::vector<Observer> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_)
            if (observer.name == name)
                matching.push_back(observer);
    }
    const Notification notification{name};
    for (const auto& observer : matching) {
        // Rechecks under the lock, so an observer removed by an earlier block in this same post is
        // skipped; one added during the post is not in matching and waits for the next post.
        if (isRegistered(observer.id))
            (*observer.block)(notification);
    }
}

} // namespace foundation
