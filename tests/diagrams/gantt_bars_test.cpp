// Gantt charts read as bars on a time axis: the dates each task gets from
// Mermaid and PlantUML text, and what is reported instead of guessed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagrams/gantt_bars.h"

namespace {

using Kel::Diagramparsers::GanttDate;
using Kel::Diagramparsers::GanttDay;
using Kel::Diagramparsers::ReadGanttBars;

// Dates are written YYYY-MM-DD, and end is exclusive: a 5-day task from 2024-01-01 ends at
// 2024-01-06, and a milestone has start equal to end.
struct TExpected {
    const char* name;
    const char* start;
    const char* end;  // the day after the last
};

// The count is asserted first, so the loop never reads past the bars. The first diagnostic is
// printed with a failed count to show what went wrong.
void ExpectBars(const std::string& text, const std::vector<TExpected>& expected, std::size_t diagnostics) {
    const auto chart = ReadGanttBars(text);
    ASSERT_EQ(chart.bars.size(), expected.size()) << text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(chart.bars[i].name, expected[i].name);
        EXPECT_EQ(GanttDate(chart.bars[i].start), expected[i].start);
        EXPECT_EQ(GanttDate(chart.bars[i].end), expected[i].end);
    }
    EXPECT_EQ(chart.diagnostics.size(), diagnostics) << (chart.diagnostics.empty() ? "" : chart.diagnostics.front());
}

// GanttDay counts days from 1970-01-01, so 1970-01-02 gives 1, and accepts 1900 up to at least
// 2199. It rejects impossible days (1900 is not a leap year), dates before 1900, unpadded fields
// and other separators.
TEST(GanttBars, DaysAndDatesRoundTrip) {
    for (const char* date : {"1900-01-01", "1970-01-01", "2000-02-29", "2024-12-31", "2199-12-31"}) {
        std::int32_t day = 0;
        ASSERT_TRUE(GanttDay(date, day)) << date;
        EXPECT_EQ(GanttDate(day), date);
    }
    std::int32_t day = 0;
    EXPECT_TRUE(GanttDay("1970-01-02", day));
    EXPECT_EQ(day, 1);
    for (const char* bad : {"2023-02-29", "1900-02-29", "2024-13-01", "2024-00-10", "1899-12-31", "2024-1-01", "24-01-01", "2024/01/01"})
        EXPECT_FALSE(GanttDay(bad, day)) << bad;
}

// Code starts at Design's end, 01-06, and 2w adds 14 days to reach 01-20. Review has no start, so
// it follows Code. A Mermaid end date is exclusive: Docs "2024-01-20" ends at 01-20.
TEST(GanttBars, MermaidTasksTakeDatesDurationsAndPredecessors) {
    ExpectBars("gantt\n"
               "  title Release\n"
               "  dateFormat YYYY-MM-DD\n"
               "  axisFormat %d.%m\n"
               "  section Build\n"
               "  Design      :done, des, 2024-01-01, 5d\n"
               "  Code        :active, code, after des, 2w\n"
               "  Review      :3d\n"
               "  section Ship\n"
               "  Release     :milestone, rel, after code, 0d\n"
               "  Docs        :docs, 2024-01-08, 2024-01-20\n",
               {{"Design", "2024-01-01", "2024-01-06"},
                {"Code", "2024-01-06", "2024-01-20"},
                {"Review", "2024-01-20", "2024-01-23"},
                {"Release", "2024-01-20", "2024-01-20"},
                {"Docs", "2024-01-08", "2024-01-20"}},
               0);
    // "after a b" names two predecessors: the undefined b costs one diagnostic, yet the bar is
    // still made, marked critical and placed in section S.
    const auto chart = ReadGanttBars("gantt\nsection S\nA :a, 2024-01-01, 1d\nB :crit, after a b, 1d\n");
    ASSERT_EQ(chart.bars.size(), 2u);
    EXPECT_EQ(chart.bars[1].section, "S");
    EXPECT_TRUE(chart.bars[1].critical);
    EXPECT_EQ(chart.diagnostics.size(), 1u) << "b is not defined";
}

// The first task starts at the project start, and 10 days gives 03-11. The alias [P] resolves, 1
// week adds 7 days, "then" chains onto the previous task and "happens" has no length. Unlike
// Mermaid, "ends 2024-04-05" is inclusive (end 04-06), and a slash date is accepted. The colouring
// line adds neither a bar nor a diagnostic.
TEST(GanttBars, PlantUmlTasksFollowTheProjectStartAndEachOther) {
    ExpectBars("@startgantt\n"
               "Project starts 2024-03-01\n"
               "-- Phase one --\n"
               "[Prototype] as [P] lasts 10 days\n"
               "[Test] starts at [P]'s end and lasts 1 week\n"
               "then [Fix] lasts 3 days\n"
               "[Launch] happens at [Fix]'s end\n"
               "[Later] starts 2024/04/02 and ends 2024-04-05\n"
               "[Test] is colored in Coral\n"
               "@endgantt\n",
               {{"Prototype", "2024-03-01", "2024-03-11"},
                {"Test", "2024-03-11", "2024-03-18"},
                {"Fix", "2024-03-18", "2024-03-21"},
                {"Launch", "2024-03-21", "2024-03-21"},
                {"Later", "2024-04-02", "2024-04-06"}},
               0);
}

TEST(GanttBars, WhatCannotBeReadIsReportedNotGuessed) {
    const struct {
        const char* text;
        std::size_t bars;
        const char* says;
    } cases[] = {
        {"", 0, "the text is empty"},
        {"flowchart LR\nA-->B", 0, "no Gantt chart"},
        {"gantt\ndateFormat DD.MM.YYYY\nA :01.02.2024, 3d", 0, "only dates written YYYY-MM-DD"},
        {"gantt\nA :a, 2024-01-01, 12h", 0, "no end"},
        {"gantt\nA :after nothing, 2d", 0, "no task \"nothing\""},
        {"gantt\nA :a, 2024-02-30, 2d", 0, "no start"},
        {"gantt\nA :a, 2024-01-01, 99999999d", 0, "no end"},
        {"gantt\nnonsense here", 0, "not understood"},
        {"@startgantt\n[A] starts at [B]'s end\n[B] starts at [A]'s end\n@endgantt", 0, "cannot be worked out"},
        {"@startgantt\n[A] lasts forever\n@endgantt", 0, "no duration"},
    };
    // Each row expects its phrase in the first diagnostic only, matched as a substring so the
    // wording around it can vary. Hour durations, unknown predecessors, impossible dates,
    // overflowing durations, cycles and unreadable durations all give no bar.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto chart = ReadGanttBars(c.text);
        EXPECT_EQ(chart.bars.size(), c.bars);
        ASSERT_FALSE(chart.diagnostics.empty());
        EXPECT_NE(chart.diagnostics.front().find(c.says), std::string::npos) << chart.diagnostics.front();
    }
}

// With 2100 chained tasks, the bars stop at kMaxGanttBars and a single diagnostic is added for the
// cut, not one per dropped task.
TEST(GanttBars, LongChartsAreCut) {
    std::string text = "gantt\nT0 :t0, 2024-01-01, 1d\n";
    for (int i = 1; i < 2100; ++i) text += "T :1d\n";
    const auto chart = ReadGanttBars(text);
    EXPECT_EQ(chart.bars.size(), Kel::Diagramparsers::kMaxGanttBars);
    EXPECT_EQ(chart.diagnostics.size(), 1u);
}

}  // namespace
