// Graphs beyond what dot lays out in reasonable time and memory take the
// layered layout, which says so; deep recursion runs on a large stack; work
// handed to that stack stays cancellable and its errors come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cancellation.h"
#include "diagrams/diagram_model.h"
#include "document/text_measure.h"
#include "host/diagram_layout.h"
#include "host/large_stack.h"

namespace {

using namespace Kel::Diagramparsers;

// Every character 2 mm wide and 4 mm high: the layout's arithmetic without fonts.
class TFixedMeasurer : public Kel::Base::ITextMeasurer {
public:
    Kel::Base::TKELTextExtent Measure(std::string_view text, const Kel::Base::TKELFontSpec&) const override {
        Kel::Base::TKELTextExtent extent;
        extent.width = static_cast<std::int64_t>(text.size()) * 2000;
        extent.ascent = 3000;
        extent.descent = 1000;
        return extent;
    }
};

// A chain of n nodes with a side edge from every third node to the node
// five further on, a side node beside every fourth one (so that layers hold
// more than one box), and one edge back to the start: more than dot is given.
TLVXDiagramModel LargeFlowchart(int n) {
    TLVXDiagramModel model;
    for (int i = 0; i < n; ++i)
        model.AddNode("n" + std::to_string(i), "step " + std::to_string(i), TKELFlowType::ftProcess, true, 0, 0, false);
    for (int i = 0; i + 1 < n; ++i)
        model.AddEdge("n" + std::to_string(i), "n" + std::to_string(i + 1), "", false, TKELDiagEdgeArrow::eaArrow);
    for (int i = 0; i + 5 < n; i += 3)
        model.AddEdge("n" + std::to_string(i), "n" + std::to_string(i + 5), i % 2 ? "" : "skip", false,
                      TKELDiagEdgeArrow::eaArrow);
    for (int i = 0; i + 2 < n; i += 4) {
        const std::string side = "side" + std::to_string(i);
        model.AddNode(side, "beside " + std::to_string(i), TKELFlowType::ftDecision, true, 0, 0, false);
        model.AddEdge("n" + std::to_string(i), side, "", false, TKELDiagEdgeArrow::eaArrow);
        model.AddEdge(side, "n" + std::to_string(i + 2), "", false, TKELDiagEdgeArrow::eaArrow);
    }
    model.AddEdge("n" + std::to_string(n - 1), "n0", "again", true, TKELDiagEdgeArrow::eaArrow);
    return model;
}

TEST(DiagramLayoutBudget, LargeGraphsAreLaidOutInLayersAndSaySo) {
    const TLVXDiagramModel model = LargeFlowchart(1200);
    const TFixedMeasurer measurer;
    const Kel::Host::TDiagramLayout layout = Kel::Host::LayoutDiagram(model, measurer);
    ASSERT_EQ(layout.notes.size(), 1u);
    EXPECT_NE(layout.notes[0].find("laid out in layers"), std::string::npos) << layout.notes[0];
    ASSERT_EQ(layout.links.size(), model.Edges().size());
    // Nodes do not overlap, and every forward edge runs downward.
    const auto& boxes = layout.boxes;
    for (std::size_t a = 0; a < model.Nodes().size(); ++a)
        for (std::size_t b = a + 1; b < model.Nodes().size(); ++b) {
            const bool apart = boxes[a].x2 <= boxes[b].x1 || boxes[b].x2 <= boxes[a].x1 || boxes[a].y2 <= boxes[b].y1 ||
                               boxes[b].y2 <= boxes[a].y1;
            ASSERT_TRUE(apart) << "nodes " << a << " and " << b << " overlap";
        }
    std::size_t downward = 0;
    for (const auto& link : layout.links)
        if (boxes[link.from].y2 <= boxes[link.to].y1) ++downward;
    EXPECT_EQ(downward, model.Edges().size() - 1);  // all but the edge back to the start
    // A side node shares the layer of the chain node after its source.
    const int side = model.NodeIndexOf("side0");
    const int next = model.NodeIndexOf("n1");
    EXPECT_EQ(boxes[static_cast<std::size_t>(side)].y1 + boxes[static_cast<std::size_t>(side)].y2,
              boxes[static_cast<std::size_t>(next)].y1 + boxes[static_cast<std::size_t>(next)].y2);
}

TEST(DiagramLayoutBudget, SmallGraphsStillGoThroughDot) {
    const TLVXDiagramModel model = LargeFlowchart(30);
    const TFixedMeasurer measurer;
    EXPECT_TRUE(Kel::Host::LayoutDiagram(model, measurer).notes.empty());
}

// Deeper than the 8 MB a thread usually has.
int Recurse(int depth) {
    volatile char frame[512] = {};
    frame[depth % 512] = static_cast<char>(depth);
    return depth == 0 ? frame[0] : Recurse(depth - 1) + frame[depth % 512] - static_cast<char>(depth);
}

TEST(LargeStack, DeepRecursionRunsErrorsComeBackAndCancellationFollows) {
    int result = -1;
    Kel::Host::RunWithStack(std::size_t{1} << 30, [&] { result = Recurse(100'000); });
    EXPECT_EQ(result, 0);

    EXPECT_THROW(Kel::Host::RunWithStack(std::size_t{1} << 20, [] { throw Kel::EKELError("inside"); }),
                 Kel::EKELError);

    Kel::TCancellation token;
    token.Cancel("stopped");
    const Kel::TCancellationScope scope(token);
    EXPECT_THROW(Kel::Host::RunWithStack(std::size_t{1} << 20, [] { Kel::CheckCancelled(); }), Kel::EKELCancelled);
}

}  // namespace
