// The pointer-move filter: a move passes unless it is both sooner and
// nearer than the limits after the last move let through; dropped moves
// do not become the new reference.
#include <gtest/gtest.h>

#include <chrono>

#include "editing/mouse_filter.h"

namespace {

using Kel::Base::TMouseFilter;
using Kel::Base::TMouseFilterS;
using namespace std::chrono_literals;

struct TFakeClock {
    std::chrono::steady_clock::time_point now{};
    auto Source() {
        return [this] { return now; };
    }
};

TEST(MouseFilter, MovesPassUnlessBothSoonerAndNearer) {
    TFakeClock clock;
    TMouseFilter filter(clock.Source());
    filter.Enabled = true;
    struct Step {
        std::chrono::milliseconds after;
        int x, y;
        bool passes;
    };
    const Step steps[] = {
        {0ms, 100, 100, true},    // the first move always passes
        {10ms, 102, 101, false},  // 10 ms, 2.2 units
        {10ms, 103, 103, false},  // 20 ms after the last one let through, 4.2 units
        {10ms, 103, 104, true},   // 30 ms, exactly 5 units: not nearer
        {49ms, 104, 104, false},
        {1ms, 104, 104, true},    // 50 ms: not sooner
        {1ms, 90, 104, true},     // far at once
    };
    for (const auto& s : steps) {
        clock.now += s.after;
        EXPECT_EQ(filter.FilterMouseMove(s.x, s.y), s.passes) << s.x << "," << s.y;
    }
    EXPECT_EQ(filter.LastPosition(), std::make_pair(90, 104));
}

TEST(MouseFilter, SwitchedOffOrResetEveryMovePassesOnce) {
    TFakeClock clock;
    TMouseFilterS filter(clock.Source());
    EXPECT_FALSE(filter.Enabled);
    EXPECT_TRUE(filter.FilterMouseMove(1.0, 1.0));
    EXPECT_TRUE(filter.FilterMouseMove(1.0, 1.0)) << "off: nothing is dropped";
    EXPECT_EQ(filter.LastPosition(), std::make_pair(-1.0, -1.0)) << "and nothing remembered";
    filter.Enabled = true;
    EXPECT_TRUE(filter.FilterMouseMove(1.0, 1.0));
    EXPECT_FALSE(filter.FilterMouseMove(1.5, 1.0));
    filter.ResetPos();
    EXPECT_EQ(filter.LastPosition(), std::make_pair(-1.0, -1.0));
    EXPECT_TRUE(filter.FilterMouseMove(1.5, 1.0));
    filter.MinDistanceBetweenUpdates = 0.25;
    EXPECT_TRUE(filter.FilterMouseMove(1.5, 1.3)) << "the limits are settings";
}

}  // namespace
