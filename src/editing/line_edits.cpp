// The reference actions: picking reference items, and trimming, extending,
// joining and copying lines at a distance with the constructions of the
// plane-geometry toolkit. The changed lines are lines and arrow lines; the
// references are every kind with an outline the intersection test knows.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "core/geometry/draw2d.h"
#include "core/numbers.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/brackets.h"
#include "editing/actions.h"
#include "editing/commands.h"
#include "editing/eligibility.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELEdAction;
using Types::TKELItemState;
using Types::TKELItemType;
using Types::TKELPto;
using Utils::TAct;
using Utils::TDraw2D;
using TShape = TItemGeometry::TShape;

namespace {

bool IsLineLike(TKELItemType t) {
    switch (t) {
        case TKELItemType::itLine: case TKELItemType::itArrowLine: case TKELItemType::itPolyLine:
        case TKELItemType::itArc: case TKELItemType::itRectangle: case TKELItemType::itPolygon:
        case TKELItemType::itCircle: case TKELItemType::itEllipse:
            return true;
        default:
            return false;
    }
}

// Decides which kinds a pick may take as a reference for the current action. Equidistant copies
// also accept Bezier curves, the angular dimension accepts only kinds made of straight edges, and
// every other action also accepts dimensions.
bool Suits(TKELEdAction action, TKELItemType t) {
    switch (action) {
        case TKELEdAction::eaEquidist: return IsLineLike(t) || t == TKELItemType::itBezier;
        case TKELEdAction::eaDimAng:
            return t == TKELItemType::itLine || t == TKELItemType::itArrowLine || t == TKELItemType::itPolyLine ||
                   t == TKELItemType::itPolygon;
        default: return IsLineLike(t) || t == TKELItemType::itDim;
    }
}

// The two-point kinds the line operations change.
bool IsStraight(const TLVXBaseItem* item) {
    // The two-point check comes before the operations call GetPoint(1) and GetPoint(2). A null
    // item gives false.
    return item && item->NumPoints() >= 2 &&
           (item->GetItemType() == TKELItemType::itLine || item->GetItemType() == TKELItemType::itArrowLine);
}

// Projects P onto AB and clamps the projection to the segment, so past an end the distance is to
// that end. A zero-length segment measures to A. Example: A(0,0), B(10,0), P(15,3) gives t 1.5,
// clamped to 1, so the distance is hypot(5,3) ≈ 5.83.
double SegmentDistance(double px, double py, const TKELPto& a, const TKELPto& b) {
    const double dx = static_cast<double>(b.bX - a.bX), dy = static_cast<double>(b.bY - a.bY);
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - static_cast<double>(a.bX)) * dx + (py - static_cast<double>(a.bY)) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (static_cast<double>(a.bX) + t * dx), py - (static_cast<double>(a.bY) + t * dy));
}

// Where P falls along A→B: 0 at A, 1 at B.
double Along(const TKELPto& a, const TKELPto& b, double px, double py) {
    // Unlike SegmentDistance the value is not clamped, so it can fall below 0 or above 1. A
    // zero-length segment gives 0.
    const double dx = static_cast<double>(b.bX - a.bX), dy = static_cast<double>(b.bY - a.bY);
    const double length2 = dx * dx + dy * dy;
    return length2 > 0 ? ((px - static_cast<double>(a.bX)) * dx + (py - static_cast<double>(a.bY)) * dy) / length2 : 0;
}

// Uses fRadiusX for both axes, so the arc is taken as circular. The angle is in radians, and the
// point is rounded to whole units.
TKELPto ArcPointAt(const TItemGeometry& g, double angle) {
    return TKELPto(g.fCenter.bX + std::llround(static_cast<double>(g.fRadiusX) * std::cos(angle)),
                   g.fCenter.bY + std::llround(static_cast<double>(g.fRadiusX) * std::sin(angle)));
}

// The segment extended to one reference by the toolkit's construction for
// its outline; nothing when it does not reach it.
std::optional<std::array<TKELPto, 2>> ExtendTo(const TItemGeometry& g, const TKELPto& p1, const TKELPto& p2,
                                              std::int64_t px, std::int64_t py) {
    // Receives the construction's two end points as x1, y1, x2, y2.
    std::int64_t o[4] = {};
    bool done = false;
    switch (g.fShape) {
        case TShape::gsSegments:
            // A two-vertex open chain is a single segment, so it uses the line-to-line
            // construction. Longer or closed chains use the polyline construction, which takes the
            // index of the last vertex.
            if (g.fVertices.size() == 2 && !g.fClosed) {
                done = TDraw2D::ExtendLines(g.fVertices[0].bX, g.fVertices[0].bY, g.fVertices[1].bX,
                                            g.fVertices[1].bY, p1.bX, p1.bY, p2.bX, p2.bY, px, py, o[0], o[1], o[2],
                                            o[3]);
            } else if (g.fVertices.size() >= 2) {
                done = TDraw2D::ExtendLineToPolyline(g.fVertices, static_cast<int>(g.fVertices.size()) - 1, p1.bX,
                                                     p1.bY, p2.bX, p2.bY, px, py, g.fClosed, o[0], o[1], o[2], o[3]);
            }
            break;
        case TShape::gsCircle:
            done = TDraw2D::ExtendLineToCircle(g.fCenter.bX, g.fCenter.bY, g.fRadiusX, p1.bX, p1.bY, p2.bX, p2.bY,
                                               px, py, o[0], o[1], o[2], o[3]);
            break;
        case TShape::gsEllipse:
            done = TDraw2D::ExtendLineToEllipse(g.fCenter.bX, g.fCenter.bY, g.fRadiusX, g.fRadiusY, p1.bX, p1.bY,
                                                p2.bX, p2.bY, px, py, o[0], o[1], o[2], o[3]);
            break;
        case TShape::gsArc: {
            // The arc is handed over as three points on it: its start, the middle of its sweep and
            // its end.
            const TKELPto a = ArcPointAt(g, g.fStartAngle), m = ArcPointAt(g, g.fStartAngle + g.fSweep / 2),
                          e = ArcPointAt(g, g.fStartAngle + g.fSweep);
            done = TDraw2D::ExtendLineToArc(a.bX, a.bY, m.bX, m.bY, e.bX, e.bY, p1.bX, p1.bY, p2.bX, p2.bY, px, py,
                                            o[0], o[1], o[2], o[3]);
            break;
        }
        // A shape without an outline leaves done false, so the result is nothing.
        case TShape::gsNone:
            break;
    }
    if (!done) return std::nullopt;
    return std::array<TKELPto, 2>{TKELPto(o[0], o[1]), TKELPto(o[2], o[3])};
}

// The result of a construction that returns (kept end, new end) in either
// order, put back in the line's own order: an arrow keeps its direction.
std::optional<std::array<TKELPto, 2>> InLineOrder(const TKELPto& p1, const TKELPto& p2, const TKELPto& kept,
                                                 const TKELPto& moved) {
    // Fails when the kept point is neither end. Example: p1(0,0), p2(10,0), kept (10,0), moved
    // (-5,0) gives {(-5,0),(10,0)}.
    if (kept == p1) return std::array<TKELPto, 2>{p1, moved};
    if (kept == p2) return std::array<TKELPto, 2>{moved, p2};
    return std::nullopt;
}

// The offset of an open or closed chain of vertices: each edge moved by the
// distance along its normal, neighbouring edges meeting where their offsets
// cross (or at the offset edge's start when they are parallel).
std::vector<TKELPto> OffsetChain(const std::vector<TKELPto>& v, bool closed, std::int64_t distance) {
    const std::size_t n = v.size();
    // An open chain of n vertices has n-1 edges. A closed one has n, the last running from the
    // final vertex back to the first.
    const std::size_t edges = closed ? n : n - 1;
    std::vector<std::array<std::int64_t, 4>> off;
    for (std::size_t i = 0; i < edges; ++i) {
        const TKELPto& a = v[i];
        const TKELPto& b = v[(i + 1) % n];
        std::array<std::int64_t, 4> e{a.bX, a.bY, b.bX, b.bY};
        TDraw2D::DrawParallelLine(a.bX, a.bY, b.bX, b.bY, distance, e[0], e[1], e[2], e[3]);
        off.push_back(e);
    }
    // Joins the offset of edge `before` with the offset of edge `after` at their crossing. When
    // they do not cross, it uses the start of the `after` offset.
    auto meet = [&](std::size_t before, std::size_t after) {
        const auto& p = off[before];
        const auto& q = off[after];
        std::int64_t x = q[0], y = q[1];
        if (!TDraw2D::IntersectLines(p[0], p[1], p[2], p[3], q[0], q[1], q[2], q[3], false, true, x, y))
            return TKELPto(q[0], q[1]);
        return TKELPto(x, y);
    };
    std::vector<TKELPto> out;
    // In an open chain the first and last vertices take the free ends of the first and last offset
    // edges. Every other vertex, and every vertex of a closed chain, joins the edge that ends
    // there to the one that starts there; in a closed chain vertex 0 joins edge n-1 to edge 0.
    for (std::size_t i = 0; i < n; ++i) {
        if (!closed && i == 0) out.push_back(TKELPto(off[0][0], off[0][1]));
        else if (!closed && i == n - 1) out.push_back(TKELPto(off[edges - 1][2], off[edges - 1][3]));
        else out.push_back(meet((i + edges - 1) % edges, i % edges));
    }
    return out;
}

double ChainDistance(const std::vector<TKELPto>& v, bool closed, double px, double py) {
    // Gives the smallest distance to any edge, including the closing edge of a closed chain with
    // more than two vertices. Fewer than two vertices leave the largest double.
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i + 1 < v.size(); ++i) best = std::min(best, SegmentDistance(px, py, v[i], v[i + 1]));
    if (closed && v.size() > 2) best = std::min(best, SegmentDistance(px, py, v.back(), v.front()));
    return best;
}

// After its points were set: derived points (an arrow line's shaft) and
// bounds follow.
void Reshaped(TLVXBaseItem& item) {
    // Order matters: derived points come first, then the bounds built from them. Items that depend
    // on others then recompute their values, and the state is refreshed last.
    item.UpdatePoints();
    item.UpdateBounds();
    if (DependsOnOthers(item.GetItemType())) item.CalcValues(1);
    item.StateUpdate();
}

// Interleaves the coordinates. Example: {(1,2),(3,4)} becomes {1,2,3,4}.
std::vector<std::int64_t> Flat(const std::vector<TKELPto>& v) {
    std::vector<std::int64_t> out;
    for (const auto& p : v) out.push_back(p.bX), out.push_back(p.bY);
    return out;
}

}  // namespace

// ------------------------------------------------------------------- searches

bool TLVXBaseLabel::SearchRef(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool apply) {
    (void)shift;
    FocusActions();
    const TKELEdAction action = TAct::CurAction();
    const bool trimOrExtend = action == TKELEdAction::eaTrim || action == TKELEdAction::eaExtend;
    // In trim and extend, a selected line-like item under the pick is itself the one changed. The
    // loop runs over a copy, so changes to fSelection during the operation do not disturb it.
    if (apply && trimOrExtend) {
        const std::vector<TLVXBaseItem*> selected = fSelection;
        for (TLVXBaseItem* item : selected)
            if (IsLineLike(item->GetItemType()) && item->Pick(x, y, gap, false) && UpdateCurAction(item, x, y))
                return true;
    }
    // Gathered first: applying may add items (a trimmed line in two pieces).
    std::vector<TLVXBaseItem*> hits;
    // A negative gap counts as 0 for the search box only; Pick still receives the gap as given.
    const std::int64_t g = std::max<std::int64_t>(gap, 0);
    ForEachTopmost(Types::TKELRect(x - g, y - g, x + g, y + g), [&](TLVXBaseItem& item) {
        if (Eligible(item) && Suits(action, item.GetItemType()) && item.Pick(x, y, gap, false)) hits.push_back(&item);
        return false;
    });
    // The first hit whose operation succeeds ends the search. In trim and extend, selected items
    // are the references and are skipped.
    if (apply) {
        for (TLVXBaseItem* item : hits) {
            if (trimOrExtend && Selected(item)) continue;
            if (UpdateCurAction(item, x, y)) return true;
        }
        return false;
    }
    // Without apply, only the first hit changes state: a selected one is dropped from the
    // references and any other is added.
    if (hits.empty()) return false;
    TLVXBaseItem* item = hits.front();
    if (Selected(item)) {
        const bool multi = item->GetItemType() == TKELItemType::itPolyLine ||
                           item->GetItemType() == TKELItemType::itPolygon;
        // Two segments of one polyline give an angle: it stays picked.
        if (action == TKELEdAction::eaDimAng && multi) return true;
        item->SetState(TKELItemState::isNormal);
        std::erase(fSelection, item);
        if (fOnUnSelectItem) fOnUnSelectItem(*this, item);
    } else {
        item->SetState(TKELItemState::isRef);
        fSelection.push_back(item);
        if (fOnSelectItem) fOnSelectItem(*this, item);
    }
    // The reference points are rebuilt from the new selection before the selection change is
    // reported.
    FillRefPoints();
    ChangeValue(TKEChange::chSelect);
    return true;
}

// Only the first eligible circle under the pick is used. Its centre is the midpoint of points 1
// and 2, and its radius is half their horizontal span. Example: (0,0) and (20,20) give centre
// (10,10) and radius 10. The radius is capped to the int32 range, and the circle becomes the
// action's point 1.
bool TLVXBaseLabel::SearchCircleAt(std::int64_t x, std::int64_t y, std::int64_t gap) {
    FocusActions();
    for (const auto& owned : fItems) {
        TLVXBaseItem& item = *owned;
        if (item.GetItemType() != TKELItemType::itCircle || !Eligible(item) || item.NumPoints() < 2 ||
            !item.Pick(x, y, gap, false))
            continue;
        const TKELPto a = item.GetPoint(1), b = item.GetPoint(2);
        Types::TKELActPto circle;
        circle.DefineBase(a.bX + (b.bX - a.bX) / 2, a.bY + (b.bY - a.bY) / 2);
        const std::int64_t radius = std::llabs(b.bX - a.bX) / 2;
        circle.DefineInt(static_cast<std::int32_t>(std::min<std::int64_t>(radius, std::numeric_limits<std::int32_t>::max())), 0);
        TAct::DataPto(1, circle);
        return true;
    }
    return false;
}

// Only the first selected item is tested. When it is under the pick, the action switches to moving
// its text in the current state and the change is reported.
bool TLVXBaseLabel::SearchSelectedText(std::int64_t x, std::int64_t y, std::int64_t gap, bool) {
    FocusActions();
    TLVXBaseItem* first = Select();
    if (!first || !Eligible(*first) || !first->Pick(x, y, gap, false)) return false;
    TAct::SetMove(Types::TKELMoveType::mtText, 0);
    fInfo = TAct::SetActionState(TKELEdAction::eaMoveText, TAct::CurState());
    FireInfoEvent(false);
    ChangeValue(TKEChange::chPickSel);
    return true;
}

// Finds the edge nearest the pick within the gap. An edge at the same distance as the best so far
// replaces it, so among equally near edges the later one wins. `index` is 1-based: edge i runs
// from vertex i to vertex i+1, or back to vertex 1 for the closing edge. When nothing is found the
// outputs are left untouched.
bool TLVXBaseLabel::GetItemLineSegment(const TLVXBaseItem& item, std::int64_t x, std::int64_t y, std::int64_t gap,
                                       TKELPto& a, TKELPto& b, std::int32_t& index) const {
    const TItemGeometry g = item.Geometry();
    if (g.fShape != TShape::gsSegments || g.fVertices.size() < 2) return false;
    const std::size_t n = g.fVertices.size();
    const std::size_t edges = g.fClosed ? n : n - 1;
    double best = static_cast<double>(std::max<std::int64_t>(gap, 0));
    bool found = false;
    for (std::size_t i = 0; i < edges; ++i) {
        const TKELPto& p = g.fVertices[i];
        const TKELPto& q = g.fVertices[(i + 1) % n];
        const double d = SegmentDistance(static_cast<double>(x), static_cast<double>(y), p, q);
        if (d > best) continue;
        best = d, a = p, b = q, index = static_cast<std::int32_t>(i + 1), found = true;
    }
    return found;
}

bool TLVXBaseLabel::UpdateCurAction(TLVXBaseItem* item, std::int64_t x, std::int64_t y) {
    FocusActions();
    if (!item || !fEditable) return false;
    switch (TAct::CurAction()) {
        case TKELEdAction::eaTrim: return TrimLines(item, x, y);
        case TKELEdAction::eaExtend: return ExtendLines(item, x, y);
        // Join needs a selected first line and the action's first recorded point, which serves as
        // the pick on that line.
        case TKELEdAction::eaJoin: {
            TLVXBaseItem* first = Select();
            if (!first || first == item || TAct::NumPoints() < 1) return false;
            return JoinLines(first, item, TAct::GetPointX(0), TAct::GetPointY(0), x, y);
        }
        case TKELEdAction::eaEquidist:
            // The offset is the distance between the action's points 0 and 1.
            return EquidistCopy(item, TAct::Distance(0, 1), x, y) != nullptr;
        default:
            return false;
    }
}

// ------------------------------------------------------------ the operations

bool TLVXBaseLabel::TrimLines(TLVXBaseItem* item, std::int64_t x, std::int64_t y) {
    if (!IsStraight(item)) return false;
    const TKELPto p1 = item->GetPoint(1), p2 = item->GetPoint(2);
    if (p1 == p2) return false;
    TItemGeometry segment;
    segment.fShape = TShape::gsSegments;
    segment.fVertices = {p1, p2};
    segment.ComputeBounds();
    // Gathers crossings with every selected reference except the line itself.
    std::vector<TIntSecPoint> crossings;
    for (const TLVXBaseItem* ref : fSelection)
        if (ref != item) TItemGeometry::Intersect(segment, ref->Geometry(), crossings);
    // The cut points nearest to the pick on either side; crossings at an
    // end cut nothing off.
    const double pick = std::clamp(Along(p1, p2, static_cast<double>(x), static_cast<double>(y)), 0.0, 1.0);
    // Crossings within this fraction of either end count as being at the end.
    constexpr double kInside = 1e-9;
    std::optional<std::pair<double, TKELPto>> below, above;
    for (const auto& c : crossings) {
        const double t = Along(p1, p2, static_cast<double>(c.fPoint.bX), static_cast<double>(c.fPoint.bY));
        if (t <= kInside || t >= 1 - kInside) continue;
        // Example: p1(0,0), p2(100,0), crossings at x 20, 50 and 80, pick at x 60 (t 0.6). Below
        // is t 0.5 at (50,0) and above is t 0.8 at (80,0). The line becomes (0,0)-(50,0), and a
        // new line runs (80,0)-(100,0).
        if (t <= pick && (!below || t > below->first)) below = std::make_pair(t, c.fPoint);
        if (t > pick && (!above || t < above->first)) above = std::make_pair(t, c.fPoint);
    }
    // With no inner cut nothing is recorded and the line stays as it was.
    if (!below && !above) return false;
    {
        TUpdateBracket step(*this);
        // Recorded before any SetPoint, so the undo step holds the old ends.
        TLVXElePosCmd::AddCommand(item);
        if (below && above) {
            // The picked middle goes: the far piece becomes a line of its own.
            item->SetPoint(2, below->second);
            TLVXBaseItem* rest = item->GetItemType() == TKELItemType::itArrowLine
                                     ? NewArrowLine(above->second.bX, above->second.bY, p2.bX, p2.bY)
                                     : NewLine(above->second.bX, above->second.bY, p2.bX, p2.bY);
            // The new piece takes the original's layer, colour, pen and fill.
            CopyStyled(item, rest);
        } else if (below) {
            // With a cut only before the pick, the part from that cut to p2 goes.
            item->SetPoint(2, below->second);
        } else {
            // With a cut only after the pick, the part from p1 to that cut goes.
            item->SetPoint(1, above->second);
        }
        Reshaped(*item);
        FillRefPoints();
    }
    // Reported after the bracket closes, then the crossings are checked again.
    ChangeValue(TKEChange::chPropItem);
    CheckIntersetions();
    return true;
}

bool TLVXBaseLabel::ExtendLines(TLVXBaseItem* item, std::int64_t x, std::int64_t y) {
    if (!IsStraight(item)) return false;
    const TKELPto p1 = item->GetPoint(1), p2 = item->GetPoint(2);
    if (p1 == p2) return false;
    // The end nearer to the pick grows, to the nearest reference it meets.
    const bool firstEnd = Utils::Distance(x, y, p1.bX, p1.bY) < Utils::Distance(x, y, p2.bX, p2.bY);
    std::optional<std::array<TKELPto, 2>> best;
    double bestLength = 0;
    for (const TLVXBaseItem* ref : fSelection) {
        if (ref == item) continue;
        const auto result = ExtendTo(ref->Geometry(), p1, p2, x, y);
        if (!result) continue;
        const TKELPto& a = (*result)[0];
        const TKELPto& b = (*result)[1];
        // Whichever returned point equals an existing end is kept; if a is neither, b is tried as
        // the kept point.
        const auto line = (a == p1 || a == p2) ? InLineOrder(p1, p2, a, b) : InLineOrder(p1, p2, b, a);
        if (!line || (*line)[0] == (*line)[1]) continue;
        const bool movesFirst = (*line)[0] != p1;
        // Results that grow the other end are ignored.
        if (movesFirst != firstEnd) continue;
        const TKELPto& grown = movesFirst ? (*line)[0] : (*line)[1];
        const TKELPto& old = movesFirst ? p1 : p2;
        const double length = std::hypot(static_cast<double>(grown.bX - old.bX), static_cast<double>(grown.bY - old.bY));
        if (length == 0) continue;
        // The shortest growth wins, so the line stops at the nearest reference. Example: an end at
        // (100,0) meeting references at (130,0) and (160,0) grows by 30 to (130,0).
        if (!best || length < bestLength) best = line, bestLength = length;
    }
    if (!best) return false;
    {
        TUpdateBracket step(*this);
        TLVXElePosCmd::AddCommand(item);
        item->SetPoint(1, (*best)[0]);
        item->SetPoint(2, (*best)[1]);
        Reshaped(*item);
        FillRefPoints();
    }
    ChangeValue(TKEChange::chPropItem);
    CheckIntersetions();
    return true;
}

bool TLVXBaseLabel::JoinLines(TLVXBaseItem* first, TLVXBaseItem* second, std::int64_t x1, std::int64_t y1,
                              std::int64_t x2, std::int64_t y2) {
    if (!IsStraight(first) || !IsStraight(second) || first == second) return false;
    const TKELPto a1 = first->GetPoint(1), a2 = first->GetPoint(2);
    const TKELPto b1 = second->GetPoint(1), b2 = second->GetPoint(2);
    std::int64_t o[8] = {};
    // (x1, y1) is the pick on the first line and (x2, y2) the pick on the second. The output holds
    // four points: two for each line.
    if (!TDraw2D::JoinLines(a1.bX, a1.bY, a2.bX, a2.bY, b1.bX, b1.bY, b2.bX, b2.bY, x1, y1, x2, y2, o[0], o[1], o[2],
                            o[3], o[4], o[5], o[6], o[7]))
        return false;
    const auto lineA = InLineOrder(a1, a2, TKELPto(o[0], o[1]), TKELPto(o[2], o[3]));
    const auto lineB = InLineOrder(b1, b2, TKELPto(o[4], o[5]), TKELPto(o[6], o[7]));
    // Each result must keep one of its line's ends, or neither line changes.
    if (!lineA || !lineB) return false;
    {
        TUpdateBracket step(*this);
        // Both lines are recorded and reshaped within one bracket, so one update covers both.
        for (auto [item, line] : {std::pair{first, *lineA}, std::pair{second, *lineB}}) {
            TLVXElePosCmd::AddCommand(item);
            item->SetPoint(1, line[0]);
            item->SetPoint(2, line[1]);
            Reshaped(*item);
        }
    }
    ChangeValue(TKEChange::chPropItem);
    CheckIntersetions();
    return true;
}

TLVXBaseItem* TLVXBaseLabel::CopyStyled(TLVXBaseItem* source, TLVXBaseItem* copy) {
    // With either item null, the copy is returned unchanged.
    if (!source || !copy) return copy;
    copy->SetLayer(source->GetLayer());
    copy->SetColor(source->GetColor());
    copy->SetPenWidth(source->GetPenWidth());
    const auto* from = dynamic_cast<const TLVX2DItem*>(source);
    // Back colour and fill are copied only when both items are 2D items.
    if (auto* to = dynamic_cast<TLVX2DItem*>(copy); from && to) {
        to->SetBackColor(from->GetBackColor());
        to->SetFilled(from->GetFilled());
    }
    copy->UpdateBounds();
    return copy;
}

TLVXBaseItem* TLVXBaseLabel::EquidistCopy(TLVXBaseItem* item, std::int64_t distance, std::int64_t x, std::int64_t y) {
    // Returns null when the distance is not positive, when the construction fails or when the
    // shape would vanish. Otherwise the new item, styled like the original, ends up selected.
    if (!item || distance <= 0 || item->NumPoints() < 2) return nullptr;
    const double px = static_cast<double>(x), py = static_cast<double>(y);
    const TKELPto p1 = item->GetPoint(1), p2 = item->GetPoint(2);
    // Round kinds keep their box: centre and radii follow from its corners.
    const std::int64_t cx = p1.bX + (p2.bX - p1.bX) / 2, cy = p1.bY + (p2.bY - p1.bY) / 2;
    const std::int64_t rx = std::llabs(p2.bX - p1.bX) / 2, ry = std::llabs(p2.bY - p1.bY) / 2;
    TLVXBaseItem* copy = nullptr;
    // Declared before the switch, so the early returns inside it still close the bracket.
    TUpdateBracket step(*this);
    switch (item->GetItemType()) {
        case TKELItemType::itLine: case TKELItemType::itArrowLine: {
            std::int64_t o[4] = {};
            if (!TDraw2D::DrawParalLine(p1.bX, p1.bY, p2.bX, p2.bY, x, y, distance, o[0], o[1], o[2], o[3]))
                return nullptr;
            copy = item->GetItemType() == TKELItemType::itLine ? NewLine(o[0], o[1], o[2], o[3])
                                                               : NewArrowLine(o[0], o[1], o[2], o[3]);
            break;
        }
        case TKELItemType::itPolyLine: case TKELItemType::itPolygon: {
            const bool closed = item->GetItemType() == TKELItemType::itPolygon;
            const auto& v = item->Points();
            const auto left = OffsetChain(v, closed, distance);
            const auto right = OffsetChain(v, closed, -distance);
            // Both offsets are built, and the one whose outline is nearer the pick is kept. A tie
            // keeps the offset by +distance.
            const auto& chosen = ChainDistance(left, closed, px, py) <= ChainDistance(right, closed, px, py) ? left : right;
            const auto flat = Flat(chosen);
            // The builders take the flat array and its last index. Example: three vertices give
            // six values and last 5.
            const auto last = static_cast<std::int32_t>(flat.size()) - 1;
            copy = closed ? NewPolygon(flat.data(), last) : NewPolyLine(flat.data(), last);
            break;
        }
        case TKELItemType::itRectangle: {
            const std::int64_t left = std::min(p1.bX, p2.bX), top = std::min(p1.bY, p2.bY);
            const std::int64_t right = std::max(p1.bX, p2.bX), bottom = std::max(p1.bY, p2.bY);
            // A pick strictly inside shrinks the box, and any other pick grows it. Example: box
            // 0..100 by 0..50, distance 10, pick inside gives d -10 and a new box at (10,10) sized
            // 80 by 30.
            const bool inside = x > left && x < right && y > top && y < bottom;
            const std::int64_t d = inside ? -distance : distance;
            if (right - left + 2 * d <= 0 || bottom - top + 2 * d <= 0) return nullptr;
            copy = NewRectangle(left - d, top - d, right - left + 2 * d, bottom - top + 2 * d);
            break;
        }
        case TKELItemType::itCircle: {
            // Example: rx 20, distance 25 and a pick inside give r -5, so no copy is made.
            const bool inside = std::hypot(px - static_cast<double>(cx), py - static_cast<double>(cy)) < static_cast<double>(rx);
            const std::int64_t r = inside ? rx - distance : rx + distance;
            if (r <= 0) return nullptr;
            copy = NewCircle(cx, cy, r);
            break;
        }
        case TKELItemType::itEllipse: {
            // An ellipse with a zero radius counts as not containing the pick, so its copy grows.
            const bool inside = rx > 0 && ry > 0 &&
                                TDraw2D::PointInEllipse(cx, cy, rx, ry, x, y);
            const std::int64_t d = inside ? -distance : distance;
            if (rx + d <= 0 || ry + d <= 0) return nullptr;
            copy = NewEllipse(cx, cy, rx + d, ry + d);
            break;
        }
        default:
            return nullptr;
    }
    CopyStyled(item, copy);
    SetSelection(copy, TKELItemState::isSelected);
    return copy;
}

}  // namespace Kel::Base
