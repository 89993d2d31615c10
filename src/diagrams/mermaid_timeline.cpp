/*
 * Reads Mermaid timeline and user-journey diagrams into left-to-right flowcharts made of invented
 * node ids. In a timeline, sections chain one after another, and each period hangs from its
 * section or, outside any section, from the previous period; each event hangs from its period. In
 * a journey, each task becomes a node holding its text, score and actors, hung from the current
 * section.
 */
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// Splits at colons; "a : b : c" gives a, b, c.
std::vector<std::string> ColonFields(std::string_view aText) {
    std::vector<std::string> fields;
    // SplitFields keeps empty items, so "2004 : : Launch" gives "2004", "" and "Launch"; addEvents
    // skips the empty ones.
    for (const std::string_view field : SplitFields(aText, ':')) fields.push_back(CleanMermaidLabel(field));
    return fields;
}

}  // namespace

void ReadTimeline(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kSection(R"(^section\s+(.*)$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence sections("timeline_section_");
    TIdSequence periods("timeline_period_");
    TIdSequence events("timeline_event_");
    std::string section;
    std::string period;          // the period that continuation lines (": event") add to
    std::string previousPeriod;  // periods outside sections follow one another
    TRegexMatch m;
    // The fields from index aFrom on are events of the current period: a period line passes 1
    // because field 0 is the period itself, and a continuation line passes 0.
    const auto addEvents = [&](const std::vector<std::string>& fields, std::size_t from) {
        for (std::size_t k = from; k < fields.size(); ++k) {
            if (fields[k].empty()) continue;
            const std::string id = events.Next();
            aModel.AddNode(id, fields[k], TKELFlowType::ftProcess, true, 0, 0, false);
            aModel.AddEdge(period, id, "", false, TKELDiagEdgeArrow::eaArrow);
        }
    };
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) {
        } else if (kSection.Search(line, &m)) {
            // The section read before this one, empty for the first, is kept so the new section
            // can be chained after it.
            const std::string previousSection = section;
            section = sections.Next();
            aModel.AddNode(section, CleanMermaidLabel(m.Group(1)), TKELFlowType::ftPredefined, true, 0, 0,
                           false);
            aModel.AddEdge(previousSection, section, "", false, TKELDiagEdgeArrow::eaArrow);
            // After a new section no period is current, so a ": event" line that comes before the
            // section's first period is reported as unrecognized.
            period.clear();
        } else if (line.starts_with(":")) {
            if (period.empty()) {
                ReportUnrecognized(aModel, source);
                continue;
            }
            addEvents(ColonFields(line.substr(1)), 0);
        } else {
            const std::vector<std::string> fields = ColonFields(line);
            period = periods.Next();
            aModel.AddNode(period, fields[0], TKELFlowType::ftStep, true, 0, 0, false);
            aModel.AddEdge(section.empty() ? previousPeriod : section, period, "", false,
                           TKELDiagEdgeArrow::eaArrow);
            // previousPeriod advances only outside sections, so periods inside a section each hang
            // from the section and are not chained to one another.
            if (section.empty()) previousPeriod = period;
            addEvents(fields, 1);
        }
    }
}

void ReadJourney(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kSection(R"(^section\s+(.*)$)");
    // Example: "Make tea: 5: Me, Cat" gives the text "Make tea", score 5 and actors "Me, Cat"; the
    // score must be digits.
    static const TRegex kTask(R"(^([^:]++):\s*+(\d+)\s*+(?::\s*+(.*))?$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence sections("journey_section_");
    TIdSequence tasks("journey_task_");
    std::string section;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) {
        } else if (kSection.Search(line, &m)) {
            section = sections.Next();
            aModel.AddNode(section, CleanMermaidLabel(m.Group(1)), TKELFlowType::ftPredefined, true, 0, 0,
                           false);
        } else if (kTask.Search(line, &m)) {
            // The score is kept as text in the label, not as a number: "Make tea\r\nScore:
            // 5\r\nMe, Cat".
            std::string text = CleanMermaidLabel(m.Group(1)) + "\r\nScore: " + m.Str(2);
            if (const std::string actors = CleanMermaidLabel(m.Group(3)); !actors.empty())
                text += "\r\n" + actors;
            const std::string id = tasks.Next();
            aModel.AddNode(id, text, TKELFlowType::ftProcess, true, 0, 0, false);
            // Tasks before the first section take the empty section id as their source.
            aModel.AddEdge(section, id, "", false, TKELDiagEdgeArrow::eaArrow);
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
