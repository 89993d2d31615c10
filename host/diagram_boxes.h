#pragma once

#include <utility>

// Boxes sized to their measured text, and the look every diagram shares.
// Internal to the diagram loader.

#include <cstdint>
#include <string>

#include "core/points.h"
#include "host/diagram_layout.h"

namespace Kel::Host::DiagramBoxes {

// Node and label texts in millimetres of the paper (base units).
inline constexpr std::int64_t kNodeFont = 4000;
inline constexpr std::int64_t kLabelFont = 3500;
// Node texts wrap beyond this width; decisions earlier, since their
// outline needs almost twice the text's width.
inline constexpr std::int64_t kNodeWrap = 60000;
inline constexpr std::int64_t kDecisionWrap = 32000;
inline constexpr std::int64_t kLabelWrap = 40000;
// Free space around the diagram on the label.
inline constexpr std::int64_t kMargin = 10000;

inline constexpr Types::TAlphaColor kNodeFill = 0xFFECECFFu;
inline constexpr Types::TAlphaColor kNodePen = 0xFF6C5BA8u;
inline constexpr Types::TAlphaColor kNoteFill = 0xFFFFF5ADu;
inline constexpr Types::TAlphaColor kNotePen = 0xFFAAAA33u;
inline constexpr Types::TAlphaColor kLinePen = 0xFF333333u;
inline constexpr Types::TAlphaColor kTransparent = 0x00FFFFFFu;

enum class TBoxRole : std::uint8_t { brNode, brNote, brLabel };

// A box at the origin just large enough for the text in the shape's
// outline, with the text's padding; labels have no outline and a white
// ground (opaque), or none at all.
TDiagramBox SizedBox(const Base::ITextMeasurer& measurer, const std::string& text, F2d::TKELFlowType shape,
                     TBoxRole role, bool opaqueLabel = true);

// Moves the box so that its centre is at (cx, cy).
void CentreBox(TDiagramBox& box, std::int64_t cx, std::int64_t cy);

// The sides of a box, and the connection position in the middle of each
// side that a shape offers (the nearest offered one when it lacks it).
enum class TSide : std::uint8_t { sdTop, sdRight, sdBottom, sdLeft };
std::int16_t SidePosition(const TDiagramBox& box, TSide side);
// The connection position the shape offers nearest to a point.
std::int16_t NearestPosition(const TDiagramBox& box, std::int64_t x, std::int64_t y);
// The side of the box a point on (or near) its border lies on.
TSide SideOf(const TDiagramBox& box, const Types::TKELPto& p);

}  // namespace Kel::Host::DiagramBoxes

namespace Kel::Host::DiagramLayouts {

// Every kind but sequence diagrams: Graphviz's dot.
TDiagramLayout LayoutGraph(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer);
// The same kinds by a layered layout of our own, linear in the size of the
// graph, for graphs too large for dot.
TDiagramLayout LayoutLayered(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer);

// What both graph layouts share: a box per node (in model order), the node
// indexes of each edge's ends (-1, -1 for an edge to an unknown node), the
// edges that close a cycle when the nodes are visited depth first in model
// order (self-loops included), and a link carrying an edge's heads and line.
void AddNodeBoxes(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer,
                  TDiagramLayout& layout);
std::vector<std::pair<int, int>> EdgeEnds(const Diagramparsers::TLVXDiagramModel& model);
std::vector<bool> BackEdges(std::size_t nodeCount, const std::vector<std::pair<int, int>>& ends);
TDiagramLink MakeLink(const Diagramparsers::TKELDiagEdge& edge, std::size_t from, std::size_t to);
// Participants in a row, events downward in order.
TDiagramLayout LayoutSequence(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer);
// Moves everything so that the top-left of all boxes and lines is the
// origin, and sets the layout's width and height from them.
void Normalize(TDiagramLayout& layout);

}  // namespace Kel::Host::DiagramLayouts
