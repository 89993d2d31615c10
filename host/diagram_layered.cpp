// A layered layout of our own for graphs too large for dot: layers by the
// longest path over the edges that do not close a cycle, the order within a
// layer by two barycentre sweeps, boxes packed along each layer and centred
// on one axis, links straight between the sides facing each other. Every
// step is linear in the nodes and edges (the sweeps sort each layer once),
// and nothing recurses, so no size of input can exhaust the stack.
#include <algorithm>
#include <numeric>
#include <vector>

#include "core/cancellation.h"
#include "host/diagram_boxes.h"

namespace Kel::Host::DiagramLayouts {

namespace {

using Diagramparsers::TKELDiagramKind;
using Diagramparsers::TKELFlowDirection;
using DiagramBoxes::TSide;

constexpr std::int64_t kNodeGap = 9000;
constexpr std::int64_t kLayerGap = 12000;
constexpr std::int64_t kLoopReach = 6000;

// Longest-path layers over the forward edges, sources first in model order.
std::vector<std::size_t> Layers(std::size_t nodeCount, const std::vector<std::pair<int, int>>& ends,
                                const std::vector<bool>& back) {
    std::vector<std::vector<std::size_t>> out(nodeCount);
    std::vector<std::size_t> indegree(nodeCount, 0);
    for (std::size_t e = 0; e < ends.size(); ++e) {
        if (ends[e].first < 0 || back[e] || ends[e].first == ends[e].second) continue;
        out[static_cast<std::size_t>(ends[e].first)].push_back(static_cast<std::size_t>(ends[e].second));
        ++indegree[static_cast<std::size_t>(ends[e].second)];
    }
    std::vector<std::size_t> layer(nodeCount, 0);
    std::vector<std::size_t> ready;
    for (std::size_t v = 0; v < nodeCount; ++v)
        if (indegree[v] == 0) ready.push_back(v);
    for (std::size_t next = 0; next < ready.size(); ++next) {
        const std::size_t v = ready[next];
        for (const std::size_t w : out[v]) {
            layer[w] = std::max(layer[w], layer[v] + 1);
            if (--indegree[w] == 0) ready.push_back(w);
        }
    }
    return layer;
}

}  // namespace

TDiagramLayout LayoutLayered(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer) {
    TDiagramLayout layout;
    AddNodeBoxes(model, measurer, layout);
    const std::size_t n = model.Nodes().size();
    const auto ends = EdgeEnds(model);
    const std::vector<bool> back = BackEdges(n, ends);
    const std::vector<std::size_t> layer = Layers(n, ends, back);
    const bool leftRight = model.Direction() == TKELFlowDirection::fdLeftRight ||
                           model.Kind() == TKELDiagramKind::dkMindMap || model.Kind() == TKELDiagramKind::dkIshikawa;

    // The nodes of each layer, first in model order, then by the mean
    // position of their neighbours in the layer before (and after).
    const std::size_t layers = n == 0 ? 0 : *std::max_element(layer.begin(), layer.end()) + 1;
    std::vector<std::vector<std::size_t>> rows(layers);
    for (std::size_t v = 0; v < n; ++v) rows[layer[v]].push_back(v);
    std::vector<double> position(n, 0);
    const auto number = [&] {
        for (const auto& row : rows)
            for (std::size_t i = 0; i < row.size(); ++i) position[row[i]] = static_cast<double>(i);
    };
    number();
    std::vector<std::vector<std::size_t>> before(n), after(n);
    for (std::size_t e = 0; e < ends.size(); ++e) {
        if (ends[e].first < 0 || ends[e].first == ends[e].second) continue;
        const auto a = static_cast<std::size_t>(ends[e].first);
        const auto b = static_cast<std::size_t>(ends[e].second);
        (layer[a] < layer[b] ? before[b] : before[a]).push_back(layer[a] < layer[b] ? a : b);
        (layer[a] < layer[b] ? after[a] : after[b]).push_back(layer[a] < layer[b] ? b : a);
    }
    const auto sweep = [&](const std::vector<std::vector<std::size_t>>& neighbours, bool downward) {
        std::vector<double> key(n, 0);
        for (std::size_t k = 0; k < layers; ++k) {
            CheckCancelled();
            auto& row = rows[downward ? k : layers - 1 - k];
            for (const std::size_t v : row) {
                const auto& near = neighbours[v];
                key[v] = near.empty() ? position[v]
                                      : std::accumulate(near.begin(), near.end(), 0.0,
                                                        [&](double sum, std::size_t w) { return sum + position[w]; }) /
                                            static_cast<double>(near.size());
            }
            std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
            for (std::size_t i = 0; i < row.size(); ++i) position[row[i]] = static_cast<double>(i);
        }
    };
    sweep(before, true);
    sweep(after, false);
    sweep(before, true);

    // Layers one after the other along the flow; boxes packed across it,
    // each layer centred on the same line.
    std::int64_t along = 0;
    for (const auto& row : rows) {
        std::int64_t depth = 0;
        std::int64_t across = 0;
        for (const std::size_t v : row) {
            const TDiagramBox& box = layout.boxes[v];
            depth = std::max(depth, leftRight ? box.W() : box.H());
            across += (leftRight ? box.H() : box.W()) + kNodeGap;
        }
        std::int64_t at = -(across - kNodeGap) / 2;
        for (const std::size_t v : row) {
            TDiagramBox& box = layout.boxes[v];
            const std::int64_t size = leftRight ? box.H() : box.W();
            const std::int64_t centreAcross = at + size / 2;
            const std::int64_t centreAlong = along + depth / 2;
            if (leftRight)
                DiagramBoxes::CentreBox(box, centreAlong, centreAcross);
            else
                DiagramBoxes::CentreBox(box, centreAcross, centreAlong);
            at += size + kNodeGap;
        }
        along += depth + kLayerGap;
    }

    for (std::size_t e = 0; e < ends.size(); ++e) {
        if (ends[e].first < 0) continue;
        const auto& edge = model.Edges()[e];
        TDiagramLink link = MakeLink(edge, static_cast<std::size_t>(ends[e].first),
                                     static_cast<std::size_t>(ends[e].second));
        const TDiagramBox& from = layout.boxes[link.from];
        const TDiagramBox& to = layout.boxes[link.to];
        if (link.from == link.to) {
            // A loop out of the far side and back.
            const std::int64_t x = from.x2 + kLoopReach;
            link.fromPos = DiagramBoxes::SidePosition(from, TSide::sdRight);
            link.toPos = DiagramBoxes::SidePosition(from, TSide::sdRight);
            link.via = {{x, from.y1 + from.H() / 4}, {x, from.y2 - from.H() / 4}};
        } else {
            const bool forward = layer[link.from] < layer[link.to];
            const bool sameLayer = layer[link.from] == layer[link.to];
            TSide fromSide = leftRight ? TSide::sdRight : TSide::sdBottom;
            TSide toSide = leftRight ? TSide::sdLeft : TSide::sdTop;
            if (sameLayer) {
                const bool ahead = leftRight ? to.y1 > from.y1 : to.x1 > from.x1;
                fromSide = leftRight ? (ahead ? TSide::sdBottom : TSide::sdTop) : (ahead ? TSide::sdRight : TSide::sdLeft);
                toSide = leftRight ? (ahead ? TSide::sdTop : TSide::sdBottom) : (ahead ? TSide::sdLeft : TSide::sdRight);
            } else if (!forward) {
                std::swap(fromSide, toSide);
            }
            link.fromPos = DiagramBoxes::SidePosition(from, fromSide);
            link.toPos = DiagramBoxes::SidePosition(to, toSide);
        }
        if (!edge.Text.empty()) {
            auto box = DiagramBoxes::SizedBox(measurer, edge.Text, F2d::TKELFlowType::ftProcess, DiagramBoxes::TBoxRole::brLabel);
            DiagramBoxes::CentreBox(box, (from.x1 + from.x2 + to.x1 + to.x2) / 4, (from.y1 + from.y2 + to.y1 + to.y2) / 4);
            link.label = static_cast<std::ptrdiff_t>(layout.boxes.size());
            layout.boxes.push_back(std::move(box));
        }
        layout.links.push_back(std::move(link));
    }
    return layout;
}

}  // namespace Kel::Host::DiagramLayouts
