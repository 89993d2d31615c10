// load_gantt: a Mermaid or PlantUML Gantt chart drawn as bars on a time
// axis, task names on the left, sections as headings, milestones as
// diamonds. The chart is laid out in millimetres on a drawing of its own
// and replaces the served one only when it holds at least one task.

#include <algorithm>
#include <cmath>
#include <string>

#include "cmd_mcp_tools.h"
#include "diagrams/gantt_bars.h"
#include "document/base_item.h"
#include "core/units.h"
#include "document/measure.h"
#include "host/text_items_layout.h"
#include "host/text_measure_ft.h"
#include "items/text/base_text.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseLabel;
using Kel::Diagramparsers::TGanttChart;

constexpr std::size_t kMaxGanttText = 200000;
// These are layout sizes in millimetres: the outer margin, the task-name column, the width of the
// time axis, the row height and the bar height.
constexpr double kMargin = 10, kNames = 60, kWidth = 180, kRow = 8, kBar = 5;

// Converts millimetres to thousandths, rounded; for example, 2.5 mm becomes 2500.
std::int64_t Mm(double mm) { return std::llround(mm * 1000.0); }

// Places one text item at (x, y) in millimetres, with the given font height, weight and alignment,
// and lays it out at once.
void Text(Kel::Host::THostLabel& doc, double x, double y, const std::string& text, double size, bool bold,
          Kel::Types::TKELHorzAlign align = Kel::Types::TKELHorzAlign::haLeft) {
    auto* item = dynamic_cast<Kel::Text::TLVXBaseText*>(doc.NewText(Mm(x), Mm(y)));
    item->SetFontHeight(static_cast<float>(size));
    item->SetBold(bold);
    item->SetHorzAlign(align);
    item->SetText(text);
    Kel::Host::LayoutTextKinds(Kel::Host::DefaultTextMeasurer(), *item);
}

// The chart on a drawing of its own, in millimetres.
void Draw(const TGanttChart& chart, Kel::Host::THostLabel& doc) {
    // The day range covers every bar. This needs at least one bar, which the caller guarantees by
    // returning early on an empty chart.
    std::int32_t first = chart.bars.front().start, last = chart.bars.front().end;
    for (const auto& b : chart.bars) first = std::min(first, b.start), last = std::max(last, b.end);
    // A span of zero days is widened to one, so the division below never divides by zero. For
    // example, a start and end both on day 100 make last 101, and the day width 180 mm.
    last = std::max(last, first + 1);
    // For example, a 30-day span gives 180 / 30 = 6 mm per day.
    const double dayWidth = kWidth / (last - first);
    const double x0 = kMargin + kNames;
    double y = kMargin;
    if (!chart.title.empty()) {
        Text(doc, kMargin, y, chart.title, 6, true);
        y += 10;
    }
    // The axis: a tick every step days, the step the smallest that leaves
    // room for a date under it.
    int step = 365;
    // With 6 mm per day, step 1 gives 6 and step 2 gives 12, both under 20, while step 7 gives 42,
    // so the step is 7 days. If no step reaches 20 mm, it stays 365.
    for (int s : {1, 2, 7, 14, 28, 56, 91, 182, 365})
        if (s * dayWidth >= 20) {
            step = s;
            break;
        }
    const double axisY = y + 5;
    doc.NewLine(Mm(x0), Mm(axisY), Mm(x0 + kWidth), Mm(axisY));
    // Ticks run from the first day up to and including the last, stepping by step days. Each date
    // is centred above its tick, half a millimetre below the current y.
    for (std::int32_t day = first; day <= last; day += step) {
        Kel::CheckCancelled();
        const double x = x0 + (day - first) * dayWidth;
        doc.NewLine(Mm(x), Mm(axisY - 1.5), Mm(x), Mm(axisY));
        Text(doc, x, y - 0.5, Kel::Diagramparsers::GanttDate(day), 2.5, false, Kel::Types::TKELHorzAlign::haCenter);
    }
    y = axisY + 3;
    std::string section;
    for (const auto& b : chart.bars) {
        Kel::CheckCancelled();
        // A heading is written only when a non-empty section name differs from the last heading. A
        // bar with no section keeps the current heading, and a section that comes back after
        // another one gets its heading again.
        if (b.section != section && !b.section.empty()) {
            section = b.section;
            Text(doc, kMargin, y + 1.5, section, 4, true);
            y += kRow;
        }
        Text(doc, kMargin + 3, y + 2, b.name, 3.5, false);
        const double bx = x0 + (b.start - first) * dayWidth;
        if (b.milestone) {
            // The milestone is a diamond centred on the task's start day with a half-width of kBar
            // / 2 = 2.5 mm. It is given as four x, y pairs: top, right, bottom and left.
            const double cy = y + kRow / 2, r = kBar / 2;
            const std::int64_t diamond[] = {Mm(bx), Mm(cy - r), Mm(bx + r), Mm(cy), Mm(bx), Mm(cy + r), Mm(bx - r), Mm(cy)};
            auto* item = doc.NewPolygon(diamond, 7);
            dynamic_cast<Kel::Base::TLVX2DItem&>(*item).SetBackColor(0xFF000000);
        } else {
            // A bar is at least 0.5 mm wide, so a zero-length task still shows.
            auto* item = doc.NewRectangle(Mm(bx), Mm(y + (kRow - kBar) / 2), Mm(std::max((b.end - b.start) * dayWidth, 0.5)), Mm(kBar));
            auto& bar = dynamic_cast<Kel::Base::TLVX2DItem&>(*item);
            // The colour is chosen in order of precedence: critical before done before active,
            // with a plain colour otherwise.
            bar.SetBackColor(b.critical ? 0xFFD9534F : b.done ? 0xFFB0B0B0 : b.active ? 0xFF2E86DE : 0xFF5DADE2);
            bar.SetFilled(true);
        }
        y += kRow;
    }
    // The page is set to the chart's extent; its width is always 10 + 60 + 180 + 10 = 260 mm.
    doc.Measure().SetWidth(static_cast<float>(x0 + kWidth + kMargin));
    doc.Measure().SetHeight(static_cast<float>(y + kMargin));
}

}  // namespace

void RegisterGanttTools(Kel::Mcp::TLVXMCPServer& server) {
    server.RegisterTool(
        "load_gantt",
        "Draws a Gantt chart as bars on a time axis, replacing the drawing: Mermaid text starting with \"gantt\" "
        "(dateFormat YYYY-MM-DD; tasks as 'Name :id, 2024-01-01, 5d', ':after id, 2w' or ':2024-01-10'; tags done, "
        "active, crit, milestone) or PlantUML @startgantt text ('Project starts 2024-01-01', '[Task] lasts 5 days', "
        "'[B] starts at [A]'s end', '-- Section --'). Reports the tasks drawn and every line it could not use.",
        Schema({{"text", TextProp("the whole chart text", kMaxGanttText)}}, {"text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"text"});
            const auto text = OptionalText(args, "text", kMaxGanttText);
            // Checked here as well as in the schema, so an absent text is reported by name.
            if (!text) throw TBadArgument{"missing argument 'text'"};
            const TGanttChart chart = Kel::Diagramparsers::ReadGanttBars(*text);
            TJsonValue diagnostics = TJsonValue::array();
            for (const auto& d : chart.diagnostics) diagnostics.push_back(d);
            // An empty chart returns an error result before Draw, which needs at least one bar,
            // and the served drawing is left as it was.
            if (chart.bars.empty()) {
                TJsonValue result = Structured("Nothing to draw: no task with dates that can be read",
                                               {{"loaded", false}, {"items_created", 0}, {"tasks", 0}, {"diagnostics", diagnostics}});
                result["isError"] = true;
                return result;
            }
            Kel::Host::THostLabel doc;
            // Millimetre units on the separate drawing make the thousandths from Mm into
            // millimetres.
            doc.SetEditorMode(Kel::Types::TKELEditorMode::emFlowChart);
            doc.SetUnits(Kel::Types::TKELUnits::unMM);
            Draw(chart, doc);
            label.BeginUpdate();
            // The served drawing is replaced by the built chart only after Draw has finished.
            Host(label).ReadBinary(doc.ToBinary());
            // The range is recomputed here without Draw's one-day widening. The reported last day
            // is last - 1, but never before first; for example, first 10 and last 10 give max(10,
            // 9) = 10.
            std::int32_t first = chart.bars.front().start, last = chart.bars.front().end;
            for (const auto& b : chart.bars) first = std::min(first, b.start), last = std::max(last, b.end);
            // items_created is the whole item count after the replacement, which is every item the
            // chart drew.
            TJsonValue structured = {{"loaded", true},
                                     {"items_created", label.GetItemsCount()},
                                     {"tasks", chart.bars.size()},
                                     {"first_day", Kel::Diagramparsers::GanttDate(first)},
                                     {"last_day", Kel::Diagramparsers::GanttDate(std::max(first, last - 1))},
                                     {"diagnostics", diagnostics}};
            std::string summary = "Drew " + std::to_string(chart.bars.size()) + " tasks from " +
                                  structured["first_day"].get<std::string>() + " to " +
                                  structured["last_day"].get<std::string>();
            if (!diagnostics.empty()) summary += "; " + std::to_string(diagnostics.size()) + " diagnostics";
            return Structured(summary, std::move(structured));
        }));
}

}  // namespace Kel::Tool::Mcp
