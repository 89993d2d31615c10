// Node-and-edge diagrams laid out by Graphviz's dot engine.
//
// Graphviz only places: every node is a fixed-size box of the size its text
// needs, every edge label a fixed-size HTML table of the size of its
// measured text, so dot reserves exactly the room the drawing uses. Back in
// base units, the boxes keep their own sizes round dot's centres, and each
// edge keeps dot's route between the two connection positions it leaves and
// enters by.
//
// Graphviz keeps global state and is not thread-safe: one context serves
// the process, and every layout runs under one lock.
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "host/diagram_boxes.h"
#include "items/flow/flow_outline.h"

namespace Kel::Host::DiagramLayouts {

namespace {

using Diagramparsers::TKELDiagEdgeArrow;
using Diagramparsers::TKELDiagramKind;
using Diagramparsers::TKELFlowDirection;
using Diagramparsers::TLVXDiagramModel;
using DiagramBoxes::TBoxRole;
using DiagramBoxes::TSide;

constexpr double kBasePerPoint = 25400.0 / 72.0;
constexpr double kBasePerInch = 25400.0;
// Room between neighbours in a rank and between ranks, and the free run
// of a self-loop beside its box (base units).
constexpr std::int64_t kNodeSep = 9000;
constexpr std::int64_t kRankSep = 12000;
// Above this many nodes and edges dot's positioning runs with its network
// simplex capped at one pass per node: a 1,000-node flowchart then takes
// seconds instead of more than a minute, at the price of less evenly
// straightened edges. Diagrams people draw by hand stay far below it.
constexpr std::size_t kLargeGraph = 600;
constexpr std::int64_t kLoopRun = 5000;

std::mutex& GraphvizLock() {
    static std::mutex lock;
    return lock;
}

std::string& GraphvizErrors() {
    static std::string errors;
    return errors;
}

int CollectError(char* message) {
    if (GraphvizErrors().size() < 2000) GraphvizErrors() += message;
    return 0;
}

// Made on first use, under the lock, and kept for the process: creating a
// context loads Graphviz's plugin configuration.
GVC_t* Context() {
    static GVC_t* context = [] {
        agseterr(AGERR);
        agseterrf(&CollectError);
        return gvContext();
    }();
    return context;
}

std::string Number(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 4);
    return std::string(buffer.data(), result.ptr);
}

std::string Inches(std::int64_t base) { return Number(static_cast<double>(base) / kBasePerInch); }

// An edge label of exactly w x h base units (rounded up to whole points,
// within the largest size an HTML table may have).
std::string LabelTable(std::int64_t w, std::int64_t h) {
    const auto points = [](std::int64_t base) {
        const auto p = static_cast<std::int64_t>(std::ceil(static_cast<double>(base) / kBasePerPoint));
        return std::to_string(std::clamp<std::int64_t>(p, 1, 65535));
    };
    return "<TABLE FIXEDSIZE=\"TRUE\" WIDTH=\"" + points(w) + "\" HEIGHT=\"" + points(h) +
           "\" BORDER=\"0\" CELLBORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\"><TR><TD></TD></TR></TABLE>";
}

// One graph, closed (and its layout freed) on every path out.
class TGraph {
public:
    TGraph() {
        fGraph = agopen(const_cast<char*>("diagram"), Agdirected, nullptr);
        if (!fGraph) throw EDiagramLayoutError("Graphviz could not create a graph");
    }
    TGraph(const TGraph&) = delete;
    TGraph& operator=(const TGraph&) = delete;
    ~TGraph() {
        if (fLaidOut) gvFreeLayout(Context(), fGraph);
        agclose(fGraph);
    }
    Agraph_t* get() const { return fGraph; }
    void Layout() {
        GraphvizErrors().clear();
        if (gvLayout(Context(), fGraph, "dot") != 0) {
            std::string why = GraphvizErrors();
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            throw EDiagramLayoutError("Graphviz's dot layout failed" + (why.empty() ? std::string() : ": " + why));
        }
        fLaidOut = true;
    }

private:
    Agraph_t* fGraph = nullptr;
    bool fLaidOut = false;
};

Agsym_t* Declare(Agraph_t* g, int kind, const char* name, const char* value) {
    return agattr(g, kind, const_cast<char*>(name), const_cast<char*>(value));
}
void Set(void* object, Agsym_t* symbol, const std::string& value) {
    agxset(object, symbol, const_cast<char*>(value.c_str()));
}

// A self-loop: out of the upper part of the right side, down beside it and
// back into its lower part, in the room dot keeps right of a node with a
// loop. A shape without two such positions loops from the right side round
// the top-right corner into the top.
void RouteLoop(const TDiagramBox& box, TDiagramLink& link) {
    const Base::FlowShape::TFlowBox fb{box.x1, box.y1, box.x2, box.y2};
    const bool diamond = box.shape == F2d::TKELFlowType::ftDecision;
    link.fromPos = diamond ? 5 : DiagramBoxes::NearestPosition(box, box.x2, box.y1 + box.H() / 4);
    link.toPos = diamond ? 9 : DiagramBoxes::NearestPosition(box, box.x2, box.y2 - box.H() / 4);
    const auto from = Base::FlowShape::LinkPosition(box.shape, link.fromPos, fb);
    const auto to = Base::FlowShape::LinkPosition(box.shape, link.toPos, fb);
    if (link.fromPos != link.toPos && from && to && from->Y < to->Y) {
        link.via = {{box.x2 + kLoopRun, from->Y}, {box.x2 + kLoopRun, to->Y}};
        return;
    }
    const std::int64_t cx = box.x1 + box.W() / 2;
    const std::int64_t cy = box.y1 + box.H() / 2;
    link.fromPos = DiagramBoxes::SidePosition(box, TSide::sdRight);
    link.toPos = DiagramBoxes::SidePosition(box, TSide::sdTop);
    link.via = {{box.x2 + kLoopRun, cy}, {box.x2 + kLoopRun, box.y1 - kLoopRun}, {cx, box.y1 - kLoopRun}};
}

// One end of a link on a side of its box.
struct TLinkEnd {
    std::size_t link;
    bool start;
    std::size_t box;
    TSide side;
};

// The positions along each side, in order of x (top, bottom) or y (left,
// right): a quarter in, the middle, a quarter from the other end.
constexpr std::int16_t kBoxSides[4][3] = {{2, 3, 4}, {6, 7, 8}, {12, 11, 10}, {16, 15, 14}};
constexpr std::int16_t kDiamondSides[4][3] = {{1, 3, 5}, {5, 7, 9}, {13, 11, 9}, {1, 15, 13}};

// Links that meet on one side of a box where at least one of them ends
// are spread over its positions in the order they come from, so that
// heads do not pile up on one point. Links that only leave a side all
// start at its middle, where dot routed them from (their texts stay beside
// them); so does a single link. Self-loops keep their positions.
void SpreadEnds(TDiagramLayout& layout, std::vector<TLinkEnd>& ends) {
    const auto key = [&layout](const TLinkEnd& e) {
        const TDiagramLink& link = layout.links[e.link];
        const TDiagramBox& other = layout.boxes[e.start ? link.to : link.from];
        Types::TKELPto next((other.x1 + other.x2) / 2, (other.y1 + other.y2) / 2);
        if (!link.via.empty()) next = e.start ? link.via.front() : link.via.back();
        return e.side == TSide::sdTop || e.side == TSide::sdBottom ? next.bX : next.bY;
    };
    std::stable_sort(ends.begin(), ends.end(), [&key](const TLinkEnd& a, const TLinkEnd& b) {
        if (a.box != b.box) return a.box < b.box;
        if (a.side != b.side) return a.side < b.side;
        return key(a) < key(b);
    });
    for (std::size_t i = 0; i < ends.size();) {
        std::size_t j = i;
        while (j < ends.size() && ends[j].box == ends[i].box && ends[j].side == ends[i].side) ++j;
        const TDiagramBox& box = layout.boxes[ends[i].box];
        const Base::FlowShape::TFlowBox fb{box.x1, box.y1, box.x2, box.y2};
        const auto& row = (box.shape == F2d::TKELFlowType::ftDecision ? kDiamondSides : kBoxSides)[static_cast<int>(
            ends[i].side)];
        const bool quarters = Base::FlowShape::LinkPosition(box.shape, row[0], fb) &&
                              Base::FlowShape::LinkPosition(box.shape, row[2], fb);
        const std::size_t count = j - i;
        const bool heads = std::any_of(ends.begin() + static_cast<std::ptrdiff_t>(i),
                                       ends.begin() + static_cast<std::ptrdiff_t>(j),
                                       [](const TLinkEnd& e) { return !e.start; });
        for (std::size_t k = i; k < j; ++k) {
            TDiagramLink& link = layout.links[ends[k].link];
            if (link.from == link.to) continue;
            std::int16_t position = DiagramBoxes::SidePosition(box, ends[k].side);
            if (quarters && heads && count == 2) position = row[k == i ? 0 : 2];
            else if (quarters && heads && count > 2) position = row[(k - i) * 3 / count];
            (ends[k].start ? link.fromPos : link.toPos) = position;
        }
        i = j;
    }
}

}  // namespace

TDiagramLayout LayoutGraph(const TLVXDiagramModel& model, const Base::ITextMeasurer& measurer) {
    TDiagramLayout layout;
    const auto& nodes = model.Nodes();
    AddNodeBoxes(model, measurer, layout);
    const std::vector<std::pair<int, int>> edgeNodes = EdgeEnds(model);
    const std::vector<bool> back = BackEdges(nodes.size(), edgeNodes);
    // Trees read best from left to right whatever the text says.
    const bool leftRight = model.Direction() == TKELFlowDirection::fdLeftRight ||
                           model.Kind() == TKELDiagramKind::dkMindMap || model.Kind() == TKELDiagramKind::dkIshikawa;
    const bool tree = model.Kind() == TKELDiagramKind::dkMindMap || model.Kind() == TKELDiagramKind::dkIshikawa;

    std::lock_guard guard(GraphvizLock());
    Context();
    TGraph graph;
    Agraph_t* g = graph.get();
    Declare(g, AGRAPH, "rankdir", leftRight ? "LR" : "TB");
    Declare(g, AGRAPH, "splines", "polyline");
    Declare(g, AGRAPH, "nodesep", Inches(kNodeSep).c_str());
    Declare(g, AGRAPH, "ranksep", Inches(kRankSep).c_str());
    if (tree) Declare(g, AGRAPH, "ordering", "out");
    if (nodes.size() + edgeNodes.size() > kLargeGraph) Declare(g, AGRAPH, "nslimit", "1");
    Declare(g, AGNODE, "shape", "box");
    Declare(g, AGNODE, "fixedsize", "true");
    Declare(g, AGNODE, "label", "");
    Agsym_t* width = Declare(g, AGNODE, "width", "1");
    Agsym_t* height = Declare(g, AGNODE, "height", "1");
    Declare(g, AGEDGE, "dir", "none");
    Agsym_t* tailPort = Declare(g, AGEDGE, "tailport", "");
    Agsym_t* headPort = Declare(g, AGEDGE, "headport", "");
    Agsym_t* label = Declare(g, AGEDGE, "label", "");

    std::vector<Agnode_t*> gvNodes;
    gvNodes.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::string name("n");
        name += std::to_string(i);
        Agnode_t* n = agnode(g, name.data(), 1);
        if (!n) throw EDiagramLayoutError("Graphviz could not add a node");
        Set(n, width, Inches(layout.boxes[i].W()));
        Set(n, height, Inches(layout.boxes[i].H()));
        gvNodes.push_back(n);
    }
    struct TPending {
        Agedge_t* edge;
        std::size_t model;
    };
    std::vector<TPending> pending;
    const char* tail = leftRight ? "e" : "s";
    const char* head = leftRight ? "w" : "n";
    for (std::size_t e = 0; e < model.Edges().size(); ++e) {
        if (edgeNodes[e].first < 0) continue;
        const auto& edge = model.Edges()[e];
        Agedge_t* ge = agedge(g, gvNodes[static_cast<std::size_t>(edgeNodes[e].first)],
                              gvNodes[static_cast<std::size_t>(edgeNodes[e].second)], nullptr, 1);
        if (!ge) throw EDiagramLayoutError("Graphviz could not add an edge");
        if (!back[e]) {
            Set(ge, tailPort, tail);
            Set(ge, headPort, head);
        }
        TDiagramLink link = MakeLink(edge, static_cast<std::size_t>(edgeNodes[e].first),
                                     static_cast<std::size_t>(edgeNodes[e].second));
        if (!edge.Text.empty()) {
            auto box = DiagramBoxes::SizedBox(measurer, edge.Text, F2d::TKELFlowType::ftProcess, TBoxRole::brLabel);
            std::string html = LabelTable(box.W(), box.H());
            char* text = agstrdup_html(g, html.data());
            agxset(ge, label, text);
            agstrfree(g, text);
            link.label = static_cast<std::ptrdiff_t>(layout.boxes.size());
            layout.boxes.push_back(std::move(box));
        }
        layout.links.push_back(std::move(link));
        pending.push_back({ge, e});
    }

    graph.Layout();
    const boxf bb = GD_bb(g);
    const auto toBase = [&bb](pointf p) {
        return Types::TKELPto(std::llround((p.x - bb.LL.x) * kBasePerPoint),
                              std::llround((bb.UR.y - p.y) * kBasePerPoint));
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto c = toBase(ND_coord(gvNodes[i]));
        DiagramBoxes::CentreBox(layout.boxes[i], c.bX, c.bY);
    }
    std::vector<TLinkEnd> ends;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        Agedge_t* ge = pending[k].edge;
        TDiagramLink& link = layout.links[k];
        if (link.label >= 0 && ED_label(ge) && ED_label(ge)->set) {
            const auto c = toBase(ED_label(ge)->pos);
            DiagramBoxes::CentreBox(layout.boxes[static_cast<std::size_t>(link.label)], c.bX, c.bY);
        }
        const TDiagramBox& from = layout.boxes[link.from];
        const TDiagramBox& to = layout.boxes[link.to];
        if (link.from == link.to) {
            RouteLoop(from, link);
            continue;
        }
        std::vector<Types::TKELPto> route;
        if (const splines* s = ED_spl(ge); s && s->size > 0) {
            for (int part = 0; part < s->size; ++part) {
                const bezier& bz = s->list[part];
                for (int i = 0; i < bz.size; i += 3) {
                    const auto p = toBase(bz.list[i]);
                    if (route.empty() || !(route.back() == p)) route.push_back(p);
                }
            }
        }
        const auto distance = [](const Types::TKELPto& p, const TDiagramBox& b) {
            return std::hypot(static_cast<double>(p.bX - (b.x1 + b.x2) / 2),
                              static_cast<double>(p.bY - (b.y1 + b.y2) / 2));
        };
        if (route.size() >= 2 && distance(route.front(), from) > distance(route.front(), to))
            std::reverse(route.begin(), route.end());
        TSide fromSide = leftRight ? TSide::sdRight : TSide::sdBottom;
        TSide toSide = leftRight ? TSide::sdLeft : TSide::sdTop;
        if (back[pending[k].model] && route.size() >= 2) {
            fromSide = DiagramBoxes::SideOf(from, route.front());
            toSide = DiagramBoxes::SideOf(to, route.back());
        } else if (back[pending[k].model]) {
            const bool below = (to.y1 + to.y2) / 2 > (from.y1 + from.y2) / 2;
            fromSide = below ? TSide::sdBottom : TSide::sdTop;
            toSide = below ? TSide::sdTop : TSide::sdBottom;
        }
        if (route.size() > 2) link.via.assign(route.begin() + 1, route.end() - 1);
        ends.push_back({k, true, link.from, fromSide});
        ends.push_back({k, false, link.to, toSide});
    }
    SpreadEnds(layout, ends);
    return layout;
}

}  // namespace Kel::Host::DiagramLayouts
