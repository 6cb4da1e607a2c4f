#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace foundation {

struct Notification {
    std::string name;
};

// Observers are called on the thread that posts, in the order they were added. An observer may
// remove itself (or others) while being called; removed observers are not called afterwards.
class NotificationCenter {
public:
    using ObserverId = std::uint64_t;
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(std::string forName, Block block);
    void removeObserver(ObserverId observer);
    void post(const std::string& name);

private:
    struct Observer {
        ObserverId id;
        std::string name;
        std::shared_ptr<Block> block;
    };
    bool isRegistered(ObserverId id) const;

    mutable std::mutex mutex_;
    std::vector<Observer> observers_;
    ObserverId nextId_ = 1;
};

} // namespace foundation
