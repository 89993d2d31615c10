#pragma once

// A readable, line-per-record summary of a parsed model, and a comparison
// that checks only the kinds of lines an expectation lists. Used by the
// PlantUML tests so that a failure shows the input's result as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "diagrams/diagram_model.h"
#include "diagrams/plantuml_parser.h"
#include "mermaid_test_support.h"

namespace Kel::Testing::PlantUml {

using namespace Kel::Diagramparsers;

// Line breaks show as "\n", as in the Mermaid tests.
inline std::string Quoted(const std::string& aText) { return "\"" + Kel::Testing::Mermaid::Shown(aText) + "\""; }

// Lines: kind, direction, title, counts, then one per node, edge,
// participant and event, and one per diagnostic ("diag CODE line").
inline std::vector<std::string> Summarize(const TLVXDiagramModel& aModel) {
    std::vector<std::string> lines;
    lines.push_back("kind " + std::string(DiagramKindName(aModel.Kind())));
    lines.push_back("direction " + std::string(FlowDirectionName(aModel.Direction())));
    lines.push_back("title " + Quoted(aModel.Title()));
    std::ostringstream counts;
    counts << "counts nodes=" << aModel.Nodes().size() << " edges=" << aModel.Edges().size()
           << " participants=" << aModel.Participants().size()
           << " events=" << aModel.SeqEvents().size()
           << " diagnostics=" << aModel.Diagnostics().size();
    lines.push_back(counts.str());
    for (const TKELDiagNode& n : aModel.Nodes()) {
        std::string line = "node " + n.ID + " " + std::string(FlowTypeName(n.Shape)) +
                           (n.HasShape ? "" : "?") + " " + Quoted(n.Text);
        if (n.Side != 0) line += " side=" + std::to_string(n.Side);
        if (n.HasBackColor) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " color=%08X", static_cast<unsigned>(n.BackColor));
            line += hex;
        }
        lines.push_back(line);
    }
    for (const TKELDiagEdge& e : aModel.Edges()) {
        std::string line = "edge " + e.FromID + " -> " + e.ToID + " " + Quoted(e.Text);
        if (e.Dotted) line += " dotted";
        if (e.Invisible) line += " invisible";
        if (e.FromArrow != TKELDiagEdgeArrow::eaNone)
            line += " from=" + std::string(DiagEdgeArrowName(e.FromArrow));
        if (e.Arrow != TKELDiagEdgeArrow::eaArrow)
            line += " head=" + std::string(DiagEdgeArrowName(e.Arrow));
        lines.push_back(line);
    }
    for (const TKELSeqParticipant& p : aModel.Participants())
        lines.push_back("participant " + p.ID + " " + Quoted(p.Display));
    for (const TKELSeqEvent& e : aModel.SeqEvents()) {
        if (e.EventType == TKELSeqEventType::seNote) {
            std::string actors = e.FromActor + (e.ToActor.empty() ? "" : "," + e.ToActor);
            lines.push_back("note " + e.NotePosition + " " + actors + " " + Quoted(e.Text));
        } else {
            lines.push_back("message " + e.FromActor + " -> " + e.ToActor + " " + Quoted(e.Text) +
                            " " + std::string(SeqArrowName(e.Arrow)) + (e.Dotted ? " dotted" : "") +
                            (e.FromArrow != TKELSeqArrow::saNone ? " from=" + std::string(SeqArrowName(e.FromArrow))
                                                                 : ""));
        }
    }
    for (const TKELDiagramDiagnostic& d : aModel.Diagnostics())
        lines.push_back("diag " + d.Code + " " + std::to_string(d.Line));
    return lines;
}

inline std::string GroupOf(const std::string& aLine) {
    std::string word = aLine.substr(0, aLine.find(' '));
    return word == "message" || word == "note" ? "event" : word;
}

inline std::string Joined(const std::vector<std::string>& aLines) {
    std::string out;
    for (const std::string& l : aLines) out += "  " + l + "\n";
    return out;
}

// A line "has X" only asks that X be among the model's lines. Every other
// group of lines that aExpected mentions (nodes, edges, counts, ...)
// must match the model's lines of that group exactly and in order; groups it
// does not mention are not checked.
inline ::testing::AssertionResult MatchesSummary(const TLVXDiagramModel& aModel,
                                                 const std::vector<std::string>& aExpected) {
    const std::vector<std::string> actual = Summarize(aModel);
    std::map<std::string, std::vector<std::string>> want;
    std::map<std::string, std::vector<std::string>> got;
    for (const std::string& l : aExpected) {
        if (l.starts_with("has ")) {
            if (std::find(actual.begin(), actual.end(), l.substr(4)) == actual.end())
                return ::testing::AssertionFailure()
                       << "missing line: " << l.substr(4) << "\nwhole result:\n" << Joined(actual);
        } else {
            want[GroupOf(l)].push_back(l);
        }
    }
    for (const std::string& l : actual) got[GroupOf(l)].push_back(l);
    for (const auto& [group, lines] : want) {
        if (got[group] != lines)
            return ::testing::AssertionFailure()
                   << "group \"" << group << "\" differs\nexpected:\n" << Joined(lines)
                   << "actual:\n" << Joined(got[group]) << "whole result:\n" << Joined(actual);
    }
    return ::testing::AssertionSuccess();
}

// A table row: the text parsed by the PlantUML parser and the summary lines
// expected of its model.
struct TCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Expected;
};

inline void RunCases(const std::vector<TCase>& aCases) {
    for (const TCase& c : aCases) {
        SCOPED_TRACE(std::string(c.Name) + "\ninput:\n" + c.Text);
        TLVXDiagramModel model;
        TLVXPlantUMLParser().Parse(c.Text, model);
        EXPECT_TRUE(MatchesSummary(model, c.Expected));
    }
}

}  // namespace Kel::Testing::PlantUml
