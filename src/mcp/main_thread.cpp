#include "mcp/main_thread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace Kel::Mcp {

namespace {

struct THandOver {
    const std::function<void()>* work = nullptr;
    std::exception_ptr failure;
    bool done = false;
};

struct TQueue {
    std::mutex lock;
    std::condition_variable arrived;   // main thread waits for work
    std::condition_variable finished;  // workers wait for their closure
    std::deque<THandOver*> pending;
    std::thread::id main = std::this_thread::get_id();
};

TQueue& Queue() {
    static TQueue queue;
    return queue;
}

// Taken while the library is loaded, which happens on the main thread.
const bool kMainThreadNamed = (Queue(), true);

}  // namespace

void TMainThread::SetMainThread() {
    std::lock_guard guard(Queue().lock);
    Queue().main = std::this_thread::get_id();
}

bool TMainThread::IsMainThread() {
    std::lock_guard guard(Queue().lock);
    return Queue().main == std::this_thread::get_id();
}

void TMainThread::Run(const std::function<void()>& work) {
    if (IsMainThread()) {
        work();
        return;
    }
    TQueue& q = Queue();
    THandOver handOver;
    handOver.work = &work;
    std::unique_lock guard(q.lock);
    q.pending.push_back(&handOver);
    q.arrived.notify_all();
    q.finished.wait(guard, [&] { return handOver.done; });
    if (handOver.failure) std::rethrow_exception(handOver.failure);
}

int TMainThread::Pump() {
    TQueue& q = Queue();
    int ran = 0;
    for (;;) {
        THandOver* next = nullptr;
        {
            std::lock_guard guard(q.lock);
            if (q.pending.empty()) break;
            next = q.pending.front();
            q.pending.pop_front();
        }
        try {
            (*next->work)();
        } catch (...) {
            next->failure = std::current_exception();
        }
        {
            std::lock_guard guard(q.lock);
            next->done = true;
        }
        q.finished.notify_all();
        ++ran;
    }
    return ran;
}

int TMainThread::WaitAndPump(std::chrono::milliseconds timeout) {
    TQueue& q = Queue();
    {
        std::unique_lock guard(q.lock);
        q.arrived.wait_for(guard, timeout, [&] { return !q.pending.empty(); });
    }
    return Pump();
}

}  // namespace Kel::Mcp
