// libFuzzer entry point for the Gantt reader of load_gantt: any text gives
// a chart whose bars end no earlier than they start, within the limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagrams/gantt_bars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto chart =
        Kel::Diagramparsers::ReadGanttBars(std::string_view(reinterpret_cast<const char*>(data), size));
    if (chart.bars.size() > Kel::Diagramparsers::kMaxGanttBars) std::abort();
    for (const auto& bar : chart.bars) {
        if (bar.end < bar.start || bar.end - bar.start > 36525) std::abort();
        if (bar.milestone && bar.end != bar.start) std::abort();
    }
    return 0;
}
