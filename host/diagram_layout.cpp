// Choosing the layout for a diagram kind, and framing the result.
#include "host/diagram_layout.h"

#include <algorithm>
#include <limits>

#include "core/cancellation.h"
#include "host/diagram_boxes.h"
#include "host/large_stack.h"

namespace Kel::Host {

EDiagramLayoutError::~EDiagramLayoutError() = default;

namespace DiagramLayouts {

using Diagramparsers::TKELDiagEdgeArrow;

namespace {

// Each arrow kind maps to one terminator; a value outside the listed enumerators falls out of the
// switch and gets no terminator.
Types::TKELTermType TermOf(TKELDiagEdgeArrow arrow) {
    switch (arrow) {
        case TKELDiagEdgeArrow::eaArrow: return Types::TKELTermType::ttFillArrow;
        case TKELDiagEdgeArrow::eaNone: return Types::TKELTermType::ttNone;
        case TKELDiagEdgeArrow::eaCross: return Types::TKELTermType::ttCross;
        case TKELDiagEdgeArrow::eaCircle: return Types::TKELTermType::ttCircle;
        case TKELDiagEdgeArrow::eaRhombus: return Types::TKELTermType::ttRhombus;
        case TKELDiagEdgeArrow::eaFillRhombus: return Types::TKELTermType::ttFillRhombus;
    }
    return Types::TKELTermType::ttNone;
}

}  // namespace

// Dot turns the edges that close a cycle round, so they cannot leave and
// enter by the ports of the flow's direction; the layered layout lays them
// against the flow.
std::vector<bool> BackEdges(std::size_t nodeCount, const std::vector<std::pair<int, int>>& ends) {
    // An iterative depth-first search with an explicit stack of (node, index of its next outgoing
    // edge), so a long chain grows the heap rather than the call stack. `out` lists edge indices
    // by source node, and an edge with an unresolved end (-1) is never followed.
    std::vector<std::vector<std::size_t>> out(nodeCount);
    for (std::size_t e = 0; e < ends.size(); ++e)
        if (ends[e].first >= 0) out[static_cast<std::size_t>(ends[e].first)].push_back(e);
    std::vector<bool> back(ends.size(), false);
    std::vector<std::uint8_t> state(nodeCount, 0);  // 0 unseen, 1 on the path, 2 finished
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    for (std::size_t root = 0; root < nodeCount; ++root) {
        if (state[root]) continue;
        state[root] = 1;
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next == out[node].size()) {
                state[node] = 2;
                stack.pop_back();
                continue;
            }
            const std::size_t e = out[node][next++];
            const auto to = static_cast<std::size_t>(ends[e].second);
            // An edge into a node still on the path closes a cycle, and so does a self-loop, since
            // its node is on the path. Edges into finished nodes are left forward. For 0→1, 1→2,
            // 2→0, the search from root 0 reaches 2 while 0 is on the path, so only 2→0 is marked.
            // Which edge is marked depends on root order, which is node index order.
            if (state[to] == 1) back[e] = true;
            else if (state[to] == 0) {
                state[to] = 1;
                stack.emplace_back(to, 0);
            }
        }
    }
    return back;
}


// Boxes are appended in model node order, so on a fresh layout box i belongs to node i. The
// layered layout indexes boxes by node on this basis, and it appends label boxes only afterwards.
// Cancellation is checked once per node.
void AddNodeBoxes(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer,
                  TDiagramLayout& layout) {
    for (const auto& node : model.Nodes()) {
        CheckCancelled();
        auto box = DiagramBoxes::SizedBox(measurer, node.Text, node.Shape, DiagramBoxes::TBoxRole::brNode);
        box.nodeId = node.ID;
        if (node.HasBackColor) box.fill = node.BackColor;
        layout.boxes.push_back(std::move(box));
    }
}

// Gives one pair per edge, at the edge's index in model.Edges(). If either ID fails to resolve,
// both ends become -1, so callers test only `first`. For example, an edge from node 3 to an
// unknown ID gives (-1, -1).
std::vector<std::pair<int, int>> EdgeEnds(const Diagramparsers::TLVXDiagramModel& model) {
    std::vector<std::pair<int, int>> ends;
    ends.reserve(model.Edges().size());
    for (const auto& edge : model.Edges()) {
        const int from = model.NodeIndexOf(edge.FromID);
        const int to = model.NodeIndexOf(edge.ToID);
        ends.emplace_back(from < 0 || to < 0 ? -1 : from, to < 0 || from < 0 ? -1 : to);
    }
    return ends;
}

// FromArrow sets the terminator at the source end and Arrow the one at the target end. Dotted
// edges get the dotted line type, and all others are solid.
TDiagramLink MakeLink(const Diagramparsers::TKELDiagEdge& edge, std::size_t from, std::size_t to) {
    TDiagramLink link;
    link.from = from;
    link.to = to;
    link.fromType = TermOf(edge.FromArrow);
    link.toType = TermOf(edge.Arrow);
    link.lineType = edge.Dotted ? Types::TKELineType::ii22 : Types::TKELineType::iiSolid;
    link.invisible = edge.Invisible;
    return link;
}

// Shifts everything so the top-left of the bounding box is the origin. The bounds come from box
// corners, line points and the via points of visible links. Invisible links' via points are
// shifted but do not widen the bounds. For boxes spanning x from -500 to 700, the boxes move to
// 0..1200 and the width becomes 1200.
void Normalize(TDiagramLayout& layout) {
    std::int64_t minX = std::numeric_limits<std::int64_t>::max();
    std::int64_t minY = minX;
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
    std::int64_t maxY = maxX;
    const auto take = [&](std::int64_t x, std::int64_t y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    for (const auto& b : layout.boxes) {
        take(b.x1, b.y1);
        take(b.x2, b.y2);
    }
    for (const auto& l : layout.lines)
        for (const auto& p : l.points) take(p.bX, p.bY);
    for (const auto& l : layout.links)
        if (!l.invisible)
            for (const auto& p : l.via) take(p.bX, p.bY);
    // Nothing was taken, so the sentinels never crossed. An empty layout gets zero size and
    // nothing moves.
    if (minX > maxX) {
        layout.width = layout.height = 0;
        return;
    }
    for (auto& b : layout.boxes) {
        b.x1 -= minX;
        b.x2 -= minX;
        b.y1 -= minY;
        b.y2 -= minY;
    }
    const auto shift = [&](Types::TKELPto& p) {
        p.bX -= minX;
        p.bY -= minY;
    };
    for (auto& l : layout.lines) std::for_each(l.points.begin(), l.points.end(), shift);
    for (auto& l : layout.links) std::for_each(l.via.begin(), l.via.end(), shift);
    layout.width = maxX - minX;
    layout.height = maxY - minY;
}

}  // namespace DiagramLayouts

namespace {

// Dot's crossing minimisation grows far faster than the graph (a flowchart
// of 5,000 nodes and 10,000 edges ran out of memory after minutes), and its
// recursion follows long chains deep into the stack. Past this many nodes
// and edges the layered layout takes over; past the most, nothing is tried.
constexpr std::size_t kDotMostElements = 2'000;
constexpr std::size_t kMostElements = 4'000'000;
// Graphviz recurses along the graph: a thread of its own with a stack this
// large (reserved, not committed) keeps a long chain from ending the process.
constexpr std::size_t kLayoutStackBytes = std::size_t{1} << 30;

// The budget counts nodes plus edges. For example, 1,500 nodes and 600 edges make 2,100 elements,
// which is past 2,000, so the layered layout is used and a note explains why. Past 4,000,000
// elements the function throws before any work is done.
TDiagramLayout LayoutGraphWithinBudget(const Diagramparsers::TLVXDiagramModel& model,
                                       const Base::ITextMeasurer& measurer) {
    const std::size_t elements = model.Nodes().size() + model.Edges().size();
    if (elements > kMostElements)
        throw EDiagramLayoutError("the diagram is too large to lay out: " + std::to_string(model.Nodes().size()) +
                                  " nodes and " + std::to_string(model.Edges().size()) + " edges; at most " +
                                  std::to_string(kMostElements) + " together");
    if (elements > kDotMostElements) {
        TDiagramLayout layout = DiagramLayouts::LayoutLayered(model, measurer);
        layout.notes.push_back("The diagram has " + std::to_string(elements) + " nodes and edges, more than " +
                               std::to_string(kDotMostElements) +
                               ": it was laid out in layers, fast, rather than by Graphviz's dot.");
        return layout;
    }
    TDiagramLayout layout;
    // The result is written through the reference captured by the lambda rather than returned from
    // it.
    RunWithStack(kLayoutStackBytes, [&] { layout = DiagramLayouts::LayoutGraph(model, measurer); });
    return layout;
}

}  // namespace

// The sequence layout is used only when there are participants and either the kind is sequence or
// there are no nodes. For example, a flowchart with both participants and nodes is laid out as a
// graph. A model with neither leaves a default layout, which Normalize sizes to zero.
TDiagramLayout LayoutDiagram(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer) {
    TDiagramLayout layout;
    const bool sequence = model.Kind() == Diagramparsers::TKELDiagramKind::dkSequence;
    if (!model.Participants().empty() && (sequence || model.Nodes().empty()))
        layout = DiagramLayouts::LayoutSequence(model, measurer);
    else if (!model.Nodes().empty())
        layout = LayoutGraphWithinBudget(model, measurer);
    DiagramLayouts::Normalize(layout);
    return layout;
}

}  // namespace Kel::Host
