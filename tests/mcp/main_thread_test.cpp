// The hand-over of closures from worker threads to the main thread (the
// test's own thread), under contention and across Wake.
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "mcp/main_thread.h"

namespace {

using Kel::Mcp::TMainThread;
using namespace std::chrono_literals;

// Far longer than any wait below should last; reaching it means a wake-up was lost.
constexpr auto kNever = std::chrono::milliseconds(60000);

template <class Done>
void PumpUntil(Done done) {
    while (!done()) TMainThread::WaitAndPump(kNever);
}

TEST(MainThread, ConcurrentHandOversRunOnTheMainThreadAndAnswerTheirOwnCaller) {
    constexpr int kWorkers = 16;
    constexpr int kCalls = 300;
    const auto main = std::this_thread::get_id();
    int ran = 0;  // touched only on the main thread, so needs no lock
    std::atomic<int> workersDone{0};
    std::atomic<int> wrongThread{0};
    std::atomic<int> wrongAnswer{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kCalls; ++i) {
                const int mine = w * kCalls + i;
                int answer = -1;
                try {
                    TMainThread::Run([&] {
                        if (std::this_thread::get_id() != main || !TMainThread::IsMainThread()) ++wrongThread;
                        ++ran;
                        if (mine % 7 == 0) throw std::runtime_error(std::to_string(mine));
                        answer = mine;
                    });
                } catch (const std::runtime_error& e) {
                    answer = std::stoi(e.what());
                }
                if (answer != mine) ++wrongAnswer;
            }
            ++workersDone;
            // The last one wakes the pump loop, which waits for work otherwise.
            TMainThread::Wake();
        });
    }
    PumpUntil([&] { return workersDone == kWorkers; });
    for (auto& t : workers) t.join();
    EXPECT_EQ(ran, kWorkers * kCalls);
    EXPECT_EQ(wrongThread, 0);
    EXPECT_EQ(wrongAnswer, 0);
}

TEST(MainThread, WakeEndsAWaitAndIsKeptWhenNobodyWaits) {
    // Kept: the next wait returns at once with nothing run.
    TMainThread::Wake();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TMainThread::WaitAndPump(kNever), 0);
    // From another thread while the main thread sleeps.
    auto waker = std::async(std::launch::async, [] {
        std::this_thread::sleep_for(50ms);
        TMainThread::Wake();
    });
    EXPECT_EQ(TMainThread::WaitAndPump(kNever), 0);
    waker.get();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNever / 2);
    // A wake is used up: this wait runs until its (short) timeout.
    EXPECT_EQ(TMainThread::WaitAndPump(1ms), 0);
}

TEST(MainThread, ClosuresMayPumpAndCallsFromTheMainThreadRunAtOnce) {
    bool inlineRan = false;
    TMainThread::Run([&] { inlineRan = true; });
    EXPECT_TRUE(inlineRan);

    std::atomic<bool> innerQueued{false};
    std::thread inner;
    int order = 0;
    int innerAt = 0;
    int outerEnd = 0;
    auto outer = std::async(std::launch::async, [&] {
        TMainThread::Run([&] {
            // Queue another hand-over and run it from inside this one.
            inner = std::thread([&] {
                innerQueued = true;
                TMainThread::Run([&] { innerAt = ++order; });
            });
            while (innerAt == 0) TMainThread::WaitAndPump(5ms);
            outerEnd = ++order;
        });
        TMainThread::Wake();
    });
    PumpUntil([&] { return outer.wait_for(0ms) == std::future_status::ready; });
    outer.get();
    inner.join();
    EXPECT_TRUE(innerQueued);
    EXPECT_EQ(innerAt, 1);
    EXPECT_EQ(outerEnd, 2);
}

}  // namespace
