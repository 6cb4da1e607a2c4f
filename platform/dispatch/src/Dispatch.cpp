/*
 * Implements the dispatch queues and the process-wide wait behind drain(). Background queues,
 * serial and concurrent alike, count each task in the shared Activity when it is queued and
 * uncount it when it finishes. The main queue only signals Activity on arrival, because its tasks
 * run in drain() itself. drain() alternates between running the main queue and waiting on Activity
 * until the background count is zero and the main queue is empty.
 */
#include "dispatch/Dispatch.h"

#include <array>
#include <vector>

namespace dispatch {

namespace {

// The process's first thread runs static initialisation, so it is the main thread.
const std::thread::id mainThreadId = std::this_thread::get_id();

// Counts tasks queued on background queues and not yet finished, so that drain() can wait
// until the whole process is quiet. Main-queue arrivals wake it too.
class Activity {
public:
    static Activity& shared() {
        static Activity* activity = new Activity; // never destroyed: queues outlive statics
        return *activity;
    }

    void backgroundQueued() {
        std::lock_guard lock(mutex_);
        ++pending_;
    }

    void backgroundFinished() {
        std::lock_guard lock(mutex_);
        --pending_;
        changed_.notify_all();
    }

    void mainQueued() {
        std::lock_guard lock(mutex_);
        changed_.notify_all();
    }

    // Waits until background work is done or the main queue has something to run.
    void waitForBackground(const MainQueue& main) {
        std::unique_lock lock(mutex_);
        // A main-queue arrival also ends the wait. A background task that posts to main therefore
        // gets that post run without waiting for all other background work to finish.
        changed_.wait(lock, [&] { return pending_ == 0 || !main.isIdle(); });
    }

    bool backgroundIdle() {
        std::lock_guard lock(mutex_);
        return pending_ == 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t pending_ = 0;
};

// A global concurrent queue: a few worker threads taking tasks in order.
class ConcurrentQueue final : public Queue {
public:
    ConcurrentQueue(std::string label, unsigned threads)
        : label_(std::move(label)) {
        // Workers are detached and loop forever, holding this. Queues are created once and kept,
        // so that pointer stays valid.
        for (unsigned i = 0; i < threads; ++i)
            std::thread([this] { work(); }).detach();
    }

    void async(Task task) override {
        // The task is counted before it is pushed. Otherwise a worker could finish it first, and
        // the unsigned count would drop below zero and wrap.
        Activity::shared().backgroundQueued();
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

    const std::string& label() const override { return label_; }

private:
    void work() {
        while (true) {
            Task task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !tasks_.empty(); });
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // The task runs without the lock so other workers can take tasks meanwhile. Any work
            // it queues was already counted when queued, so pending cannot reach zero before that
            // work ends.
            task();
            Activity::shared().backgroundFinished();
        }
    }

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
};

} // namespace

MainQueue& MainQueue::shared() {
    static MainQueue* queue = new MainQueue; // never destroyed: background threads may still post
    return *queue;
}

void MainQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // The signal comes after the push, so a drain woken by it sees the task through isIdle().
    Activity::shared().mainQueued();
}

std::size_t MainQueue::runUntilIdle() {
    std::size_t ran = 0;
    while (true) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty())
                return ran;
            // Tasks are taken one at a time under the lock and run outside it. A task may post to
            // the main queue, and that post is run in the same call.
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        ++ran;
    }
}

bool MainQueue::isIdle() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

// thread_ is declared after every member run() uses, so those members are built before the thread
// starts.
SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label))
    , thread_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void SerialQueue::async(Task task) {
    Activity::shared().backgroundQueued();
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    async([&] {
        task();
        std::lock_guard lock(doneMutex);
        done = true;
        doneChanged.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneChanged.wait(lock, [&] { return done; });
}

void SerialQueue::run() {
    while (true) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return; // stopping, and everything queued has run
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        Activity::shared().backgroundFinished();
    }
}

MainQueue& mainQueue() {
    return MainQueue::shared();
}

Queue& globalQueue(QoS qos) {
    // There are five queues, one per QoS in enum order, so the enum value indexes the array
    // directly. Each queue has two workers.
    static std::array<ConcurrentQueue*, 5> queues = [] {
        const char* labels[] = {"global.background", "global.utility", "global.default",
                                "global.user-initiated", "global.user-interactive"};
        std::array<ConcurrentQueue*, 5> made{};
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = new ConcurrentQueue(labels[i], 2);
        return made;
    }();
    return *queues[static_cast<std::size_t>(qos)];
}

bool isMainThread() {
    return std::this_thread::get_id() == mainThreadId;
}

void drain() {
    auto& main = mainQueue();
    auto& activity = Activity::shared();
    while (true) {
        main.runUntilIdle();
        // Both checks are needed, because a background task may post to main after runUntilIdle
        // has returned.
        if (activity.backgroundIdle() && main.isIdle())
            return;
        activity.waitForBackground(main);
    }
}

} // namespace dispatch
