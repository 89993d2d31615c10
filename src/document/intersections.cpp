/*
 * Finds the points where item outlines cross, for the cross snap. ComputeBounds must fill fBounds
 * on each geometry before ComputeCrossings, which sorts and sweeps those boxes to pick candidate
 * pairs and hands each pair to Intersect, which dispatches by shape pair to the segment, curve and
 * circle tests. TIntersections runs ComputeCrossings on one worker thread at a time; worker and
 * object share a TShared block holding the current list, the numbers removed meanwhile and the
 * active and cancel flags, and an uncancelled worker swaps its result in under the mutex.
 */
#include "document/intersections.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "core/geometry/draw2d.h"

namespace Kel::Base {

using Types::TKELPto;
using Utils::TDraw2D;
using TShape = TItemGeometry::TShape;

namespace {

struct Segment {
    TKELPto a, b;
};

template <class F>
void ForEachSegment(const TItemGeometry& g, F&& f) {
    const auto& v = g.fVertices;
    for (std::size_t i = 1; i < v.size(); ++i) f(Segment{v[i - 1], v[i]});
    if (g.fClosed && v.size() > 2) f(Segment{v.back(), v.front()});
}

// A box test only, for points already computed on the segment's line; ends are included.
bool OnSegment(const TKELPto& p, const Segment& s) {
    return std::min(s.a.bX, s.b.bX) <= p.bX && p.bX <= std::max(s.a.bX, s.b.bX) &&
           std::min(s.a.bY, s.b.bY) <= p.bY && p.bY <= std::max(s.a.bY, s.b.bY);
}

// Whether a point on the arc's circle lies within its swept range.
bool OnArc(const TKELPto& p, const TItemGeometry& arc) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    constexpr double kAngleTolerance = 1e-9;
    // A sweep of a full turn or more accepts any point on the circle.
    if (std::fabs(arc.fSweep) >= kTwoPi) return true;
    const double angle = std::atan2(static_cast<double>(p.bY - arc.fCenter.bY),
                                    static_cast<double>(p.bX - arc.fCenter.bX));
    double from = arc.fStartAngle;
    double sweep = arc.fSweep;
    if (sweep < 0) {  // walk the same range forward
        from += sweep;
        sweep = -sweep;
    }
    // fmod keeps the sign of its argument, so negative offsets are shifted by 2π; e.g. start 0,
    // sweep -π/2 becomes from -π/2, sweep π/2, and a point at -π/4 gives offset π/4, inside.
    double offset = std::fmod(angle - from, kTwoPi);
    if (offset < 0) offset += kTwoPi;
    return offset <= sweep + kAngleTolerance;
}

bool IsRound(const TItemGeometry& g) { return g.fShape == TShape::gsCircle || g.fShape == TShape::gsArc; }

// Records the point with a's number in fID1 and b's in fID2.
void Add(std::vector<TIntSecPoint>& out, const TKELPto& p, const TItemGeometry& a,
         const TItemGeometry& b) {
    out.push_back({p, a.fInID, b.fInID});
}

void SegmentsWithSegments(const TItemGeometry& a, const TItemGeometry& b, std::vector<TIntSecPoint>& out) {
    ForEachSegment(a, [&](const Segment& s) {
        ForEachSegment(b, [&](const Segment& t) {
            std::int64_t x = 0, y = 0;
            if (TDraw2D::IntersectLines(s.a.bX, s.a.bY, s.b.bX, s.b.bY, t.a.bX, t.a.bY, t.b.bX,
                                        t.b.bY, true, true, x, y))
                Add(out, TKELPto(x, y), a, b);
        });
    });
}

// Segments of one item against the circle, arc or ellipse of the other; the
// crossings are reported with the segment item first when it is `a`.
void SegmentsWithCurve(const TItemGeometry& segs, const TItemGeometry& curve, bool segsFirst,
                       std::vector<TIntSecPoint>& out) {
    ForEachSegment(segs, [&](const Segment& s) {
        TKELPto p1, p2;
        int n = 0;
        // Ellipse radii are narrowed to 32 bits; circles and arcs both use the circle test, and
        // arcs are filtered afterwards.
        if (curve.fShape == TShape::gsEllipse) {
            n = TDraw2D::LineCrossEllipse(s.a.bX, s.a.bY, s.b.bX, s.b.bY, curve.fCenter.bX,
                                          curve.fCenter.bY, static_cast<std::int32_t>(curve.fRadiusX),
                                          static_cast<std::int32_t>(curve.fRadiusY), p1, p2);
        } else {
            n = TDraw2D::LineCrossCircle(s.a.bX, s.a.bY, s.b.bX, s.b.bY, curve.fCenter.bX,
                                         curve.fCenter.bY, curve.fRadiusX, p1, p2);
        }
        const TKELPto found[2] = {p1, p2};
        for (int i = 0; i < n; ++i) {
            const TKELPto& p = found[i];
            // Points from the helper are checked against the segment's box, so a crossing beyond
            // either end is dropped.
            if (!OnSegment(p, s)) continue;
            if (curve.fShape == TShape::gsArc && !OnArc(p, curve)) continue;
            segsFirst ? Add(out, p, segs, curve) : Add(out, p, curve, segs);
        }
    });
}

// Only circles and arcs reach here, so both use fRadiusX; each point must lie within the sweep of
// every arc involved.
void RoundWithRound(const TItemGeometry& a, const TItemGeometry& b, std::vector<TIntSecPoint>& out) {
    TKELPto p1, p2;
    const int n = TDraw2D::CircleCrossCircle(a.fCenter.bX, a.fCenter.bY, a.fRadiusX, b.fCenter.bX,
                                             b.fCenter.bY, b.fRadiusX, p1, p2);
    const TKELPto found[2] = {p1, p2};
    for (int i = 0; i < n; ++i) {
        if (a.fShape == TShape::gsArc && !OnArc(found[i], a)) continue;
        if (b.fShape == TShape::gsArc && !OnArc(found[i], b)) continue;
        Add(out, found[i], a, b);
    }
}

}  // namespace

// Segments take the box of their vertices; round shapes take centre plus and minus radius, e.g. a
// circle at (100, 50) with radius 20 gives 80, 30, 120, 70 before the margin, and an arc uses its
// whole circle. No vertices gives an empty rectangle with no margin.
void TItemGeometry::ComputeBounds() {
    // Curves count a miss by a few units as a touch; the margin keeps such
    // pairs in the broad phase.
    constexpr std::int64_t kMargin = 8;
    if (fShape == TShape::gsSegments) {
        if (fVertices.empty()) {
            fBounds = Types::TKELRect::EmptyRect();
            return;
        }
        fBounds = {fVertices[0].bX, fVertices[0].bY, fVertices[0].bX, fVertices[0].bY};
        for (const auto& p : fVertices) {
            fBounds.Left = std::min(fBounds.Left, p.bX);
            fBounds.Top = std::min(fBounds.Top, p.bY);
            fBounds.Right = std::max(fBounds.Right, p.bX);
            fBounds.Bottom = std::max(fBounds.Bottom, p.bY);
        }
        fBounds.Inflate(kMargin, kMargin);
        return;
    }
    const std::int64_t ry = fShape == TShape::gsEllipse ? fRadiusY : fRadiusX;
    fBounds = {fCenter.bX - fRadiusX, fCenter.bY - ry, fCenter.bX + fRadiusX, fCenter.bY + ry};
    fBounds.Inflate(kMargin, kMargin);
}

// Shape pairs not handled here, such as gsNone with anything or an ellipse with a circle, arc or
// ellipse, append nothing.
void TItemGeometry::Intersect(const TItemGeometry& a, const TItemGeometry& b,
                              std::vector<TIntSecPoint>& out) {
    const bool aSegs = a.fShape == TShape::gsSegments;
    const bool bSegs = b.fShape == TShape::gsSegments;
    if (aSegs && bSegs) {
        SegmentsWithSegments(a, b, out);
    } else if (aSegs && b.fShape != TShape::gsNone) {
        SegmentsWithCurve(a, b, true, out);
    } else if (bSegs && a.fShape != TShape::gsNone) {
        SegmentsWithCurve(b, a, false, out);
    } else if (IsRound(a) && IsRound(b)) {
        RoundWithRound(a, b, out);
    }
}

namespace {

// Bounds touch or overlap: crossings on a shared edge still count.
bool BoundsMeet(const Types::TKELRect& a, const Types::TKELRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

}  // namespace

std::vector<TIntSecPoint> ComputeCrossingsAllPairs(const std::vector<TItemGeometry>& items) {
    std::vector<TIntSecPoint> out;
    // Each unordered pair once, i before j.
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) TItemGeometry::Intersect(items[i], items[j], out);
    return out;
}

std::vector<TIntSecPoint> ComputeCrossings(const std::vector<TItemGeometry>& items,
                                           const std::atomic<bool>* cancel) {
    // Sweep along x over the bounds; collect the pairs whose boxes meet, then
    // test them in the all-pairs order so that the result does not depend on
    // the broad phase.
    std::vector<std::uint32_t> order(items.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return items[a].fBounds.Left < items[b].fBounds.Left;
    });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::vector<std::uint32_t> active;
    for (std::uint32_t index : order) {
        // A set cancel flag returns an empty list, here and in the test loop.
        if (Cancelled(cancel)) return {};
        const auto& box = items[index].fBounds;
        // With boxes taken in order of left edge, an active box ending left of the current left
        // edge can meet no later box, so it is dropped for good.
        std::erase_if(active, [&](std::uint32_t k) { return items[k].fBounds.Right < box.Left; });
        for (std::uint32_t k : active)
            if (BoundsMeet(items[k].fBounds, box)) pairs.emplace_back(std::min(k, index), std::max(k, index));
        active.push_back(index);
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<TIntSecPoint> out;
    for (const auto& [i, j] : pairs) {
        if (Cancelled(cancel)) return {};
        TItemGeometry::Intersect(items[i], items[j], out);
    }
    return out;
}

// ------------------------------------------------------------ TIntersections

TIntersections::~TIntersections() { Stop(); }

bool TIntersections::Active() const { return fShared->fActive.load(); }

// A joinable std::thread must not be overwritten, so a finished worker is joined before a new one
// is started.
void TIntersections::ReapFinished() {
    if (fThread.joinable() && !fShared->fActive.load()) fThread.join();
}

// fActive is set before the thread starts, so a second Request meanwhile is dropped; the worker
// holds its own shared_ptr to TShared and owns the moved geometry.
bool TIntersections::Request(std::vector<TItemGeometry> candidates) {
    ReapFinished();
    if (fShared->fActive.load()) return false;
    {
        std::lock_guard lock(fShared->fCriticalSection);
        fShared->fRemovedWhileComputing.clear();
    }
    fShared->fTerminando = false;
    fShared->fActive = true;
    fThread = std::thread([shared = fShared, items = std::move(candidates)]() {
        try {
            auto found = ComputeCrossings(items, &shared->fTerminando);
            // A cancelled run's result is discarded, and the previous list stays.
            if (!shared->fTerminando.load()) {
                std::lock_guard lock(shared->fCriticalSection);
                // Crossings of items removed while this run was busy are dropped before the swap.
                std::erase_if(found, [&](const TIntSecPoint& p) {
                    return shared->fRemovedWhileComputing.count(p.fID1) ||
                           shared->fRemovedWhileComputing.count(p.fID2);
                });
                shared->fIntersect = std::move(found);
            }
        } catch (...) {
            // The old list stays current.
        }
        // Cleared last, also after an exception, so Active() returning false means the list is
        // already in place.
        shared->fActive = false;
    });
    return true;
}

void TIntersections::Wait() {
    if (fThread.joinable()) fThread.join();
}

void TIntersections::Stop(int timeoutMs) {
    if (!fThread.joinable()) return;
    fShared->fTerminando = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Most computations end within microseconds of the request; polling with
    // a growing pause keeps closing a document from costing a whole tick.
    auto pause = std::chrono::microseconds(20);
    // Pauses double from 20 µs (20, 40, 80 and on) up to 5000 µs each, until the worker ends or
    // timeoutMs passes.
    while (fShared->fActive.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    // A worker still running keeps the old block alive; this object takes a fresh TShared, so
    // Current() is empty afterwards and that worker's result is never seen.
    if (fShared->fActive.load()) {
        fThread.detach();  // it owns a share of the state and frees itself
        fShared = std::make_shared<TShared>();
    } else {
        fThread.join();
    }
}

// Crossings with the item go at once; while a run is active its number is also kept so the pending
// result is filtered, and the set is cleared on the next Request.
void TIntersections::Remove(std::int32_t number) {
    std::lock_guard lock(fShared->fCriticalSection);
    std::erase_if(fShared->fIntersect,
                  [&](const TIntSecPoint& p) { return p.fID1 == number || p.fID2 == number; });
    if (fShared->fActive.load()) fShared->fRemovedWhileComputing.insert(number);
}

// A running worker's result still replaces the emptied list when it finishes.
void TIntersections::Empty() {
    std::lock_guard lock(fShared->fCriticalSection);
    fShared->fIntersect.clear();
}

// Returns a copy taken under the lock, so the caller can use it while the worker swaps.
std::vector<TIntSecPoint> TIntersections::Current() const {
    std::lock_guard lock(fShared->fCriticalSection);
    return fShared->fIntersect;
}

}  // namespace Kel::Base
