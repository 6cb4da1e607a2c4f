#include "dispatch/Timer.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace dispatch {

struct Timer::State {
    std::mutex mutex;
    std::condition_variable finished;
    Task task;
    std::uint64_t generation = 0; // which schedule() a firing belongs to
    bool pending = false;
    bool running = false;
    std::thread::id runner;
};

namespace {

using SteadyClock = std::chrono::steady_clock;

// One thread for the process's timers: it waits for the earliest deadline and hands the
// firing to the timer's queue.
class TimerThread {
public:
    static TimerThread& shared() {
        static auto* timers = new TimerThread; // never destroyed: timers may outlive statics
        return *timers;
    }

    void add(SteadyClock::time_point deadline, Task fire) {
        {
            std::lock_guard lock(mutex_);
            deadlines_.emplace(deadline, std::move(fire));
        }
        wake_.notify_one();
    }

private:
    TimerThread() {
        std::thread([this] { run(); }).detach();
    }

    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            if (deadlines_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const auto first = deadlines_.begin();
            if (SteadyClock::now() < first->first) {
                wake_.wait_until(lock, first->first);
                continue;
            }
            Task fire = std::move(first->second);
            deadlines_.erase(first);
            lock.unlock();
            fire();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<SteadyClock::time_point, Task> deadlines_;
};

} // namespace

Timer::Timer(Queue& queue)
    : queue_(queue)
    , state_(std::make_shared<State>()) {}

Timer::~Timer() {
    cancel();
}

void Timer::schedule(std::chrono::milliseconds delay, Task task) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(state_->mutex);
        state_->task = std::move(task);
        state_->pending = true;
        generation = ++state_->generation;
    }
    std::weak_ptr<State> weakState = state_;
    Queue* queue = &queue_;
    TimerThread::shared().add(SteadyClock::now() + delay, [weakState, generation, queue] {
        // The queue is only known to live as long as the timer: hand the firing over under the
        // state's lock, which cancel() takes, and only while this schedule is still pending.
        auto handing = weakState.lock();
        if (!handing)
            return;
        std::lock_guard handOff(handing->mutex);
        if (!handing->pending || handing->generation != generation)
            return;
        queue->async([weakState, generation] {
            auto state = weakState.lock();
            if (!state)
                return;
            Task task;
            {
                std::lock_guard lock(state->mutex);
                if (!state->pending || state->generation != generation)
                    return; // cancelled or scheduled again since
                state->pending = false;
                state->running = true;
                state->runner = std::this_thread::get_id();
                task = std::move(state->task);
            }
            task();
            std::lock_guard lock(state->mutex);
            state->running = false;
            state->runner = {};
            state->finished.notify_all();
        });
    });
}

void Timer::cancel() {
    std::unique_lock lock(state_->mutex);
    state_->pending = false;
    ++state_->generation;
    state_->task = nullptr;
    // From the task itself there is nothing to wait for.
    if (state_->runner == std::this_thread::get_id())
        return;
    state_->finished.wait(lock, [&] { return !state_->running; });
}

bool Timer::isScheduled() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending;
}

} // namespace dispatch
