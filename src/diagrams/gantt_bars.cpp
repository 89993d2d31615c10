/*
 * Reads Mermaid or PlantUML Gantt text into a chart of bars whose start and end are day numbers
 * counted from 1970-01-01, with diagnostics as plain strings. ReadGanttBars sanitises the text,
 * skips leading blank and %% lines and picks a reader by the first remaining line. The Mermaid
 * reader settles each task as it reads it: from a date, from the tasks named after "after", or
 * from the previous bar's end. The PlantUML reader first gathers each task's clauses, then works
 * out starts in repeated passes, since a task may wait for one declared later. Both readers append
 * through Add, which caps the bar count.
 */
#include "diagrams/gantt_bars.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "diagrams/diagram_text.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers {

namespace {

using detail::CleanLabel;
using detail::SanitizeUtf8;
using detail::SplitLines;
using detail::StartsWithNoCase;
using detail::Trim;
using detail::TRegex;
using detail::TRegexMatch;

// The longest task: a century.
constexpr std::int32_t kMaxDays = 36525;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int32_t DaysFromCivil(int y, int m, int d) {
    // The count runs over years that start in March, so the leap day falls last. Tracing
    // 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4·146097 + 135080 −
    // 719468 = 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string Line(int number, const std::string& message) { return "line " + std::to_string(number) + ": " + message; }

// "5d", "2w", "3 days", "1 week"; nullopt for anything else.
std::optional<std::int32_t> Duration(std::string_view text) {
    // At most six digits, so stoi cannot overflow. "5d" gives 5, "2 weeks" gives 14, and "999999w"
    // exceeds kMaxDays and gives nullopt. The pattern is anchored at both ends, so "5d later" is
    // refused.
    static const TRegex kDuration(R"(^(\d{1,6})\s*(d|days?|w|weeks?)$)", TRegex::IgnoreCase);
    TRegexMatch m;
    if (!kDuration.Search(Trim(text), &m)) return std::nullopt;
    const std::int32_t n = std::stoi(m.Str(1));
    const std::int32_t days = std::tolower(static_cast<unsigned char>(m.Group(2)[0])) == 'w' ? 7 * n : n;
    if (days > kMaxDays) return std::nullopt;
    return days;
}

// The cut is reported once, at the first task left out.
bool Add(TGanttChart& chart, TGanttBar bar, int number, bool& cut) {
    // std::exchange returns the flag's old value. Only the first bar refused adds the diagnostic,
    // and later ones are dropped silently.
    if (chart.bars.size() >= kMaxGanttBars) {
        if (!std::exchange(cut, true))
            chart.diagnostics.push_back(Line(number, "more than " + std::to_string(kMaxGanttBars) + " tasks; the rest are left out"));
        return false;
    }
    chart.bars.push_back(std::move(bar));
    return true;
}

// ------------------------------------------------------------------ Mermaid

void ReadMermaid(const std::vector<detail::TSourceLine>& lines, std::size_t first, TGanttChart& chart) {
    // The lazy name stops at the first colon. "Design : a1, 2024-01-01, 5d" gives the name
    // "Design" and everything after that colon, so a name cannot contain a colon.
    static const TRegex kTask(R"(^([^:]+?)\s*:\s*(.*)$)");
    static const TRegex kAfter(R"(^after\s+(.+)$)", TRegex::IgnoreCase);
    std::map<std::string, std::size_t> byId;
    std::string section;
    // Dates are read until a dateFormat line names another format. A later "dateFormat YYYY-MM-DD"
    // turns reading back on.
    bool datesRead = true;
    bool cut = false;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string_view text = Trim(lines[i].Text);
        const int number = lines[i].Number;
        if (text.empty() || text.substr(0, 2) == "%%") continue;
        TRegexMatch m;
        if (StartsWithNoCase(text, "title ")) {
            chart.title = CleanLabel(text.substr(6));
        } else if (StartsWithNoCase(text, "section ")) {
            section = CleanLabel(text.substr(8));
        } else if (StartsWithNoCase(text, "dateFormat")) {
            const std::string_view format = Trim(text.substr(10));
            // The comparison is exact, so "yyyy-mm-dd" is refused.
            datesRead = format == "YYYY-MM-DD";
            if (!datesRead) chart.diagnostics.push_back(Line(number, "only dates written YYYY-MM-DD are read, not " + std::string(format)));
        } else if (StartsWithNoCase(text, "axisFormat") || StartsWithNoCase(text, "tickInterval") ||
                   StartsWithNoCase(text, "excludes") || StartsWithNoCase(text, "includes") ||
                   StartsWithNoCase(text, "todayMarker") || StartsWithNoCase(text, "weekday") ||
                   StartsWithNoCase(text, "weekend") || StartsWithNoCase(text, "displayMode") ||
                   StartsWithNoCase(text, "inclusiveEndDates") || StartsWithNoCase(text, "topAxis") ||
                   StartsWithNoCase(text, "accTitle") || StartsWithNoCase(text, "accDescr")) {
            // How the chart looks, not when its tasks are.
        } else if (kTask.Search(text, &m)) {
            TGanttBar bar;
            bar.name = CleanLabel(m.Group(1));
            bar.section = section;
            std::vector<std::string_view> fields;
            std::string_view rest = m.Group(2);
            // Splits on commas. An empty field between two commas is kept, but a trailing comma
            // adds no field.
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                fields.push_back(Trim(rest.substr(0, comma)));
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
            std::size_t f = 0;
            // Tags are read only before the first other field. A "crit" written after the dates
            // counts as one of the timing fields.
            for (; f < fields.size(); ++f) {
                if (fields[f] == "done") bar.done = true;
                else if (fields[f] == "active") bar.active = true;
                else if (fields[f] == "crit") bar.critical = true;
                else if (fields[f] == "milestone") bar.milestone = true;
                else break;
            }
            // The number of fields left decides their meaning. One field is the end, with the
            // start taken from the previous bar. Two are start and end, and three are id, start
            // and end. For "crit, a1, 2024-01-01, 3d", f is 1 and left is 3, so the id is "a1".
            const std::size_t left = fields.size() - f;
            // While dates are not read, every task is refused here, even one given only as a
            // duration.
            if (left == 0 || left > 3 || !datesRead) {
                chart.diagnostics.push_back(Line(number, "the task \"" + bar.name + "\" has no start and end that can be read"));
                continue;
            }
            if (left == 3) bar.id = std::string(fields[f++]);
            // The start: a date, "after" other tasks, or the previous task's end.
            std::optional<std::int32_t> start;
            if (left >= 2) {
                const std::string_view given = fields[f++];
                std::int32_t day = 0;
                TRegexMatch a;
                if (GanttDay(given, day)) {
                    start = day;
                } else if (kAfter.Search(given, &a)) {
                    // "after a1 a2" starts at the latest end among the named tasks that are found.
                    // Unknown ids are reported and passed over. If none is found, INT32_MIN stays
                    // and the task has no start.
                    std::string_view ids = a.Group(1);
                    std::int32_t latest = INT32_MIN;
                    while (!ids.empty()) {
                        const std::size_t blank = ids.find_first_of(" \t");
                        const std::string id(ids.substr(0, blank));
                        ids = blank == std::string_view::npos ? std::string_view() : Trim(ids.substr(blank));
                        const auto it = byId.find(id);
                        if (it == byId.end()) {
                            chart.diagnostics.push_back(Line(number, "no task \"" + id + "\" before this line"));
                            continue;
                        }
                        latest = std::max(latest, chart.bars[it->second].end);
                    }
                    if (latest != INT32_MIN) start = latest;
                }
            } else if (!chart.bars.empty()) {
                start = chart.bars.back().end;
            }
            if (!start) {
                chart.diagnostics.push_back(Line(number, "the task \"" + bar.name + "\" has no start that can be read"));
                continue;
            }
            bar.start = *start;
            // The end: a date (inclusive of that day) or a duration.
            std::int32_t endDay = 0;
            // A duration is tried first: from 2024-01-01, "3d" puts the end 3 days later. An end
            // date must not lie before the start or more than kMaxDays after it. One equal to the
            // start gives a zero-length bar.
            if (const auto days = Duration(fields[f])) {
                bar.end = bar.start + *days;
            } else if (GanttDay(fields[f], endDay) && endDay >= bar.start && endDay - bar.start <= kMaxDays) {
                bar.end = endDay;
            } else {
                chart.diagnostics.push_back(Line(number, "the task \"" + bar.name + "\" has no end that can be read"));
                continue;
            }
            if (bar.milestone) bar.end = bar.start;
            // An unnamed task gets "task" plus the 1-based position it will take, so the third bar
            // becomes "task3". The id is copied before the move, and byId.emplace keeps the first
            // task for a repeated id.
            if (bar.id.empty()) bar.id = "task" + std::to_string(chart.bars.size() + 1);
            const std::string id = bar.id;
            // Only bars that are actually added are indexed, so tasks beyond the cap cannot be
            // named by a later "after".
            if (Add(chart, std::move(bar), number, cut)) byId.emplace(id, chart.bars.size() - 1);
        } else {
            chart.diagnostics.push_back(Line(number, "not understood: " + std::string(text.substr(0, 80))));
        }
    }
}

// ----------------------------------------------------------------- PlantUML

struct TPumlTask {
    // duration, startDay and endDay hold what the clauses said, and bar.start and bar.end are
    // filled only once the start is worked out. afterEnd picks the named task's end (true) or its
    // start. line is the task's first mention, used for its diagnostics.
    TGanttBar bar;
    std::optional<std::int32_t> duration, startDay, endDay;
    std::string after;     // starts at this task's start or end
    bool afterEnd = true;
    int line = 0;
};

void ReadPlantUml(const std::vector<detail::TSourceLine>& lines, std::size_t first, TGanttChart& chart) {
    static const TRegex kProject(R"(^project\s+starts\s+(?:the\s+|on\s+)?(\S+)$)", TRegex::IgnoreCase);
    static const TRegex kSection(R"(^--\s*(.+?)\s*--$)");
    // Group 1 is "then", 2 the name, 3 an optional alias from "as [X]" and 4 the clauses. A
    // bracketed name with no clause after it does not match.
    static const TRegex kTask(R"(^(then\s+)?\[([^\]]+)\](?:\s+as\s+\[([^\]]+)\])?\s+(.+)$)", TRegex::IgnoreCase);
    static const TRegex kLasts(R"(^(?:lasts|requires)\s+(.+)$)", TRegex::IgnoreCase);
    static const TRegex kAt(R"(^(?:starts|happens)\s+(?:at\s+|after\s+)?\[([^\]]+)\]'s\s+(start|end)$)", TRegex::IgnoreCase);
    static const TRegex kOn(R"(^(starts|ends|happens)\s+(?:the\s+|on\s+)?(\d{4}[-/]\d{2}[-/]\d{2})$)", TRegex::IgnoreCase);
    static const TRegex kIgnored(R"(^(?:is\s+colou?red|is\s+\d+%\s+complete|is\s+deleted|links\s+to)\b)", TRegex::IgnoreCase);
    std::optional<std::int32_t> project;
    std::vector<TPumlTask> tasks;
    std::map<std::string, std::size_t> byName;
    std::string section;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string_view text = Trim(lines[i].Text);
        const int number = lines[i].Number;
        if (text.empty() || text[0] == '\'') continue;
        if (StartsWithNoCase(text, "@endgantt") || StartsWithNoCase(text, "@enduml")) break;
        TRegexMatch m;
        if (kProject.Search(text, &m)) {
            std::int32_t day = 0;
            // Slashes become dashes, so "Project starts the 2024/01/01" reads the same as
            // "2024-01-01".
            std::string date = m.Str(1);
            std::replace(date.begin(), date.end(), '/', '-');
            if (GanttDay(date, day)) project = day;
            else chart.diagnostics.push_back(Line(number, "the project's start is no date: " + date.substr(0, 40)));
        } else if (StartsWithNoCase(text, "title ")) {
            chart.title = CleanLabel(text.substr(6));
        } else if (kSection.Search(text, &m)) {
            section = CleanLabel(m.Group(1));
        } else if (kTask.Search(text, &m)) {
            const std::string name = CleanLabel(m.Group(2));
            auto it = byName.find(name);
            if (it == byName.end()) {
                // Reaching the cap ends the reading loop. Later lines, even clauses for known
                // tasks, are not read, but the tasks gathered so far are still resolved.
                if (tasks.size() >= kMaxGanttBars) {
                    chart.diagnostics.push_back(Line(number, "too many tasks; the rest are left out"));
                    break;
                }
                TPumlTask task;
                task.bar.name = name;
                task.bar.id = name;
                task.bar.section = section;
                task.line = number;
                it = byName.emplace(name, tasks.size()).first;
                tasks.push_back(std::move(task));
                // The alias points at the same task. emplace leaves an existing name's mapping as
                // it is.
                if (m.Matched(3)) byName.emplace(CleanLabel(m.Group(3)), tasks.size() - 1);
            }
            TPumlTask& task = tasks[it->second];
            // "then" makes the task wait for the task created just before it. On the first task it
            // has no effect.
            if (m.Matched(1) && it->second > 0) task.after = tasks[it->second - 1].bar.name;
            // "[A] lasts 5 days and starts 2024-01-01": each clause in turn.
            std::string_view clauses = m.Group(4);
            while (!clauses.empty()) {
                // The lowercased copy has the same length, so its offset of " and " also holds in
                // the original, and adding 5 skips the separator. "lasts 5 days AND is 50%
                // complete" splits into two clauses.
                const std::size_t andAt = detail::ToLowerAscii(clauses).find(" and ");
                const std::string_view clause = Trim(clauses.substr(0, andAt));
                clauses = andAt == std::string_view::npos ? std::string_view() : clauses.substr(andAt + 5);
                TRegexMatch c;
                if (kLasts.Search(clause, &c)) {
                    // A duration that cannot be read clears any earlier duration of the same task.
                    task.duration = Duration(c.Group(1));
                    if (!task.duration) chart.diagnostics.push_back(Line(number, "no duration in days or weeks: " + std::string(clause.substr(0, 60))));
                } else if (kAt.Search(clause, &c)) {
                    task.after = CleanLabel(c.Group(1));
                    task.afterEnd = detail::EqualsNoCase(c.Group(2), "end");
                    if (StartsWithNoCase(clause, "happens")) task.bar.milestone = true;
                } else if (kOn.Search(clause, &c)) {
                    std::string date = c.Str(2);
                    std::replace(date.begin(), date.end(), '/', '-');
                    std::int32_t day = 0;
                    if (!GanttDay(date, day)) {
                        chart.diagnostics.push_back(Line(number, "no such date: " + date));
                    } else if (detail::EqualsNoCase(c.Group(1), "ends")) {
                        // The end is stored as the day after the named date: "ends 2024-01-10"
                        // gives the day number of 2024-01-11.
                        task.endDay = day + 1;
                    } else {
                        task.startDay = day;
                        if (detail::EqualsNoCase(c.Group(1), "happens")) task.bar.milestone = true;
                    }
                } else if (!kIgnored.IsMatch(clause)) {
                    chart.diagnostics.push_back(Line(number, "not understood: " + std::string(clause.substr(0, 80))));
                }
            }
        } else if (!StartsWithNoCase(text, "saturday") && !StartsWithNoCase(text, "sunday") &&
                   !StartsWithNoCase(text, "printscale") && !StartsWithNoCase(text, "language")) {
            chart.diagnostics.push_back(Line(number, "not understood: " + std::string(text.substr(0, 80))));
        }
    }
    // Starts that wait for other tasks are worked out in as many passes as
    // there are tasks at most; what is left waits in a cycle or for nothing.
    std::vector<bool> known(tasks.size(), false);
    // Each pass settles every task whose start depends on nothing unsettled. Each useful pass
    // settles at least one task, so n + 1 passes cover any chain of n tasks. A pass that settles
    // nothing ends the loop.
    for (std::size_t pass = 0; pass <= tasks.size(); ++pass) {
        bool progress = false;
        for (std::size_t k = 0; k < tasks.size(); ++k) {
            if (known[k]) continue;
            TPumlTask& t = tasks[k];
            // Start sources, in order: an explicit date, the named task, the project start, then
            // end minus duration. A task that names another waits while that task is unsettled.
            // One that names an unknown task, or itself, never settles.
            std::optional<std::int32_t> start = t.startDay;
            if (!start && !t.after.empty()) {
                const auto other = byName.find(t.after);
                if (other == byName.end() || other->second == k) continue;
                if (!known[other->second]) continue;
                const TGanttBar& b = tasks[other->second].bar;
                start = t.afterEnd ? b.end : b.start;
            }
            if (!start) start = project;
            if (!start && t.endDay && t.duration) start = *t.endDay - *t.duration;
            if (!start) continue;
            t.bar.start = *start;
            // A milestone has zero length. Otherwise an end date wins, then start plus duration,
            // then one day. With the project starting 2024-01-01 and "lasts 2 weeks", the end is
            // 14 days after the start.
            t.bar.end = t.bar.milestone ? *start : t.endDay ? *t.endDay : *start + t.duration.value_or(1);
            if (t.bar.end < t.bar.start || t.bar.end - t.bar.start > kMaxDays) t.bar.end = t.bar.start;
            known[k] = true;
            progress = true;
        }
        if (!progress) break;
    }
    bool cut = false;
    for (std::size_t k = 0; k < tasks.size(); ++k) {
        // Bars are added in first-mention order, whatever order their starts were settled in.
        if (known[k]) Add(chart, std::move(tasks[k].bar), tasks[k].line, cut);
        else chart.diagnostics.push_back(Line(tasks[k].line, "the start of \"" + tasks[k].bar.name + "\" cannot be worked out"));
    }
}

}  // namespace

// Accepts exactly "YYYY-MM-DD", for years 1900 to 2199 and a day valid for its month. "2024-02-29"
// passes, while "2023-02-29" and "2024-2-9" fail. day is written only on success.
bool GanttDay(std::string_view text, std::int32_t& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return false;
    const int y = std::stoi(std::string(text.substr(0, 4)));
    const int m = std::stoi(std::string(text.substr(5, 2)));
    const int d = std::stoi(std::string(text.substr(8, 2)));
    if (y < 1900 || y > 2199 || m < 1 || m > 12 || d < 1) return false;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The bool adds one day to February in leap years: 2000 is a leap year, 2100 is not.
    if (d > kDays[m - 1] + (m == 2 && leap)) return false;
    day = DaysFromCivil(y, m, d);
    return true;
}

// Day 0 gives "1970-01-01" and day 19723 gives "2024-01-01".
std::string GanttDate(std::int32_t day) {
    // The inverse of DaysFromCivil.
    const std::int32_t z = day + 719468;
    const std::int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int32_t doe = z - era * 146097;
    const std::int32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int32_t mp = (5 * doy + 2) / 153;
    const std::int32_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int32_t m = mp + (mp < 10 ? 3 : -9);
    const std::int32_t y = yoe + era * 400 + (m <= 2);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
    return buffer;
}

TGanttChart ReadGanttBars(std::string_view text) {
    TGanttChart chart;
    // The lines are views into this sanitised copy, which lives until the function returns. The
    // readers keep only strings they copy out.
    const std::string clean = SanitizeUtf8(text);
    const auto lines = SplitLines(clean);
    std::size_t first = 0;
    while (first < lines.size() && (Trim(lines[first].Text).empty() || Trim(lines[first].Text).substr(0, 2) == "%%"))
        ++first;
    if (first == lines.size()) {
        chart.diagnostics.push_back("no Gantt chart: the text is empty");
        return chart;
    }
    const std::string_view header = Trim(lines[first].Text);
    // The whole trimmed line must be "gantt", in any case, so "gantt extra" is refused.
    // "@startuml" also starts a Gantt chart here, and each reader begins on the line after the
    // header.
    if (detail::EqualsNoCase(header, "gantt")) {
        ReadMermaid(lines, first + 1, chart);
    } else if (StartsWithNoCase(header, "@startgantt") || StartsWithNoCase(header, "@startuml")) {
        ReadPlantUml(lines, first + 1, chart);
    } else {
        chart.diagnostics.push_back("no Gantt chart: Mermaid text starts with \"gantt\", PlantUML text with @startgantt");
    }
    return chart;
}

}  // namespace Kel::Diagramparsers
