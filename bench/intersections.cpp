// Crossings of 10,000 random short segments: the sort-and-sweep broad phase
// against the all-pairs reference. The broad phase must give the identical
// list (checked on every run) and be at least 20 times faster (counter
// all_pairs_vs_broad_phase).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "document/intersections.h"

namespace {

using Kel::Base::ComputeCrossings;
using Kel::Base::ComputeCrossingsAllPairs;
using Kel::Base::TItemGeometry;
using Clock = std::chrono::steady_clock;

// Segments up to 20 mm long scattered over a 1 m square: a drawing-like
// density with a few thousand crossings.
const std::vector<TItemGeometry>& Segments() {
    static const std::vector<TItemGeometry> items = [] {
        // The fixed seed gives the same segments on every run, which makes the reference list
        // repeatable.
        std::mt19937_64 random(7);
        std::uniform_int_distribution<std::int64_t> position(0, 1'000'000);
        std::uniform_int_distribution<std::int64_t> offset(-20'000, 20'000);
        std::vector<TItemGeometry> out(10'000);
        for (std::size_t i = 0; i < out.size(); ++i) {
            auto& g = out[i];
            g.fInID = static_cast<std::int32_t>(i + 1);
            g.fShape = TItemGeometry::TShape::gsSegments;
            const std::int64_t x = position(random), y = position(random);
            g.fVertices = {{x, y}, {x + offset(random), y + offset(random)}};
            // Bounds are computed after the vertices are set, so they cover both endpoints.
            g.ComputeBounds();
        }
        return out;
    }();
    return items;
}

// The all-pairs result is computed once. The time of that single run is kept in a static and
// handed back through the optional out parameter.
const std::vector<Kel::Base::TIntSecPoint>& Reference(double* seconds = nullptr) {
    static double elapsed = 0;
    static const auto crossings = [] {
        const auto start = Clock::now();
        auto result = ComputeCrossingsAllPairs(Segments());
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        return result;
    }();
    if (seconds) *seconds = elapsed;
    return crossings;
}

void BM_CrossingsAllPairs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ComputeCrossingsAllPairs(Segments()));
    // The crossings count comes from the cached reference, not from the timed calls.
    state.counters["crossings"] = static_cast<double>(Reference().size());
}

void BM_CrossingsBroadPhase(benchmark::State& state) {
    double allPairs = 0;
    // Calling Reference before the loop keeps the first all-pairs computation out of the broad
    // phase's timings.
    const auto& reference = Reference(&allPairs);
    double total = 0;
    for (auto _ : state) {
        // Only the ComputeCrossings call is timed, not the comparison, so the ratio compares
        // computation alone.
        const auto start = Clock::now();
        const auto result = ComputeCrossings(Segments());
        total += std::chrono::duration<double>(Clock::now() - start).count();
        // Vector equality requires the same crossings in the same order. Any difference aborts the
        // whole program.
        if (result != reference) {
            std::fprintf(stderr, "broad phase differs from all pairs (%zu vs %zu crossings)\n", result.size(),
                         reference.size());
            std::abort();
        }
    }
    state.counters["crossings"] = static_cast<double>(reference.size());
    // The ratio is one all-pairs time divided by the mean broad-phase time. For example, 0.8 s
    // against 0.2 s over 10 iterations gives 0.8 / 0.02 = 40.
    state.counters["all_pairs_vs_broad_phase"] = allPairs / (total / static_cast<double>(state.iterations()));
}

// Iteration counts are fixed: 2 for the slow all-pairs run and 10 for the broad phase.
BENCHMARK(BM_CrossingsAllPairs)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CrossingsBroadPhase)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
