// Loading and saving a large drawing (100,000 lines and 10,000 polylines of
// 20 points) in JSON and in the binary container, through the reference
// host. Counters give the figures the formats are held to:
//   json_load_vs_nlohmann   JSON load time / nlohmann's parse of the same text (target <= 2.0)
//   binary_vs_json_load     binary load time / JSON load time (target <= 0.2)
//   bytes_per_line          heap bytes a loaded line item costs (target <= 320)
#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "host/host_document.h"

namespace {

std::atomic<std::int64_t> gLiveBytes{0};

}  // namespace

// Counting allocator: every heap byte the benchmark's code asks for.
void* operator new(std::size_t size) {
    void* p = std::malloc(size + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    gLiveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - 16;
    gLiveBytes.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)), std::memory_order_relaxed);
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using Kel::Host::THostLabel;
// Ratios are taken on this thread's CPU time: on a shared machine wall time
// measures the neighbours as much as the code. (The crossing computation a
// load starts runs on the document's worker thread and is not counted.)
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kLines = 100'000;
constexpr int kPolylines = 10'000;
constexpr int kVertices = 20;

// Short strokes scattered over a 2 m square, as in a real plan: the
// crossings the document computes after loading stay in the tens of thousands.
std::unique_ptr<THostLabel> BuildDrawing(int lines, int polylines) {
    auto doc = std::make_unique<THostLabel>();
    doc->SetEditorMode(Kel::Types::TKELEditorMode::emDrawing);
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::int64_t> position(0, 2'000'000);
    std::uniform_int_distribution<std::int64_t> step(-10'000, 10'000);
    for (int i = 0; i < lines; ++i) {
        const std::int64_t x = position(random), y = position(random);
        doc->NewLine(x, y, x + step(random), y + step(random));
    }
    std::vector<std::int64_t> xy(2 * kVertices);
    for (int i = 0; i < polylines; ++i) {
        xy[0] = position(random);
        xy[1] = position(random);
        for (std::size_t k = 2; k < xy.size(); ++k) xy[k] = xy[k - 2] + step(random);
        doc->NewPolyLine(xy.data(), 2 * kVertices - 1);
    }
    return doc;
}

// The texts are made once: building the drawing is not what is measured.
const std::string& JsonText() {
    static const std::string text = BuildDrawing(kLines, kPolylines)->ToJsonText(false);
    return text;
}
const std::vector<std::uint8_t>& BinaryBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        THostLabel doc;
        doc.ReadJsonText(JsonText());
        return doc.ToBinary();
    }();
    return bytes;
}

template <class F>
double BestSeconds(int runs, F&& f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double start = ThreadSeconds();
        f();
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

double NlohmannParseSeconds() {
    return BestSeconds(1, [] {
        auto value = nlohmann::ordered_json::parse(JsonText());
        benchmark::DoNotOptimize(value);
    });
}

double JsonLoadSeconds() {
    return BestSeconds(1, [] {
        THostLabel doc;
        doc.ReadJsonText(JsonText());
    });
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = JsonText();
    for (auto _ : state) {
        auto value = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_JsonLoad(benchmark::State& state) {
    const std::string& text = JsonText();
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<THostLabel>();
        const double start = ThreadSeconds();
        doc->ReadJsonText(text);
        ours += ThreadSeconds() - start;
        state.PauseTiming();
        doc.reset();
        reference += NlohmannParseSeconds();
        state.ResumeTiming();
    }
    state.counters["json_load_vs_nlohmann"] = ours / reference;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_BinaryLoad(benchmark::State& state) {
    const auto& bytes = BinaryBytes();
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<THostLabel>();
        const double start = ThreadSeconds();
        doc->ReadBinary(bytes);
        ours += ThreadSeconds() - start;
        state.PauseTiming();
        doc.reset();
        reference += JsonLoadSeconds();
        state.ResumeTiming();
    }
    state.counters["binary_vs_json_load"] = ours / reference;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_JsonSave(benchmark::State& state) {
    THostLabel doc;
    doc.ReadBinary(BinaryBytes());
    for (auto _ : state) benchmark::DoNotOptimize(doc.ToJsonText(false));
}

void BM_BinarySave(benchmark::State& state) {
    THostLabel doc;
    doc.ReadBinary(BinaryBytes());
    for (auto _ : state) benchmark::DoNotOptimize(doc.ToBinary());
}

// Heap bytes of a loaded drawing of lines only, per line, once the
// document's crossing list is complete; an empty drawing's cost is taken off.
std::int64_t LoadedBytes(const std::vector<std::uint8_t>& bytes) {
    const std::int64_t before = gLiveBytes.load();
    auto doc = std::make_unique<THostLabel>();
    doc->ReadBinary(bytes);
    doc->WaitIntersections();
    return gLiveBytes.load() - before;
}

void BM_MemoryPerLine(benchmark::State& state) {
    const auto lines = BuildDrawing(kLines, 0)->ToBinary();
    const auto empty = BuildDrawing(0, 0)->ToBinary();
    double perLine = 0;
    for (auto _ : state) perLine = static_cast<double>(LoadedBytes(lines) - LoadedBytes(empty)) / kLines;
    state.counters["bytes_per_line"] = perLine;
}

BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JsonLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JsonSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoryPerLine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
