#pragma once

// Crossings between visible items, computed off the main thread for the
// cross snap. The worker never touches an item: the main thread copies the
// geometry it needs when a computation is requested, and items deleted while
// the worker runs are filtered out when its result is swapped in.

#include <atomic>
#include <memory>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/export.h"
#include "core/item_kinds.h"
#include "core/points.h"
#include "core/rect.h"

namespace Kel::Base {

// One crossing: the point and the internal numbers of the two items.
struct TIntSecPoint {
    Types::TKELPto fPoint;
    std::int32_t fID1 = 0;
    std::int32_t fID2 = 0;
    friend bool operator==(const TIntSecPoint&, const TIntSecPoint&) = default;
};

// The geometry of one item as the intersection test needs it.
struct LAVIX_API TItemGeometry {
    enum class TShape : std::uint8_t { gsNone, gsSegments, gsCircle, gsArc, gsEllipse };

    std::int32_t fInID = 0;
    TShape fShape = TShape::gsNone;
    std::vector<Types::TKELPto> fVertices;   // gsSegments: consecutive vertices
    bool fClosed = false;                    // gsSegments: last vertex joins the first
    Types::TKELPto fCenter;                  // circle, arc, ellipse
    std::int64_t fRadiusX = 0;               // circle and arc radius; ellipse x radius
    std::int64_t fRadiusY = 0;               // ellipse y radius
    double fStartAngle = 0;                  // arc: radians, y down
    double fSweep = 0;                       // arc: signed sweep, positive clockwise on screen
    Types::TKELRect fBounds;                 // filled in by ComputeBounds

    void ComputeBounds();

    // Appends every crossing of a and b (a's number first).
    static void Intersect(const TItemGeometry& a, const TItemGeometry& b,
                          std::vector<TIntSecPoint>& out);
};

// Every crossing among the geometries, with a sort-and-sweep broad phase on
// their bounds; the result equals the all-pairs result in the same order.
// A set cancel flag stops the work early (the result is then incomplete).
LAVIX_API std::vector<TIntSecPoint> ComputeCrossings(const std::vector<TItemGeometry>& items,
                                                     const std::atomic<bool>* cancel = nullptr);
// The plain quadratic form, kept as the reference for the broad phase.
LAVIX_API std::vector<TIntSecPoint> ComputeCrossingsAllPairs(const std::vector<TItemGeometry>& items);

class LAVIX_API TIntersections {
public:
    TIntersections() = default;
    TIntersections(const TIntersections&) = delete;
    TIntersections& operator=(const TIntersections&) = delete;
    ~TIntersections();

    // Starts a computation over the given geometry unless one is running.
    // Returns false when the request was dropped.
    bool Request(std::vector<TItemGeometry> candidates);
    bool Active() const;
    // Waits until a running computation has finished.
    void Wait();
    // Asks the worker to stop and waits at most timeoutMs; a worker that is
    // still running then finishes on its own without touching this object.
    void Stop(int timeoutMs = 3000);

    void Remove(std::int32_t number);
    void Empty();
    std::vector<TIntSecPoint> Current() const;

private:
    // Shared with the worker, so that a worker outliving Stop stays safe.
    struct TShared {
        mutable std::mutex fCriticalSection;
        std::vector<TIntSecPoint> fIntersect;
        std::set<std::int32_t> fRemovedWhileComputing;
        std::atomic<bool> fActive{false};
        std::atomic<bool> fTerminando{false};
    };
    void ReapFinished();

    std::shared_ptr<TShared> fShared = std::make_shared<TShared>();
    std::thread fThread;
};

}  // namespace Kel::Base
