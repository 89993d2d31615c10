#include "mcp/main_thread.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Kel::Mcp {

namespace {

// Lives on the waiting worker's stack. Each worker waits on its own
// condition, so that finishing one closure wakes only the worker that
// handed it over, however many are queued.
struct THandOver {
    const std::function<void()>* work = nullptr;
    std::exception_ptr failure;
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
};

struct TQueue {
    std::mutex lock;
    std::condition_variable arrived;  // the main thread waits for work or a wake-up
    std::vector<THandOver*> pending;
    bool waiting = false;  // the main thread sleeps on `arrived`
    bool woken = false;    // a Wake not yet seen by WaitAndPump
    std::atomic<std::thread::id> main{std::this_thread::get_id()};
};

TQueue& Queue() {
    static TQueue queue;
    return queue;
}

// Taken while the library is loaded, which happens on the main thread.
const bool kMainThreadNamed = (Queue(), true);

int RunBatch(std::vector<THandOver*>& batch) {
    for (THandOver* next : batch) {
        try {
            (*next->work)();
        } catch (...) {
            next->failure = std::current_exception();
        }
        {
            std::lock_guard guard(next->lock);
            next->done = true;
            // Notified under the lock: the worker may destroy the hand-over
            // as soon as it sees `done`.
            next->finished.notify_one();
        }
    }
    const int ran = static_cast<int>(batch.size());
    batch.clear();
    return ran;
}

}  // namespace

void TMainThread::SetMainThread() { Queue().main = std::this_thread::get_id(); }

bool TMainThread::IsMainThread() { return Queue().main.load() == std::this_thread::get_id(); }

void TMainThread::Run(const std::function<void()>& work) {
    if (IsMainThread()) {
        work();
        return;
    }
    TQueue& q = Queue();
    THandOver handOver;
    handOver.work = &work;
    bool wake;
    {
        std::lock_guard guard(q.lock);
        q.pending.push_back(&handOver);
        wake = q.waiting;
        q.waiting = false;
    }
    if (wake) q.arrived.notify_one();
    {
        std::unique_lock guard(handOver.lock);
        handOver.finished.wait(guard, [&] { return handOver.done; });
    }
    if (handOver.failure) std::rethrow_exception(handOver.failure);
}

int TMainThread::Pump() {
    TQueue& q = Queue();
    int ran = 0;
    for (;;) {
        // A batch of its own, so that a closure may pump again.
        std::vector<THandOver*> batch;
        {
            std::lock_guard guard(q.lock);
            if (q.pending.empty()) break;
            batch.swap(q.pending);
        }
        ran += RunBatch(batch);
    }
    return ran;
}

int TMainThread::WaitAndPump(std::chrono::milliseconds timeout) {
    TQueue& q = Queue();
    {
        std::unique_lock guard(q.lock);
        if (q.pending.empty() && !q.woken) {
            q.waiting = true;
            q.arrived.wait_for(guard, timeout, [&] { return !q.pending.empty() || q.woken; });
            q.waiting = false;
        }
        q.woken = false;
    }
    return Pump();
}

void TMainThread::Wake() {
    TQueue& q = Queue();
    {
        std::lock_guard guard(q.lock);
        q.woken = true;
        q.waiting = false;
    }
    q.arrived.notify_one();
}

}  // namespace Kel::Mcp
