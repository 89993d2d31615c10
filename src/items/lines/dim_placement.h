#pragma once

// Where a dimension goes: the kind and construction points of a new linear
// dimension, and re-attaching a dimension to the geometry it measures.
// These belong to the document's editing but live beside the dimension,
// since the document does not know the item kinds built on it.

#include <array>
#include <span>

#include "core/export.h"
#include "core/points.h"
#include "items/lines/base_dim.h"

namespace Kel::Base {
class TLVXBaseLabel;
}

namespace Kel::Line {

// Vertical when both points share x, aligned when they differ in x and in
// y, otherwise horizontal.
LAVIX_API TKEDimType LinearDimType(const Types::TKELPto& a, const Types::TKELPto& b);

// Points 1 ... 10 (index 0 is point 1) of a linear dimension of `type` that
// measures a and b with its line through `side`: 1 and 2 the measured
// points, 3 and 4 the starts of the extension lines (a `dimBreak` from the
// measured points), 5 and 6 the ends of the dimension line, 7 its middle,
// 8 the side point, 9 and 10 the ends of the extension lines (an `extGap`
// past the dimension line). Lengths in base units, true size.
LAVIX_API std::array<Types::TKELPto, 10> LinearDimPoints(TKEDimType type, const Types::TKELPto& a,
                                                         const Types::TKELPto& b, const Types::TKELPto& side,
                                                         std::int64_t extGap, std::int64_t dimBreak);

struct TDimPoints {
    TKEDimType fType = TKEDimType::dmtHorz;
    std::array<Types::TKELPto, 10> fPoints{};
};

// What a new linear dimension of a and b through `side` would be in the
// document's active style at its drawing scale: what an editor shows while
// the pointer chooses the side.
LAVIX_API TDimPoints CalcDimPoints(const Base::TLVXBaseLabel& doc, const Types::TKELPto& a, const Types::TKELPto& b,
                                   const Types::TKELPto& side);

// Re-attaches a dimension after the geometry it measures moved. Linear
// kinds take the two measured points, radial and diametral kinds the centre
// and a point on the circle, an angle the vertex and a point on each leg.
// The dimension line keeps its distance from what it measures (an angle its
// radius and its side), keeps its kind, and the caption is recomputed; one
// undo step. Points a dimension of that kind cannot measure (coincident,
// or level for a vertical one) raise EKELArgumentOutOfRange and change
// nothing.
LAVIX_API void AsignDimPosition(TLVXBaseDim& dim, std::span<const Types::TKELPto> measured);

}  // namespace Kel::Line
