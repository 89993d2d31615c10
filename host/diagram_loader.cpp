// Building a laid-out diagram as items of the host's document.
#include "host/diagram_loader.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/cancellation.h"
#include "document/base_label.h"
#include "document/brackets.h"
#include "document/measure.h"
#include "host/diagram_boxes.h"
#include "host/host_document.h"
#include "host/text_items_layout.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "items/flow/base_flow.h"
#include "items/links/base_link.h"
#include "items/lines/base_line.h"
#include "items/lines/base_polyline.h"
#include "items/text/base_para.h"

namespace Kel::Host {

namespace {

using Base::TLVXBaseFlow;
using DiagramBoxes::kMargin;

// Pen widths in millimetres.
constexpr float kBoxPen = 0.3f;
constexpr float kLinkPen = 0.3f;
constexpr float kLifelinePen = 0.2f;

// Below everything the drawing has already, or at the margin of an empty one.
std::int64_t FreeTop(const Base::TLVXBaseLabel& document) {
    // Starting at the smallest int64 works as a marker: if no item has a point, the diagram starts
    // at kMargin. Otherwise it starts kMargin below the lowest point, so an item reaching bY 5000
    // gives a top of 5000 + kMargin.
    std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    for (const auto& item : document.Items())
        for (const auto& p : item->Points()) bottom = std::max(bottom, p.bY);
    return bottom == std::numeric_limits<std::int64_t>::min() ? kMargin : bottom + kMargin;
}

// Places the shape at the box's corner shifted by dx and dy, and copies the box's font, padding
// and colours. It then lays the text out with the same default measurer the layout used, so the
// lines break where the box was sized for them.
TLVXBaseFlow* AddBox(THostLabel& document, const TDiagramBox& box, std::int64_t dx, std::int64_t dy) {
    auto* flow = dynamic_cast<TLVXBaseFlow*>(document.NewFlow(box.x1 + dx, box.y1 + dy, box.W(), box.H(), box.shape));
    // The cast yields null when NewFlow returns an item that is not a flow. Throwing then ends the
    // build, and BuildDiagram's bracket still closes.
    if (!flow) throw EDiagramLayoutError("the document made no flow shape for a diagram box");
    flow->SetText(box.text);
    flow->SetFontName(box.font.name);
    flow->SetBaseFontHeight(box.font.height);
    flow->SetBold(box.font.bold);
    flow->SetItalic(box.font.italic);
    flow->SetHorzAlign(Types::TKELHorzAlign::haCenter);
    flow->SetVertAlign(Types::TKELVertAlign::vaCenter);
    flow->SetBasePaddingX(box.padX);
    flow->SetBasePaddingY(box.padY);
    flow->SetColor(box.pen);
    flow->SetPenWidth(box.outline ? kBoxPen : 0.0f);
    flow->SetBackColor(box.fill);
    flow->SetFilled(box.filled);
    LayoutFlowText(DefaultTextMeasurer(), *flow);
    return flow;
}

// Edge labels and message texts: paragraphs centred in their box, on a
// ground that interrupts the line beneath when the box has one.
void AddLabel(THostLabel& document, const TDiagramBox& box, std::int64_t dx, std::int64_t dy) {
    auto* para = dynamic_cast<Text::TLVXBasePara*>(document.NewParagraph(box.x1 + dx, box.y1 + dy, box.W(), box.H()));
    if (!para) throw EDiagramLayoutError("the document made no paragraph for a diagram label");
    // Paragraphs break lines at CR LF.
    std::string text;
    // Each LF that has no CR before it gets one. "a\nb" becomes "a\r\nb", while "a\r\nb" stays as
    // it is. The i == 0 test keeps the look-behind inside the string.
    for (std::size_t i = 0; i < box.text.size(); ++i) {
        if (box.text[i] == '\n' && (i == 0 || box.text[i - 1] != '\r')) text += '\r';
        text += box.text[i];
    }
    para->SetText(text);
    para->SetFontName(box.font.name);
    para->SetBaseFontHeight(box.font.height);
    para->SetBold(box.font.bold);
    para->SetItalic(box.font.italic);
    para->SetHorzAlign(Types::TKELHorzAlign::haCenter);
    para->SetVertAlign(Types::TKELVertAlign::vaCenter);
    // The box was sized to the lines as the layout breaks them; a little
    // room to spare keeps rounding from breaking a line once more.
    para->SetBasePaddingX(std::max<std::int64_t>(0, box.padX - 100));
    para->SetBasePaddingY(std::max<std::int64_t>(0, box.padY - 100));
    para->SetColor(box.pen);
    para->SetPenWidth(0.0f);
    para->SetBackColor(box.fill);
    para->SetFilled(box.filled);
    LayoutParaText(DefaultTextMeasurer(), *para);
}

void AddLine(THostLabel& document, const TDiagramLine& line, std::int64_t dx, std::int64_t dy) {
    // A line with fewer than two points produces no item at all.
    if (line.points.size() < 2) return;
    // Only a two-point line with no terminators becomes a simple line item drawn with the lifeline
    // pen. Every other line becomes a polyline with the link pen.
    const bool plain = line.points.size() == 2 && line.fromType == Types::TKELTermType::ttNone &&
                       line.toType == Types::TKELTermType::ttNone;
    if (plain) {
        const auto& a = line.points[0];
        const auto& b = line.points[1];
        auto* item = dynamic_cast<Base::TLVXBaseLine*>(document.NewLine(a.bX + dx, a.bY + dy, b.bX + dx, b.bY + dy));
        if (!item) throw EDiagramLayoutError("the document made no line for a diagram line");
        item->SetLineType(line.lineType);
        item->SetColor(line.pen);
        item->SetPenWidth(kLifelinePen);
        return;
    }
    // The points are flattened into x,y pairs already shifted, so n points give 2n values.
    std::vector<std::int64_t> flat;
    for (const auto& p : line.points) {
        flat.push_back(p.bX + dx);
        flat.push_back(p.bY + dy);
    }
    auto* item = dynamic_cast<Base::TLVXBasePolyLine*>(
        document.NewPolyLine(flat.data(), static_cast<std::int32_t>(flat.size() - 1)));
    if (!item) throw EDiagramLayoutError("the document made no polyline for a diagram message");
    item->SetLineType(line.lineType);
    item->SetFromType(line.fromType);
    item->SetToType(line.toType);
    item->SetColor(line.pen);
    item->SetFromColor(line.pen);
    item->SetToColor(line.pen);
    item->SetPenWidth(kLinkPen);
}

// The link joins the two shapes by their item numbers. It is a directed straight line when there
// are no via points and a polyline otherwise. CalcLinkPoints runs last, so the route is computed
// after any via points are set.
void AddLink(THostLabel& document, const TDiagramLink& link, const TLVXBaseFlow& from, const TLVXBaseFlow& to,
             std::int64_t dx, std::int64_t dy) {
    auto* item = dynamic_cast<F2d::TLVXBaseLink*>(
        document.NewLink(from.GetInID(), to.GetInID(), link.fromPos, link.toPos,
                         link.via.empty() ? Types::TKELinkType::ltDirLine : Types::TKELinkType::ltPolyline));
    if (!item) throw EDiagramLayoutError("the document made no link for a diagram edge");
    item->SetFromType(link.fromType);
    item->SetToType(link.toType);
    item->SetLineType(link.lineType);
    item->SetColor(DiagramBoxes::kLinePen);
    item->SetFromColor(DiagramBoxes::kLinePen);
    item->SetToColor(DiagramBoxes::kLinePen);
    item->SetPenWidth(kLinkPen);
    if (!link.via.empty()) {
        std::vector<Types::TKELPto> via;
        via.reserve(link.via.size());
        for (const auto& p : link.via) via.emplace_back(p.bX + dx, p.bY + dy);
        item->SetLinkPoints(std::move(via));
    }
    item->CalcLinkPoints(true);
}

// Narrows a label size to the 32-bit measure and throws instead of letting it wrap.
std::int32_t Fit(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        throw EDiagramLayoutError("the diagram is larger than a drawing's label can be");
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool BuildDiagram(THostLabel& document, const TDiagramLayout& layout, Diagramparsers::TLVXDiagramModel* model) {
    // An empty layout returns before the bracket opens, so the drawing keeps its mode, size and
    // items.
    if (layout.boxes.empty()) return false;
    const std::int64_t dx = kMargin;
    // The diagram goes below whatever the drawing already holds.
    const std::int64_t dy = FreeTop(document);
    // Width is dx + layout width + kMargin. A layout 50000 wide therefore needs a label of 50000 +
    // 2·kMargin.
    const std::int32_t width = Fit(dx + layout.width + kMargin);
    const std::int32_t height = Fit(dy + layout.height + kMargin);

    // Closed on every path out, so that one diagram is one undo step even
    // when building stops half-way.
    Base::TUpdateBracket bracket(document);
    document.SetEditorMode(Types::TKELEditorMode::emFlowChart);
    auto& measure = document.Measure();
    // The label only ever grows. The change is announced only when one of the sizes actually rose.
    if (measure.fWidth < width || measure.fHeight < height) {
        measure.fWidth = std::max(measure.fWidth, width);
        measure.fHeight = std::max(measure.fHeight, height);
        document.ChangeValue(Types::TKEChange::chMeasure);
    }
    // Lines under the shapes, links over them, labels over the links.
    for (const auto& line : layout.lines) AddLine(document, line, dx, dy);
    // The flows vector is indexed like layout.boxes. Entries stay null for boxes without an
    // outline, since those become labels later.
    std::vector<TLVXBaseFlow*> flows(layout.boxes.size(), nullptr);
    for (std::size_t i = 0; i < layout.boxes.size(); ++i) {
        // Cancellation is checked once per box and once per link, so a long build can stop between
        // items.
        CheckCancelled();
        const auto& box = layout.boxes[i];
        if (!box.outline) continue;
        flows[i] = AddBox(document, box, dx, dy);
        // The model records the new shape's item number under the node's id.
        if (model && !box.nodeId.empty()) model->SetNodeInId(box.nodeId, flows[i]->GetInID());
    }
    for (const auto& link : layout.links) {
        CheckCancelled();
        // link.from and link.to index layout.boxes. Invisible links, and links touching a label
        // box (null flow), produce no item.
        if (link.invisible || !flows[link.from] || !flows[link.to]) continue;
        AddLink(document, link, *flows[link.from], *flows[link.to], dx, dy);
    }
    // Labels are added after the links, so each one's filled ground lies over the line beneath it.
    for (const auto& box : layout.boxes)
        if (!box.outline) AddLabel(document, box, dx, dy);
    return true;
}

bool LoadDiagramModel(THostLabel& document, Diagramparsers::TLVXDiagramModel& model) {
    CheckCancelled();
    const TDiagramLayout layout = LayoutDiagram(model, DefaultTextMeasurer());
    for (const std::string& note : layout.notes)
        model.AddDiagnostic(Diagramparsers::TKELDiagramDiagnosticSeverity::dsInfo, 0, "DIAGRAM_LAYOUT_LAYERED", note, "");
    return BuildDiagram(document, layout, &model);
}

bool DiagramLoader(Base::TLVXBaseLabel& document, const std::string& text, Diagramparsers::TKELDiagramFormat format) {
    // Any document that is not a THostLabel returns false before the text is parsed.
    auto* host = dynamic_cast<THostLabel*>(&document);
    if (!host) return false;
    const auto model = Diagramparsers::KELParseDiagram(text, format);
    return LoadDiagramModel(*host, *model);
}

// The hook receives DiagramLoader by address; later loads of diagram text go through it.
void RegisterDiagramLoader() { Diagramparsers::KELSetDiagramLoader(&DiagramLoader); }

}  // namespace Kel::Host
