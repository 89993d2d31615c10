// The engine's share of a pointer event in the browser editor, on drawings of
// mixed item kinds: one drag step of a selected item with the end snap asked
// at the pointer (what each coalesced move costs the server), and a line
// drawn by two presses and taken back by one undo.
#include <benchmark/benchmark.h>

#include <cmath>

#include "document/base_item.h"
#include "selection/mixed_drawing.h"

namespace {

using Kel::Host::THostLabel;
using Kel::Types::TKELEdAction;

std::unique_ptr<THostLabel> Drawing(std::int64_t count) {
    auto doc = std::make_unique<THostLabel>();
    const auto options = doc->GetOptions();
    doc->SetOptions({});
    const auto side = static_cast<std::int64_t>(3'000'000 * std::sqrt(static_cast<double>(count) / 100'000.0));
    Kel::Testing::Selection::AddMixedItems(*doc, static_cast<std::size_t>(count), 42,
                                           {.side = side, .largest = 20'000, .barcodes = false});
    doc->SetOptions(options);
    return doc;
}

void BM_DragStepWithSnap(benchmark::State& state) {
    auto doc = Drawing(state.range(0));
    Kel::Base::TLVXBaseItem* box = doc->NewRectangle(10'000, 10'000, 8'000, 6'000);
    doc->SetSelection(box, Kel::Types::TKELItemState::isSelected);
    doc->PickEditor(12'000, 12'000, 300, false, false);  // a press on the selection: the drag starts
    std::int64_t step = 1'000, x = 12'000;
    for (auto _ : state) {
        Kel::Types::TKELRef ref;
        ref.Reset(true);
        benchmark::DoNotOptimize(doc->SearchPoint(x + step, 12'000, 500, Kel::Types::TKELSnap::snEnd, ref, true));
        doc->MoveEditor(step, 0, 0, 0, false, false);
        x += step;
        step = -step;
    }
    doc->UpEditor(x, 12'000);
}
BENCHMARK(BM_DragStepWithSnap)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_LineByTwoPressesAndUndo(benchmark::State& state) {
    auto doc = Drawing(state.range(0));
    for (auto _ : state) {
        doc->SetAction(TKELEdAction::eaLine);
        doc->PickEditor(1'000, 2'000, 300, false, false);
        doc->PickEditor(9'000, 4'000, 300, false, false);
        doc->Undo();
        doc->WaitIntersections();
    }
}
BENCHMARK(BM_LineByTwoPressesAndUndo)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
