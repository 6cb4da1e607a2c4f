#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace dispatch {

using Task = std::function<void()>;

// Somewhere to run tasks. Tasks of one serial queue run one at a time, in order.
class Queue {
public:
    virtual ~Queue() = default;
    virtual void async(Task task) = 0;
    virtual const std::string& label() const = 0;
};

// The main queue is a run loop owned by whoever starts a deliverable: a program or a test
// calls runUntilIdle() (or drain()) on the main thread, and queued tasks run there.
class MainQueue final : public Queue {
public:
    static MainQueue& shared();

    void async(Task task) override;
    const std::string& label() const override { return label_; }

    // Runs queued tasks, including those they queue, until none is left. Returns how many ran.
    // Must be called on the main thread.
    std::size_t runUntilIdle();
    bool isIdle() const;

private:
    MainQueue() = default;
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    std::string label_ = "main";
};

enum class QoS { background, utility, standard, userInitiated, userInteractive };

// A serial queue on a thread of its own. Destroying it runs what is still queued first.
class SerialQueue final : public Queue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue() override;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Task task) override;
    // Runs the task on the queue and waits for it. Calling it from the queue's own thread runs
    // the task at once rather than deadlocking.
    void sync(const Task& task);
    const std::string& label() const override { return label_; }
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

MainQueue& mainQueue();

// The global concurrent queue of a quality of service.
Queue& globalQueue(QoS qos = QoS::standard);

// True on the thread that started the process (the one that owns the main queue).
bool isMainThread();

// Runs the main queue and waits for background queues until no task is pending anywhere:
// what a program or a test calls after each event. Must be called on the main thread.
void drain();

} // namespace dispatch
