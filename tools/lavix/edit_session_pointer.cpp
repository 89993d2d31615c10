// The pointer of `lavix edit`: presses, drags and releases turned into the
// engine's entry points, with what the page leaves to its host: snapping to
// other items, figures dragged out in one press, link ends found on the
// shapes under the pointer, and the second press of a double click.
#include <cstdlib>

#include "core/enums.h"
#include "core/refs.h"
#include "edit_session.h"
#include "editing/actions.h"
#include "editing/selection_types.h"

namespace Kel::Tool {

using Types::TKELEdAction;
using Types::TKELEdState;
using Utils::TAct;

namespace {

bool IsPolyFigure(TKELEdAction a) {
    return a == TKELEdAction::eaPolyline || a == TKELEdAction::eaPolygon || a == TKELEdAction::eaBezier;
}

// Presses that place a point of a figure snap to the drawing; those that
// pick an item (selection, references, circles, link ends) do not.
bool PlacesPoint(TKELEdAction a, TKELEdState s) {
    switch (a) {
        case TKELEdAction::eaNone: case TKELEdAction::eaSelection: case TKELEdAction::eaMove:
        case TKELEdAction::eaEdText: case TKELEdAction::eaMoveText: case TKELEdAction::eaTrim:
        case TKELEdAction::eaJoin: case TKELEdAction::eaExtend: case TKELEdAction::eaEquidist:
        case TKELEdAction::eaLink: case TKELEdAction::eaDimRad1: case TKELEdAction::eaDimRad2:
        case TKELEdAction::eaDimDia1: case TKELEdAction::eaDimDia2: case TKELEdAction::eaDimAng:
            return false;
        case TKELEdAction::eaPolyLink:
            return s == TKELEdState::edPickNext;
        default:
            return true;
    }
}

// Handles whose point snaps to other items' ends while the selection moves:
// the ends, vertices and corners.
bool SnappingHandle(Types::TKELSelType t) {
    using Types::TKELSelType;
    return t == TKELSelType::stPoint || t == TKELSelType::stSizePoint || t == TKELSelType::stPolyPoint ||
           t == TKELSelType::stBezier || t == TKELSelType::stSizeRectNW || t == TKELSelType::stSizeRectNE ||
           t == TKELSelType::stSizeRectSW || t == TKELSelType::stSizeRectSE;
}

bool PointDrag(Types::TKELMoveType t) {
    using Types::TKELMoveType;
    return t == TKELMoveType::mtPoint || t == TKELMoveType::mtPolyPoint || t == TKELMoveType::mtBezier ||
           t == TKELMoveType::mtBezierCtrl;
}

}  // namespace

std::optional<TEditSession::TPoint> TEditSession::Snap(std::int64_t x, std::int64_t y, std::int64_t gap,
                                                       bool grabbed) {
    for (const auto kind : {Types::TKELSnap::snEnd, Types::TKELSnap::snMiddle, Types::TKELSnap::snCenter}) {
        Types::TKELRef ref;
        if (fDocument->SearchPoint(x, y, gap, kind, ref, grabbed)) return TPoint{ref.bX, ref.bY};
    }
    return std::nullopt;
}

// A link end: the connection position of the shape under the pointer. A
// press beside every shape picks nothing.
bool TEditSession::LinkEnd(std::int64_t x, std::int64_t y, bool ctrl) {
    Host::THostLabel& doc = *fDocument;
    Types::TKELink link;
    if (!doc.SearchLink(x, y, link) || link.ID == 0) return false;
    doc.PickEditor(link.ID, link.PosFrom < 0 ? 0 : link.PosFrom, 0, false, false, ctrl);
    fLinkFrom = TPoint{link.bX, link.bY};
    return true;
}

void TEditSession::Press(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool ctrl) {
    Host::THostLabel& doc = *fDocument;
    const TKELEdAction action = doc.GetAction();
    const TKELEdState state = doc.GetState();
    fFigureStarted = false;
    fPressAt = {x, y};
    fSnapping.clear();
    if (action == TKELEdAction::eaLink || (action == TKELEdAction::eaPolyLink && state == TKELEdState::edPickFirst)) {
        fFigureStarted = LinkEnd(x, y, ctrl) && action == TKELEdAction::eaLink &&
                         doc.GetState() == TKELEdState::edPickSecond;
        return;
    }
    if (doc.PickHandle(x, y, gap)) {
        // The grabbed handle, found as the engine finds it: drawn last first.
        const auto& handles = doc.SelPoints();
        for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
            const auto t = it->SelType;
            if (std::llabs(it->X - x) > gap || std::llabs(it->Y - y) > gap || t == Types::TKELSelType::stNone ||
                t == Types::TKELSelType::stData || t == Types::TKELSelType::stRefLine ||
                t == Types::TKELSelType::stAlign)
                continue;
            fGrabbed = fGrabbedNow = {it->X, it->Y};
            break;
        }
    } else {
        TPoint at{x, y};
        if (PlacesPoint(action, state)) {
            fSnap = Snap(x, y, gap, false);
            if (fSnap) at = *fSnap;
        }
        // The second press of a double click that ends a polyline adds no
        // vertex on top of the one its first press added.
        if (IsPolyFigure(action) && state == TKELEdState::edPickNext && !TAct::Points().empty()) {
            const auto& last = TAct::Points().back();
            if (std::llabs(last.x - at.x) <= gap && std::llabs(last.y - at.y) <= gap) return;
        }
        const std::size_t before = TAct::Points().size();
        doc.PickEditor(at.x, at.y, gap, shift, false, ctrl);
        // A press on an item not selected yet selects it; the item follows
        // the pointer at once, as if it had been selected before.
        if (action == TKELEdAction::eaSelection && !shift && doc.GetAction() == TKELEdAction::eaSelection &&
            doc.GetState() == TKELEdState::edPickPoint && !doc.Selection().empty())
            doc.PickEditor(x, y, gap, false, false, ctrl);
        const TKELEdState now = doc.GetState();
        fFigureStarted = !IsPolyFigure(action) && doc.GetAction() == action && before == 0 &&
                         TAct::Points().size() == 1 &&
                         (now == TKELEdState::edPickSecond || now == TKELEdState::edPickRadio);
        fGrabbed = fGrabbedNow = {x, y};
    }
    if (doc.GetAction() == TKELEdAction::eaMove && TAct::MoveType() == Types::TKELMoveType::mtObjects) {
        constexpr std::size_t kMostSnapping = 64;  // a big selection moves without snapping
        for (const auto& h : doc.SelPoints())
            if (SnappingHandle(h.SelType) && fSnapping.size() < kMostSnapping) fSnapping.push_back({h.X, h.Y});
    }
}

void TEditSession::Drag(std::int64_t x, std::int64_t y, std::int64_t gap) {
    Host::THostLabel& doc = *fDocument;
    const TKELEdAction action = doc.GetAction();
    if (action != TKELEdAction::eaMove && action != TKELEdAction::eaMoveText) {
        // Drawing: the point a press here would place, for the marker.
        if (PlacesPoint(action, doc.GetState())) fSnap = Snap(x, y, gap, false);
        return;
    }
    const std::int64_t dx = x - fPressAt.x, dy = y - fPressAt.y;
    TPoint target{fGrabbed.x + dx, fGrabbed.y + dy};
    const auto type = TAct::MoveType();
    if (type == Types::TKELMoveType::mtObjects) {
        for (const auto& p : fSnapping) {
            Types::TKELRef ref;
            if (!doc.SearchPoint(p.x + dx, p.y + dy, gap, Types::TKELSnap::snEnd, ref, true)) continue;
            target.x += ref.bX - (p.x + dx);
            target.y += ref.bY - (p.y + dy);
            fSnap = TPoint{ref.bX, ref.bY};
            break;
        }
    } else if (PointDrag(type)) {
        fSnap = Snap(target.x, target.y, gap, true);
        if (fSnap) target = *fSnap;
    }
    doc.MoveEditor(target.x - fGrabbedNow.x, target.y - fGrabbedNow.y, 0, 0, false, false);
    fGrabbedNow = target;
}

void TEditSession::Release(std::int64_t x, std::int64_t y, std::int64_t gap) {
    Host::THostLabel& doc = *fDocument;
    const bool figure = fFigureStarted;
    fFigureStarted = false;
    if (figure) {
        // Released away from its first point: the drag drew the figure.
        if (std::llabs(x - fPressAt.x) > gap || std::llabs(y - fPressAt.y) > gap) Press(x, y, gap, false, false);
        return;
    }
    if (doc.GetAction() == TKELEdAction::eaMove) Drag(x, y, gap);
    doc.UpEditor(x, y);
}

}  // namespace Kel::Tool
