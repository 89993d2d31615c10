/*
 * Turns a Mermaid gantt body into a left-to-right flow chart. Each section becomes a node, and
 * each task becomes a node joined by an edge from the latest section. Each "after" dependency adds
 * an edge labelled "after" from the earlier task. Setting lines are skipped without a warning, a
 * title line sets the model title, and any other unmatched line is reported.
 */
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {
using Kel::F2d::TKELFlowType;
}

void ReadGantt(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kSetting(
        R"(^(dateFormat|axisFormat|tickInterval|excludes|includes|todayMarker|weekday|weekend|displayMode|inclusiveEndDates|topAxis)\b)");
    static const TRegex kSection(R"(^section\s+(.+)$)");
    // A task is its name up to the first ':' and then a comma-separated list of fields.
    static const TRegex kTask(R"(^([^:]++):\s*+(.+)$)");
    // A tag must be the whole field.
    static const TRegex kTag(R"(^(done|active|crit|milestone)$)");
    // A task id must begin with a letter or underscore; dates and durations begin with a digit and
    // never match.
    static const TRegex kIdentifier(R"(^[A-Za-z_][\w.-]*$)");
    static const TRegex kAfter(R"(\bafter\s+([\w.-]+(?:\s+[\w.-]+)*))");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence sections("gantt_section_");
    TIdSequence tasks("gantt_task_");
    // Id of the latest section node; every following task hangs from it.
    std::string section;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        // Checked before the title, so settings never reach the unrecognized-line warning.
        if (kSetting.IsMatch(line)) continue;
        // A title line needs nothing more once ReadTitleLine has set the title.
        if (ReadTitleLine(line, aModel)) {
        } else if (kSection.Search(line, &m)) {
            section = sections.Next();
            aModel.AddNode(section, CleanMermaidLabel(m.Group(1)), TKELFlowType::ftPredefined, true, 0, 0,
                           false);
        } else if (kTask.Search(line, &m)) {
            const std::string name = CleanMermaidLabel(m.Group(1));
            const std::string_view fields = m.Group(2);
            std::string id;
            bool milestone = false;
            std::vector<std::string> predecessors;
            for (const std::string_view field : SplitFields(fields, ',')) {
                TRegexMatch f;
                if (kTag.Search(field, &f)) {
                    // A milestone is drawn as a decision shape.
                    milestone = milestone || f.Group(1) == "milestone";
                } else if (kAfter.Search(field, &f)) {
                    // "after a b" waits for both.
                    const std::string_view list = f.Group(1);
                    std::size_t p = 0;
                    while (p < list.size()) {
                        // Splits on blanks, with q clamped to the end. Example: "a  b" yields "a",
                        // skips the empty piece between the two blanks, then yields "b".
                        const std::size_t q = std::min(list.find_first_of(" \t", p), list.size());
                        if (q > p) predecessors.emplace_back(list.substr(p, q - p));
                        p = q + 1;
                    }
                } else if (id.empty() && kIdentifier.IsMatch(field)) {
                    id = field;
                }
            }
            // A task without its own id gets the next generated "gantt_task_" id.
            if (id.empty()) id = tasks.Next();
            aModel.AddNode(id, name, milestone ? TKELFlowType::ftDecision : TKELFlowType::ftProcess, true,
                           0, 0, false);
            aModel.AddEdge(section, id, "", false, TKELDiagEdgeArrow::eaArrow);
            for (const std::string& before : predecessors) {
                // A task may wait for one defined further down: its node is
                // made now and takes its label when the task comes.
                aModel.AddNode(before, "", TKELFlowType::ftProcess, false, 0, 0, false);
                aModel.AddEdge(before, id, "after", false, TKELDiagEdgeArrow::eaArrow);
            }
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
