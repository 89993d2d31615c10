#pragma once

// A Gantt chart read for drawing as bars on a time axis: every task with its
// section, its first day and the day after its last, from Mermaid "gantt"
// text or PlantUML "@startgantt" text. Days are counted from 1970-01-01.
//
// Dates are read as YYYY-MM-DD (PlantUML also YYYY/MM/DD), durations in
// days or weeks; a task may start after others ("after a b" in Mermaid,
// "starts at [A]'s end" in PlantUML). Reading never raises: a line that
// cannot be used becomes a diagnostic, a task whose dates cannot be
// worked out is left out with one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kel::Diagramparsers {

struct TGanttBar {
    std::string id;
    std::string name;
    std::string section;  // empty outside any section
    std::int32_t start = 0;
    std::int32_t end = 0;  // the day after the last; equal to start for a milestone
    bool milestone = false;
    bool done = false;
    bool active = false;
    bool critical = false;
};

struct TGanttChart {
    std::string title;
    std::vector<TGanttBar> bars;
    std::vector<std::string> diagnostics;
};

// Longer charts are cut, with a diagnostic.
inline constexpr std::size_t kMaxGanttBars = 2000;

TGanttChart ReadGanttBars(std::string_view text);

// Day numbers and dates: "2024-03-01" <-> days from 1970-01-01; false for a
// text that is no date of the years 1900 ... 2199.
bool GanttDay(std::string_view text, std::int32_t& day);
std::string GanttDate(std::int32_t day);

}  // namespace Kel::Diagramparsers
