/*
 * Turns a parsed Mermaid model into short strings and runs flowchart table cases against them.
 * ParseMermaid gives each call a fresh model. NodesOf, EdgesOf, ParticipantsOf, EventsOf and
 * DiagnosticsOf each walk one list of that model and join its items with Join. They leave out
 * values at their defaults, so an expected string names only what differs. ExpectModel ties the
 * three flowchart summaries to one TModelCase row.
 */
#pragma once

// One-line summaries of a parsed model, so a table of cases reads like the
// diagrams themselves and a failure shows what came out:
//   nodes  "A[Start]Process; B[Ok?]Decision; C"      (C: bare mention)
//   edges  "A>B; B>C 'yes' dotted head=Cross tail=Arrow"
//   events "Client->>Server 'Hi' Filled; note over Client,Server 'x'"
//   diags  "MERMAID_UNSUPPORTED_STATEMENT@2"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "diagrams/diagram_model.h"
#include "diagrams/mermaid_parser.h"

namespace Kel::Testing::Mermaid {

using namespace Kel::Diagramparsers;

// Writes each CR LF pair as the two characters backslash and n, skipping the LF with ++i, so a
// line break inside a label stays on one summary line. A lone CR or LF is copied unchanged.
// Example: a, CR, LF, b becomes the four characters a, backslash, n, b.
inline std::string Shown(const std::string& aText) {
    std::string out;
    for (std::size_t i = 0; i < aText.size(); ++i) {
        if (aText.compare(i, 2, "\r\n") == 0) {
            out += "\\n";
            ++i;
        } else {
            out += aText[i];
        }
    }
    return out;
}

// Appends one item and puts "; " only before the second and later ones. The list changes in place;
// the callers here ignore the returned copy.
inline std::string Join(std::string& aList, const std::string& aItem) {
    if (!aList.empty()) aList += "; ";
    return aList += aItem;
}

inline std::string NodesOf(const TLVXDiagramModel& aModel) {
    std::string list;
    for (const TKELDiagNode& n : aModel.Nodes()) {
        std::string item = n.ID;
        // A node only mentioned by ID (no shape, text equal to its ID, default process shape)
        // prints as the ID alone. Any other node adds its text in brackets, then either its shape
        // name with the first two characters dropped, as in the "Decision" of the header example,
        // or "?" when no shape was given.
        const bool bare = !n.HasShape && n.Text == n.ID && n.Shape == TKELFlowType::ftProcess;
        if (!bare) {
            item += "[" + Shown(n.Text) + "]";
            item += n.HasShape ? std::string(FlowTypeName(n.Shape).substr(2)) : "?";
        }
        Join(list, item);
    }
    return list;
}

inline std::string EdgesOf(const TLVXDiagramModel& aModel) {
    std::string list;
    for (const TKELDiagEdge& e : aModel.Edges()) {
        std::string item = e.FromID + ">" + e.ToID;
        if (!e.Text.empty()) item += " '" + Shown(e.Text) + "'";
        if (e.Dotted) item += " dotted";
        if (e.Invisible) item += " invisible";
        // The head is printed only when it differs from a plain arrow, and the tail only when one
        // is present, so a plain edge from A to B is just "A>B".
        if (e.Arrow != TKELDiagEdgeArrow::eaArrow)
            item += " head=" + std::string(DiagEdgeArrowName(e.Arrow).substr(2));
        if (e.FromArrow != TKELDiagEdgeArrow::eaNone)
            item += " tail=" + std::string(DiagEdgeArrowName(e.FromArrow).substr(2));
        Join(list, item);
    }
    return list;
}

inline std::string ParticipantsOf(const TLVXDiagramModel& aModel) {
    std::string list;
    for (const TKELSeqParticipant& p : aModel.Participants())
        Join(list, p.Display == p.ID ? p.ID : p.ID + "[" + Shown(p.Display) + "]");
    return list;
}

inline std::string EventsOf(const TLVXDiagramModel& aModel) {
    std::string list;
    for (const TKELSeqEvent& e : aModel.SeqEvents()) {
        std::string item;
        if (e.EventType == TKELSeqEventType::seNote) {
            // A note shows its position and one actor, or two joined by a comma when ToActor is
            // set; a message shows "-->" when dotted and "->" otherwise.
            item = "note " + e.NotePosition + " " + e.FromActor + (e.ToActor.empty() ? "" : "," + e.ToActor);
        } else {
            item = e.FromActor + (e.Dotted ? "-->" : "->") + e.ToActor;
        }
        item += " '" + Shown(e.Text) + "'";
        // Only messages get an arrow kind; a note ends after its quoted text.
        if (e.EventType == TKELSeqEventType::seMessage)
            item += " " + std::string(SeqArrowName(e.Arrow).substr(2));
        Join(list, item);
    }
    return list;
}

// Prints each diagnostic as its code and line, "CODE@line", in the order the model holds them.
inline std::string DiagnosticsOf(const TLVXDiagramModel& aModel) {
    std::string list;
    for (const TKELDiagramDiagnostic& d : aModel.Diagnostics())
        Join(list, d.Code + "@" + std::to_string(d.Line));
    return list;
}

// The parser writes into a model passed by reference; returning it through unique_ptr gives each
// test its own fresh model.
inline std::unique_ptr<TLVXDiagramModel> ParseMermaid(std::string_view aText) {
    auto model = std::make_unique<TLVXDiagramModel>();
    TLVXMermaidParser().Parse(aText, *model);
    return model;
}

// A row of a table of cases: text in, nodes, edges and diagnostics out.
struct TModelCase {
    const char* Text;
    const char* Nodes;
    const char* Edges;
    const char* Diagnostics;
};

inline void PrintTo(const TModelCase& aCase, std::ostream* aOut) { *aOut << aCase.Text; }

// Checks nodes, edges and diagnostics only; participants and events are not compared for these
// rows.
inline void ExpectModel(const TModelCase& aCase) {
    const auto model = ParseMermaid(aCase.Text);
    EXPECT_EQ(NodesOf(*model), aCase.Nodes);
    EXPECT_EQ(EdgesOf(*model), aCase.Edges);
    EXPECT_EQ(DiagnosticsOf(*model), aCase.Diagnostics);
}

}  // namespace Kel::Testing::Mermaid
