/*
 * Checks how TLVXDiagramModel builds and merges its records: nodes added twice under one
 * identifier, text taken from the label or identifier, loader item identifiers, edges,
 * participants, diagnostics by severity, Clear, and the enumeration names. The parameterised suite
 * feeds two AddNode calls for the same identifier "B" through one fresh model per row and compares
 * the single node that results. Every other test builds its own model, so no state is shared
 * between tests.
 */
#include <gtest/gtest.h>

#include "diagrams/diagram_model.h"

namespace {

using namespace Kel::Diagramparsers;
using Kel::F2d::TKELFlowType;

// One AddNode call as the table gives it; Shape is passed even when HasShape is false, and then
// only the flag says it was not written.
struct TNodeMention {
    const char* Text;
    TKELFlowType Shape;
    bool HasShape;
};

// Two mentions of one identifier, followed by the text, shape and shape flag that the single
// merged node must end up with.
struct TMergeCase {
    const char* Name;
    TNodeMention First;
    TNodeMention Later;
    const char* Text;
    TKELFlowType Shape;
    bool HasShape;
};

// Googletest finds this overload by argument-dependent lookup, so a failing row is named by its
// Name rather than shown as raw bytes.
void PrintTo(const TMergeCase& c, std::ostream* os) { *os << c.Name; }

class DiagramNodeMerge : public ::testing::TestWithParam<TMergeCase> {};

// The table pins these merge rules. A shaped later mention gives an unshaped node its shape, and
// also its label when that label is not empty. Once a node has a shape, later shapes and unshaped
// labels leave that shape alone. A later label replaces the text only while the text still equals
// the identifier: "B" becomes "Two", but "" and "One" stay.
TEST_P(DiagramNodeMerge, LaterMentionsCompleteTheFirst) {
    const TMergeCase& c = GetParam();
    TLVXDiagramModel model;
    // Both calls return index 0, which shows that the second call merged into the existing node
    // instead of appending; the size assertion below confirms it.
    EXPECT_EQ(model.AddNode("B", c.First.Text, c.First.Shape, c.First.HasShape, 0, 0, false), 0);
    EXPECT_EQ(model.AddNode("B", c.Later.Text, c.Later.Shape, c.Later.HasShape, 0, 0, false), 0);
    ASSERT_EQ(model.Nodes().size(), 1u);
    EXPECT_EQ(model.Nodes()[0].Text, c.Text);
    EXPECT_EQ(model.Nodes()[0].Shape, c.Shape);
    EXPECT_EQ(model.Nodes()[0].HasShape, c.HasShape);
}

// Short aliases that keep each table row on one line.
constexpr TKELFlowType kProcess = TKELFlowType::ftProcess;
constexpr TKELFlowType kDecision = TKELFlowType::ftDecision;
constexpr TKELFlowType kStart = TKELFlowType::ftStart;

// clang-format off
const TMergeCase kMergeCases[] = {
    {"bare then shaped",           {"", kProcess, false},    {"Label", kDecision, true}, "Label", kDecision, true},
    {"bare then shaped, no text",  {"", kProcess, false},    {"", kDecision, true},      "B",     kDecision, true},
    {"shaped then other shape",    {"One", kStart, true},    {"Two", kDecision, true},   "One",   kStart,    true},
    {"shaped then bare",           {"One", kStart, true},    {"", kProcess, false},      "One",   kStart,    true},
    {"bare then labelled bare",    {"", kProcess, false},    {"Label", kProcess, false}, "Label", kProcess,  false},
    {"label equal to the id",      {"", kProcess, false},    {"B", kProcess, false},     "B",     kProcess,  false},
    {"labelled then labelled",     {"One", kProcess, false}, {"Two", kProcess, false},   "One",   kProcess,  false},
    {"shaped empty then labelled", {"", kStart, true},       {"Two", kProcess, false},   "",      kStart,    true},
    {"shaped with id text then labelled", {"B", kStart, true}, {"Two", kProcess, false}, "Two",   kStart,    true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, DiagramNodeMerge, ::testing::ValuesIn(kMergeCases));

// Indices are handed out in call order from 0. An unshaped node with an empty label takes its
// identifier as text ("a"), but a shaped one with an empty label keeps "" (the "b" node).
TEST(DiagramModel, NewNodeTakesItsTextFromLabelOrIdentifier) {
    TLVXDiagramModel model;
    // An empty identifier is refused with -1 and adds nothing, which is why "a" still gets index
    // 0.
    EXPECT_EQ(model.AddNode("", "x", TKELFlowType::ftProcess, true, 0, 0, false), -1);
    EXPECT_EQ(model.AddNode("a", "", TKELFlowType::ftProcess, false, 0, 0, false), 0);
    // Arguments after the shape flag are side, background colour and colour flag, as the Side and
    // BackColor checks below show.
    EXPECT_EQ(model.AddNode("b", "", TKELFlowType::ftEnd, true, 2, 0xFF00FF00u, true), 1);
    EXPECT_EQ(model.AddNode("c", "Cee", TKELFlowType::ftProcess, false, 0, 0, false), 2);
    ASSERT_EQ(model.Nodes().size(), 3u);
    EXPECT_EQ(model.Nodes()[0].Text, "a");
    EXPECT_EQ(model.Nodes()[1].Text, "");
    EXPECT_EQ(model.Nodes()[1].Side, 2);
    EXPECT_EQ(model.Nodes()[1].BackColor, 0xFF00FF00u);
    EXPECT_TRUE(model.Nodes()[1].HasBackColor);
    EXPECT_EQ(model.Nodes()[2].Text, "Cee");
    // InId stays 0 until SetNodeInId gives one.
    EXPECT_EQ(model.Nodes()[2].InId, 0);
    EXPECT_EQ(model.NodeIndexOf("c"), 2);
    EXPECT_EQ(model.NodeIndexOf("zz"), -1);
}

// Side and background colour come only from the first mention: the second call's side 3 and red
// colour are dropped, while its label is still taken.
TEST(DiagramModel, SideAndColourStayThoseOfTheFirstMention) {
    TLVXDiagramModel model;
    model.AddNode("n", "", TKELFlowType::ftProcess, false, -1, 0, false);
    model.AddNode("n", "Label", TKELFlowType::ftDecision, true, 3, 0xFFFF0000u, true);
    EXPECT_EQ(model.Nodes()[0].Side, -1);
    EXPECT_FALSE(model.Nodes()[0].HasBackColor);
    EXPECT_EQ(model.Nodes()[0].Text, "Label");
}

// SetNodeInId on an unknown identifier neither creates a node nor stores the value, so GetNodeInId
// gives 0, the same as an unset node.
TEST(DiagramModel, LoaderItemIdentifiers) {
    TLVXDiagramModel model;
    model.AddNode("a", "", TKELFlowType::ftProcess, false, 0, 0, false);
    model.SetNodeInId("a", 42);
    model.SetNodeInId("unknown", 7);
    EXPECT_EQ(model.GetNodeInId("a"), 42);
    EXPECT_EQ(model.GetNodeInId("unknown"), 0);
    EXPECT_EQ(model.Nodes().size(), 1u);
}

// An edge with either end empty is dropped silently. The ends need not be existing nodes, since
// none are added here. AddEdge sets FromArrow to eaNone and puts the given arrow at the target
// end.
TEST(DiagramModel, EdgesNeedBothEnds) {
    TLVXDiagramModel model;
    model.AddEdge("a", "", "x", false, TKELDiagEdgeArrow::eaArrow);
    model.AddEdge("", "b", "x", false, TKELDiagEdgeArrow::eaArrow);
    EXPECT_TRUE(model.Edges().empty());
    model.AddEdge("a", "b", "go", true, TKELDiagEdgeArrow::eaCross);
    ASSERT_EQ(model.Edges().size(), 1u);
    const TKELDiagEdge& e = model.Edges()[0];
    EXPECT_EQ(e.FromID, "a");
    EXPECT_EQ(e.ToID, "b");
    EXPECT_EQ(e.Text, "go");
    EXPECT_TRUE(e.Dotted);
    EXPECT_EQ(e.FromArrow, TKELDiagEdgeArrow::eaNone);
    EXPECT_EQ(e.Arrow, TKELDiagEdgeArrow::eaCross);
}

// An empty identifier is ignored, and order follows first mention. A later non-empty display name
// replaces an earlier one ("Alice"), but an empty one, or one equal to the identifier ("b"),
// leaves "Bee" in place.
TEST(DiagramModel, ParticipantsKeepFirstMentionOrderAndTakeLaterDisplayNames) {
    TLVXDiagramModel model;
    model.AddParticipant("", "nobody");
    model.AddParticipant("a", "");
    model.AddParticipant("b", "Bee");
    model.AddParticipant("a", "Alice");
    model.AddParticipant("b", "");
    model.AddParticipant("b", "b");
    ASSERT_EQ(model.Participants().size(), 2u);
    EXPECT_EQ(model.Participants()[0].ID, "a");
    EXPECT_EQ(model.Participants()[0].Display, "Alice");
    EXPECT_EQ(model.Participants()[1].Display, "Bee");
}

// HasDiagnostics(s) answers whether any diagnostic of severity s or above exists: after only an
// info entry, the warning query is false; one error makes it true.
TEST(DiagramModel, DiagnosticsBySeverity) {
    TLVXDiagramModel model;
    EXPECT_FALSE(model.HasDiagnostics(TKELDiagramDiagnosticSeverity::dsInfo));
    model.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsInfo, 3, "NOTE", "note", "src");
    EXPECT_TRUE(model.HasDiagnostics(TKELDiagramDiagnosticSeverity::dsInfo));
    EXPECT_FALSE(model.HasDiagnostics(TKELDiagramDiagnosticSeverity::dsWarning));
    model.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsError, 0, "BAD", "bad", "");
    EXPECT_TRUE(model.HasDiagnostics(TKELDiagramDiagnosticSeverity::dsWarning));
    EXPECT_TRUE(model.HasDiagnostics(TKELDiagramDiagnosticSeverity::dsError));
    ASSERT_EQ(model.Diagnostics().size(), 2u);
    EXPECT_EQ(model.Diagnostics()[0].Line, 3);
    EXPECT_EQ(model.Diagnostics()[0].SourceText, "src");
}

// Clear returns kind, direction and title to dkFlowChart, fdTopDown and "", and empties every list
// together with the identifier lookup behind NodeIndexOf.
TEST(DiagramModel, ClearResetsEverything) {
    TLVXDiagramModel model;
    model.SetKind(TKELDiagramKind::dkMindMap);
    model.SetDirection(TKELFlowDirection::fdLeftRight);
    model.SetTitle("T");
    model.AddNode("a", "", TKELFlowType::ftProcess, false, 0, 0, false);
    model.AddEdge("a", "a", "", false, TKELDiagEdgeArrow::eaArrow);
    model.AddParticipant("p", "");
    model.AddSeqEvent(TKELSeqEvent{});
    model.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsError, 1, "X", "x", "x");
    model.Clear();
    EXPECT_EQ(model.Kind(), TKELDiagramKind::dkFlowChart);
    EXPECT_EQ(model.Direction(), TKELFlowDirection::fdTopDown);
    EXPECT_EQ(model.Title(), "");
    EXPECT_TRUE(model.Nodes().empty() && model.Edges().empty() && model.Participants().empty() &&
                model.SeqEvents().empty() && model.Diagnostics().empty());
    EXPECT_EQ(model.NodeIndexOf("a"), -1);
    // The index is empty too: the identifier is new again.
    EXPECT_EQ(model.AddNode("a", "Again", TKELFlowType::ftProcess, false, 0, 0, false), 0);
    // The participant sits at index 0 only because Clear emptied the list.
    model.AddParticipant("p", "Pe");
    EXPECT_EQ(model.Participants()[0].Display, "Pe");
}

// Each name function returns the enumerator's own spelling. The ordinal checks fix eaArrow at 0
// and eaFillRhombus at 5, and the severities compare Info < Warning < Error, the same order the
// threshold in DiagnosticsBySeverity follows.
TEST(DiagramModel, EnumerationNamesFollowTheOrdinals) {
    EXPECT_EQ(FlowTypeName(TKELFlowType::ftTerminator), "ftTerminator");
    EXPECT_EQ(FlowTypeName(TKELFlowType::ftEnd), "ftEnd");
    EXPECT_EQ(DiagEdgeArrowName(TKELDiagEdgeArrow::eaFillRhombus), "eaFillRhombus");
    EXPECT_EQ(static_cast<int>(TKELDiagEdgeArrow::eaArrow), 0);
    EXPECT_EQ(static_cast<int>(TKELDiagEdgeArrow::eaFillRhombus), 5);
    EXPECT_EQ(SeqArrowName(TKELSeqArrow::saNone), "saNone");
    EXPECT_EQ(DiagnosticSeverityName(TKELDiagramDiagnosticSeverity::dsError), "dsError");
    EXPECT_EQ(DiagramKindName(TKELDiagramKind::dkIshikawa), "dkIshikawa");
    EXPECT_LT(TKELDiagramDiagnosticSeverity::dsInfo, TKELDiagramDiagnosticSeverity::dsWarning);
    EXPECT_LT(TKELDiagramDiagnosticSeverity::dsWarning, TKELDiagramDiagnosticSeverity::dsError);
}

}  // namespace
