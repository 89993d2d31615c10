// Sequence diagrams: participants side by side, a dashed lifeline under
// each, and the events downward in their order: messages as arrows between
// lifelines with their text above, notes as document shapes beside or over
// the lifelines. The columns are spaced so that every text fits between the
// lifelines it belongs to.
#include <algorithm>
#include <string>
#include <vector>

#include "host/diagram_boxes.h"

namespace Kel::Host::DiagramLayouts {

namespace {

using Diagramparsers::TKELSeqArrow;
using Diagramparsers::TKELSeqEvent;
using Diagramparsers::TKELSeqEventType;
using Diagramparsers::TLVXDiagramModel;
using DiagramBoxes::TBoxRole;

constexpr std::int64_t kColumnGap = 10000;   // between neighbouring participant boxes
constexpr std::int64_t kTextGap = 4000;      // beside a text between two lifelines
constexpr std::int64_t kFirstEvent = 8000;   // from the boxes to the first event
constexpr std::int64_t kEventGap = 7000;     // below each event
constexpr std::int64_t kLoopWidth = 10000;   // a message to oneself
constexpr std::int64_t kLoopHeight = 7000;
constexpr std::int64_t kNoteOffset = 4000;   // between a lifeline and a note beside it
constexpr std::int64_t kOverhang = 6000;     // of a note over lifelines
constexpr std::int64_t kLifelineTail = 5000;
constexpr std::int64_t kTextLift = 800;      // between a message and its text above it

Types::TKELTermType TermOf(TKELSeqArrow arrow) {
    switch (arrow) {
        case TKELSeqArrow::saFilled: return Types::TKELTermType::ttFillArrow;
        case TKELSeqArrow::saOpen: return Types::TKELTermType::ttArrow;
        case TKELSeqArrow::saCross: return Types::TKELTermType::ttCross;
        case TKELSeqArrow::saNone: return Types::TKELTermType::ttNone;
    }
    return Types::TKELTermType::ttNone;
}

// A least distance between the lifelines of two columns a < b.
struct TSpan {
    std::size_t a;
    std::size_t b;
    std::int64_t distance;
};

int ColumnOf(const TLVXDiagramModel& model, const std::string& id) {
    const auto& ps = model.Participants();
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].ID == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

TDiagramLayout LayoutSequence(const TLVXDiagramModel& model, const Base::ITextMeasurer& measurer) {
    TDiagramLayout layout;
    const auto& participants = model.Participants();
    const std::size_t n = participants.size();

    // Participant boxes, all as tall as the tallest.
    std::int64_t boxHeight = 0;
    for (const auto& p : participants) {
        auto box = DiagramBoxes::SizedBox(measurer, p.Display, F2d::TKELFlowType::ftProcess, TBoxRole::brNode);
        box.nodeId = p.ID;
        boxHeight = std::max(boxHeight, box.H());
        layout.boxes.push_back(std::move(box));
    }
    for (auto& box : layout.boxes) {
        box.padY += (boxHeight - box.H()) / 2;
        box.y2 = boxHeight;
    }

    // Every event's texts first: they decide how far apart the columns are.
    struct TEvent {
        const TKELSeqEvent* event;
        int from;
        int to;
        TDiagramBox text;
    };
    std::vector<TEvent> events;
    std::vector<TSpan> spans;
    for (const auto& event : model.SeqEvents()) {
        const int from = ColumnOf(model, event.FromActor);
        int to = event.ToActor.empty() ? from : ColumnOf(model, event.ToActor);
        if (from < 0 || to < 0) continue;  // an actor the model does not know
        const bool note = event.EventType == TKELSeqEventType::seNote;
        auto text = note ? DiagramBoxes::SizedBox(measurer, event.Text, F2d::TKELFlowType::ftDocument, TBoxRole::brNote)
                         : DiagramBoxes::SizedBox(measurer, event.Text, F2d::TKELFlowType::ftProcess,
                                                  TBoxRole::brLabel);
        const auto a = static_cast<std::size_t>(std::min(from, to));
        const auto b = static_cast<std::size_t>(std::max(from, to));
        const std::int64_t w = text.W();
        if (!note && a != b) {
            spans.push_back({a, b, w + 2 * kTextGap});
        } else if (!note) {
            const std::int64_t need = std::max(kLoopWidth, w) + 2 * kTextGap;
            if (a + 1 < n) spans.push_back({a, a + 1, need});
        } else if (event.NotePosition == "right of") {
            if (a + 1 < n) spans.push_back({a, a + 1, w + kNoteOffset + kTextGap});
        } else if (event.NotePosition == "left of") {
            // Texts outside the first and last lifelines widen the frame instead.
            if (a > 0) spans.push_back({a - 1, a, w + kNoteOffset + kTextGap});
        }
        events.push_back({&event, from, to, std::move(text)});
    }

    // Column centres, left to right: each as close as its box, its
    // neighbour and every text ending at it allow.
    std::vector<std::int64_t> centre(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        const std::int64_t half = layout.boxes[j].W() / 2;
        centre[j] = j == 0 ? half
                           : centre[j - 1] + layout.boxes[j - 1].W() / 2 + kColumnGap + half;
        for (const auto& s : spans)
            if (s.b == j) centre[j] = std::max(centre[j], centre[s.a] + s.distance);
    }
    for (std::size_t j = 0; j < n; ++j) DiagramBoxes::CentreBox(layout.boxes[j], centre[j], boxHeight / 2);

    // The events, downward.
    std::int64_t y = boxHeight + kFirstEvent;
    for (auto& e : events) {
        const std::int64_t cf = centre[static_cast<std::size_t>(e.from)];
        const std::int64_t ct = centre[static_cast<std::size_t>(e.to)];
        TDiagramBox& text = e.text;
        const std::int64_t w = text.W();
        const std::int64_t h = text.H();
        if (e.event->EventType == TKELSeqEventType::seNote) {
            std::int64_t left = cf - w / 2;
            if (e.event->NotePosition == "right of") left = cf + kNoteOffset;
            else if (e.event->NotePosition == "left of") left = cf - kNoteOffset - w;
            else if (e.from != e.to) {
                // Over two lifelines: wide enough to reach past both.
                const std::int64_t span = std::abs(ct - cf) + 2 * kOverhang;
                if (span > w) {
                    text.padX += (span - w) / 2;
                    text.x2 = text.x1 + span;
                }
                left = std::min(cf, ct) + std::abs(ct - cf) / 2 - text.W() / 2;
            }
            DiagramBoxes::CentreBox(text, left + text.W() / 2, y + h / 2);
            y += h + kEventGap;
            layout.boxes.push_back(std::move(text));
            continue;
        }
        TDiagramLine message;
        message.lineType = e.event->Dotted ? Types::TKELineType::ii22 : Types::TKELineType::iiSolid;
        message.toType = TermOf(e.event->Arrow);
        message.fromType = TermOf(e.event->FromArrow);
        message.pen = DiagramBoxes::kLinePen;
        if (e.from == e.to) {
            // Text above the loop, beside the lifeline.
            DiagramBoxes::CentreBox(text, cf + kTextGap / 2 + w / 2, y + h / 2);
            y += h + kTextLift;
            message.points = {{cf, y}, {cf + kLoopWidth, y}, {cf + kLoopWidth, y + kLoopHeight}, {cf, y + kLoopHeight}};
            y += kLoopHeight;
        } else {
            DiagramBoxes::CentreBox(text, (cf + ct) / 2, y + h / 2);
            y += h + kTextLift;
            message.points = {{cf, y}, {ct, y}};
        }
        y += kEventGap;
        layout.lines.push_back(std::move(message));
        if (!e.event->Text.empty()) layout.boxes.push_back(std::move(text));
    }

    // Lifelines first, so that everything else is drawn over them.
    std::vector<TDiagramLine> lifelines;
    for (std::size_t j = 0; j < n; ++j) {
        TDiagramLine line;
        line.points = {{centre[j], boxHeight}, {centre[j], y + kLifelineTail}};
        line.lineType = Types::TKELineType::ii21;
        line.pen = DiagramBoxes::kLinePen;
        lifelines.push_back(std::move(line));
    }
    layout.lines.insert(layout.lines.begin(), lifelines.begin(), lifelines.end());
    return layout;
}

}  // namespace Kel::Host::DiagramLayouts
