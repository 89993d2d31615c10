// Choosing the layout for a diagram kind, and framing the result.
#include "host/diagram_layout.h"

#include <algorithm>
#include <limits>

#include "host/diagram_boxes.h"

namespace Kel::Host {

EDiagramLayoutError::~EDiagramLayoutError() = default;

namespace DiagramLayouts {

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
        for (const auto& p : l.via) take(p.bX, p.bY);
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

TDiagramLayout LayoutDiagram(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer) {
    TDiagramLayout layout;
    const bool sequence = model.Kind() == Diagramparsers::TKELDiagramKind::dkSequence;
    if (!model.Participants().empty() && (sequence || model.Nodes().empty()))
        layout = DiagramLayouts::LayoutSequence(model, measurer);
    else if (!model.Nodes().empty())
        layout = DiagramLayouts::LayoutGraph(model, measurer);
    DiagramLayouts::Normalize(layout);
    return layout;
}

}  // namespace Kel::Host
