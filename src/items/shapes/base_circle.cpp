/*
 * Implements the circle item on top of TLVXBaseRound, keeping one radius in both fBaseRadioX and
 * fBaseRadioY. It adds tangent snapping, a circle-specific pick and crossing search, a geometry
 * description, the line type in both record formats, and a <circle> element for SVG. Every other
 * snap and the enclosure search are delegated to the round base.
 */
#include "items/shapes/base_circle.h"

#include <cmath>
#include <cstdlib>

#include "core/units.h"
#include "document/base_label.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/shapes/shape_fields.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKELItemType;

TLVXBaseCircle::TLVXBaseCircle(TLVXBaseLabel* owner) : TLVXBaseRound(owner, TKELItemType::itCircle) {}

TLVXBaseCircle::TLVXBaseCircle(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBaseRound(owner, TKELItemType::itCircle, layer) {}

// Both radii always receive the same value, so the code below reads only fBaseRadioX.
void TLVXBaseCircle::SetBaseRadio(std::int64_t value) { SetBaseRadii(value, value); }

// The radius is converted between base units and the owner's current units in both directions.
float TLVXBaseCircle::GetRadio() const { return Utils::GetValue(fBaseRadioX, fOwner->GetUnits()); }

void TLVXBaseCircle::SetRadio(float value) { SetBaseRadio(Utils::SetValue(value, fOwner->GetUnits())); }

bool TLVXBaseCircle::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    // The base pick filters first; PickCircle then decides.
    return TLVXBaseRound::Pick(x, y, gap, flag) && PickCircle(x, y, gap);
}

bool TLVXBaseCircle::SearchRect(const Types::TKELRect& rect, bool intersect) const {
    // Enclosure uses the base test, while crossing uses the ellipse test with the one radius on
    // both axes.
    if (!intersect) return TLVXBaseRound::SearchRect(rect, false);
    return CrossesEllipse(rect, fBaseRadioX, fBaseRadioX);
}

bool TLVXBaseCircle::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                                Types::TKELRef& ref) const {
    // Every snap other than tangent goes to the base.
    if (snap != Types::TKELSnap::snTangent) return TLVXBaseRound::CheckPoint(x, y, gap, snap, ref);
    const double r = static_cast<double>(fBaseRadioX);
    const double cx = static_cast<double>(fBaseX);
    const double cy = static_cast<double>(fBaseY);
    const double d = std::hypot(static_cast<double>(x) - cx, static_cast<double>(y) - cy);
    // The pointer must lie within gap of the circumference. With r = 100 and gap = 5, d = 103
    // passes and d = 106 fails.
    if (std::fabs(d - r) > static_cast<double>(gap)) return false;
    double px = 0, py = 0;
    // The pair (-1, -1) marks that there is no previous point.
    if (ref.lbX == -1 && ref.lbY == -1) {
        // No previous point: the point of the circle in the pointer's direction.
        if (d == 0) return false;
        // The pointer is projected radially onto the circle; at the exact centre (d = 0) there is
        // no direction, so the snap fails.
        px = cx + (static_cast<double>(x) - cx) * r / d;
        py = cy + (static_cast<double>(y) - cy) * r / d;
    } else {
        const double fx = static_cast<double>(ref.lbX) - cx;
        const double fy = static_cast<double>(ref.lbY) - cy;
        const double distance = std::hypot(fx, fy);
        // A previous point exactly on the circle is rejected too, as is a NaN distance.
        if (!(distance > r)) return false;  // no tangent from inside the circle
        const double phi = std::atan2(fy, fx);
        // The tangent points lie at angles phi ± alpha, where cos alpha = r / distance. For
        // example, r = 1 and distance = 2 give alpha = 60°.
        const double alpha = std::acos(r / distance);
        const double x1 = cx + r * std::cos(phi + alpha), y1 = cy + r * std::sin(phi + alpha);
        const double x2 = cx + r * std::cos(phi - alpha), y2 = cy + r * std::sin(phi - alpha);
        // The tangent point nearer the pointer is chosen; on a tie the first point is kept.
        const bool second = std::hypot(x2 - static_cast<double>(x), y2 - static_cast<double>(y)) <
                            std::hypot(x1 - static_cast<double>(x), y1 - static_cast<double>(y));
        px = second ? x2 : x1;
        py = second ? y2 : y1;
    }
    // The snap point is rounded to the nearest base unit.
    ref.bX = std::llround(px);
    ref.bY = std::llround(py);
    ref.FindRef(Types::TKERefType::rtyCircle);
    return true;
}

// The geometry describes a circle with both radii set to fBaseRadioX, and ComputeBounds derives
// the bounds from the centre and radii.
TItemGeometry TLVXBaseCircle::Geometry() const {
    TItemGeometry g;
    g.fInID = fInID;
    g.fShape = TItemGeometry::TShape::gsCircle;
    g.fCenter = Types::TKELPto(fBaseX, fBaseY);
    g.fRadiusX = fBaseRadioX;
    g.fRadiusY = fBaseRadioX;
    g.ComputeBounds();
    return g;
}

// -------------------------------------------------------------------- records

Json::TJsonObject TLVXBaseCircle::WriteJson() const {
    Json::TJsonObject o = TLVXBaseRound::WriteJson();
    o.SetEnum("LineType", fLineType);
    return o;
}

void TLVXBaseCircle::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // The line type is read first, so a bad value throws before the base read changes anything.
    const auto lineType = ShapeFields::JsonLineType(object, "Circle");
    TLVXBaseRound::ReadJson(version, object);
    fLineType = lineType;
    UpdateBounds();
}

void TLVXBaseCircle::WriteData(Persistence::TKELWriter& writer) const {
    TLVXBaseRound::WriteData(writer);
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
}

void TLVXBaseCircle::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBaseRound::ReadData(version, reader, readType);
    // The line type follows the base record, matching the order in WriteData.
    fLineType = ShapeFields::ReadLineType(reader, "Circle");
    LineFields::FinishRead(*this, readType);
}

void TLVXBaseCircle::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                              Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    // Each attribute converts a base-unit value through Coord into a quoted SVG length.
    auto attr = [&](const char* name, std::int64_t base) {
        return std::string(name) + "=\"" + lengths.Coord(static_cast<double>(base)) + "\"";
    };
    // The radius goes through Coord like the centre, so it scales with the drawing coordinates.
    body.push_back(ShapeFields::Open("circle", *this, withIds) + attr("cx", fBaseX) + " " + attr("cy", fBaseY) + " " +
                   attr("r", fBaseRadioX) + ShapeFields::StyleAttributes(*this, fBackColor, fFill, fLineType, lengths) +
                   "/>");
}

}  // namespace Kel::Base
