// Picking, nearest-end snapping and window selection on drawings of mixed
// item kinds, through the spatial index and through the scan of every item
// that defines them, in the same run; and a move of 10,000 selected items of
// a 100,000-item drawing followed by the next pick (which brings the index
// up to date). Before timing, each size checks that both ways give the
// same answers to 2,000 queries and stops the program if they do not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "document/base_item.h"
#include "selection/mixed_drawing.h"

namespace {

using Kel::Host::THostLabel;
using Kel::Types::TKELRect;
using Kel::Types::TKELSnap;

constexpr std::int64_t kSide = 3'000'000;  // 3 m square: about 11 items per 10 cm square at 100,000

// One drawing per size, built once: undo and unique names are off while it
// is built (neither is what is measured).
THostLabel& Drawing(std::int64_t count) {
    static std::map<std::int64_t, std::unique_ptr<THostLabel>> drawings;
    auto& slot = drawings[count];
    if (!slot) {
        slot = std::make_unique<THostLabel>();
        const auto options = slot->GetOptions();
        slot->SetOptions({});
        // The side grows with the count so that the density stays that of a drawing.
        const double scale = std::sqrt(static_cast<double>(count) / 100'000.0);
        Kel::Testing::Selection::AddMixedItems(
            *slot, static_cast<std::size_t>(count), 42,
            {.side = static_cast<std::int64_t>(kSide * scale), .largest = 20'000, .barcodes = false});
        slot->SetOptions(options);
    }
    return *slot;
}

std::int64_t SideOf(std::int64_t count) {
    return static_cast<std::int64_t>(kSide * std::sqrt(static_cast<double>(count) / 100'000.0));
}

struct Query {
    std::int64_t x, y;
};

std::vector<Query> Queries(std::int64_t count) {
    std::mt19937_64 random(9);
    std::uniform_int_distribution<std::int64_t> position(0, SideOf(count));
    std::vector<Query> out(4'096);
    for (auto& q : out) q = {position(random), position(random)};
    return out;
}

void CheckSame(THostLabel& doc, std::int64_t count) {
    static std::map<std::int64_t, bool> checked;
    if (checked[count]) return;
    checked[count] = true;
    const auto queries = Queries(count);
    for (std::size_t i = 0; i < 2'000; ++i) {
        const auto& q = queries[i];
        Kel::Types::TKELRef a, b;
        a.Reset(true);
        b.Reset(true);
        doc.SetIndexedSearch(true);
        auto* pickA = doc.ItemAt(q.x, q.y, 500, true);
        const bool snapA = doc.SearchPoint(q.x, q.y, 2'000, TKELSnap::snEnd, a, false);
        const auto bandA = doc.ItemsInRect(TKELRect(q.x, q.y, q.x + 50'000, q.y + 50'000), false);
        doc.SetIndexedSearch(false);
        auto* pickB = doc.ItemAt(q.x, q.y, 500, true);
        const bool snapB = doc.SearchPoint(q.x, q.y, 2'000, TKELSnap::snEnd, b, false);
        const auto bandB = doc.ItemsInRect(TKELRect(q.x, q.y, q.x + 50'000, q.y + 50'000), false);
        doc.SetIndexedSearch(true);
        if (pickA != pickB || snapA != snapB || a.bX != b.bX || a.bY != b.bY || bandA != bandB) {
            std::fprintf(stderr, "index and scan differ at %lld,%lld\n", static_cast<long long>(q.x),
                         static_cast<long long>(q.y));
            std::abort();
        }
    }
}

template <class Run>
void Measure(benchmark::State& state, bool indexed, Run run) {
    const std::int64_t count = state.range(0);
    THostLabel& doc = Drawing(count);
    CheckSame(doc, count);
    doc.SetIndexedSearch(indexed);
    const auto queries = Queries(count);
    std::size_t i = 0;
    for (auto _ : state) {
        run(doc, queries[i++ % queries.size()]);
    }
    doc.SetIndexedSearch(true);
    state.SetItemsProcessed(state.iterations());
}

void Pick(benchmark::State& state, bool indexed) {
    Measure(state, indexed, [](THostLabel& doc, const Query& q) {
        benchmark::DoNotOptimize(doc.ItemAt(q.x, q.y, 500, true));
    });
}

void SnapEnd(benchmark::State& state, bool indexed) {
    Measure(state, indexed, [](THostLabel& doc, const Query& q) {
        Kel::Types::TKELRef ref;
        ref.Reset(true);
        benchmark::DoNotOptimize(doc.SearchPoint(q.x, q.y, 2'000, TKELSnap::snEnd, ref, false));
    });
}

void Window(benchmark::State& state, bool indexed) {
    Measure(state, indexed, [](THostLabel& doc, const Query& q) {
        benchmark::DoNotOptimize(doc.ItemsInRect(TKELRect(q.x, q.y, q.x + 50'000, q.y + 50'000), false));
    });
}

void BM_PickIndexed(benchmark::State& s) { Pick(s, true); }
void BM_PickScan(benchmark::State& s) { Pick(s, false); }
void BM_SnapEndIndexed(benchmark::State& s) { SnapEnd(s, true); }
void BM_SnapEndScan(benchmark::State& s) { SnapEnd(s, false); }
void BM_WindowIndexed(benchmark::State& s) { Window(s, true); }
void BM_WindowScan(benchmark::State& s) { Window(s, false); }

BENCHMARK(BM_PickIndexed)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickScan)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapEndIndexed)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapEndScan)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowIndexed)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowScan)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// 10,000 of the 100,000 items selected and moved by one step (alternately
// there and back), one undo step each, then one pick through the index.
void BM_MoveTenThousand(benchmark::State& state) {
    THostLabel& doc = Drawing(100'000);
    doc.ClearSelection(false);
    for (std::int32_t i = 1; i <= doc.GetItemsCount(); i += 10) doc.AddToSelection(doc.GetItem(i), false);
    std::int64_t step = 1'000;
    for (auto _ : state) {
        doc.MoveBaseSelection(step, step, false, false);
        step = -step;
        benchmark::DoNotOptimize(doc.ItemAt(1'000'000, 1'000'000, 500, true));
    }
    doc.ClearSelection(false);
    doc.Clear({Kel::Types::TKELClear::cleUndoRedo}, false);
    state.counters["selected"] = 10'000;
}
BENCHMARK(BM_MoveTenThousand)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
