// Cost of advancing a point along a long Bézier path, once the path is set.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "animation/path_animator.h"

namespace {

using namespace Kel::PathAnimation;

// A connected, wavy chain of cubic Béziers with varying lengths and speeds,
// so the segments' time shares differ and the lookup cannot be guessed.
std::vector<TPathSegment> WavyBezierPath(int count) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> jitter(-5.0, 5.0);
    std::uniform_real_distribution<double> speed(0.5, 3.0);
    std::vector<TPathSegment> path;
    path.reserve(static_cast<std::size_t>(count));
    TPoint2D p{0, 0};
    for (int i = 0; i < count; ++i) {
        TPathSegment s;
        s.StartPoint = p;
        s.ControlPoint1 = {p.X + 3 + jitter(rng), p.Y + 8 + jitter(rng)};
        s.ControlPoint2 = {p.X + 7 + jitter(rng), p.Y - 8 + jitter(rng)};
        s.EndPoint = {p.X + 10 + jitter(rng), p.Y + jitter(rng)};
        s.SpeedFactor = speed(rng);
        p = s.EndPoint;
        path.push_back(s);
    }
    return path;
}

constexpr int kSegments = 1000;
constexpr double kTotalTime = 100.0;
// 100 000 updates per run: every segment is visited about a hundred times.
constexpr double kFrame = kTotalTime / 100000.0;

void BM_UpdateBezierPath(benchmark::State& state) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptBezier, WavyBezierPath(kSegments));
    animator.SetEasing(static_cast<TPathEasing>(state.range(0)));
    animator.SetTiming(kTotalTime, 1.0);
    double x = 0, y = 0, rotation = 0;
    for (auto _ : state) {
        if (!animator.Update(kFrame, x, y, rotation)) {
            animator.Reset();
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(rotation);
    }
}
BENCHMARK(BM_UpdateBezierPath)
    ->ArgName("easing")
    ->Arg(static_cast<int>(TPathEasing::peLinear))
    ->Arg(static_cast<int>(TPathEasing::peEaseInOut));

// Random access: every call lands on an unrelated segment.
void BM_CalculatePositionRandomTimes(benchmark::State& state) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptBezier, WavyBezierPath(kSegments));
    animator.SetTiming(kTotalTime, 1.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> time(0.0, kTotalTime);
    std::vector<double> times(4096);
    for (double& t : times) {
        t = time(rng);
    }
    double x = 0, y = 0, rotation = 0;
    std::size_t n = 0;
    for (auto _ : state) {
        animator.CalculatePosition(times[n++ & 4095], x, y, rotation);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(rotation);
    }
}
BENCHMARK(BM_CalculatePositionRandomTimes);

// For scale: setting the path measures every segment once.
void BM_SetBezierPath(benchmark::State& state) {
    const std::vector<TPathSegment> path = WavyBezierPath(kSegments);
    TPathAnimator animator;
    for (auto _ : state) {
        animator.SetPath(TPathType::ptBezier, path);
        benchmark::DoNotOptimize(animator.GetPathLength());
    }
}
BENCHMARK(BM_SetBezierPath)->Unit(benchmark::kMicrosecond);

}  // namespace
