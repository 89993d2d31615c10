/*
 * Implements the axis-aligned ellipse on top of the round-shape base. Radius accessors convert
 * between base units and the owner label's unit. Hit testing and rectangle intersection use the
 * ellipse itself rather than its box, and Geometry reports the centre and both radii. Each
 * serialiser appends the line type after the round shape's own fields, so the binary writer and
 * reader must keep that order.
 */
#include "items/shapes/base_ellipse.h"

#include "core/geometry/draw2d.h"
#include "core/units.h"
#include "document/base_label.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/shapes/shape_fields.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKELItemType;

TLVXBaseEllipse::TLVXBaseEllipse(TLVXBaseLabel* owner) : TLVXBaseRound(owner, TKELItemType::itEllipse) {}

TLVXBaseEllipse::TLVXBaseEllipse(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBaseRound(owner, TKELItemType::itEllipse, layer) {}

// Each setter passes the other radius through unchanged, so setting X to 500 on a 300×200 ellipse
// gives 500×200.
void TLVXBaseEllipse::SetBaseRadioX(std::int64_t value) { SetBaseRadii(value, fBaseRadioY); }
void TLVXBaseEllipse::SetBaseRadioY(std::int64_t value) { SetBaseRadii(fBaseRadioX, value); }
// The stored radius is in base units; the getters convert it to the owner label's current unit on
// every call.
float TLVXBaseEllipse::GetRadioX() const { return Utils::GetValue(fBaseRadioX, fOwner->GetUnits()); }
float TLVXBaseEllipse::GetRadioY() const { return Utils::GetValue(fBaseRadioY, fOwner->GetUnits()); }
void TLVXBaseEllipse::SetRadioX(float value) { SetBaseRadioX(Utils::SetValue(value, fOwner->GetUnits())); }
void TLVXBaseEllipse::SetRadioY(float value) { SetBaseRadioY(Utils::SetValue(value, fOwner->GetUnits())); }

// The exact shape is tested only after the base pick accepts the point.
bool TLVXBaseEllipse::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    if (!TLVXBaseRound::Pick(x, y, gap, flag)) return false;
    // A filled ellipse with visible fill picks its whole interior; otherwise only points within
    // gap of the outline pick, so the centre of an unfilled ellipse does not.
    if (fFill && Alpha() > 0)
        return Utils::TDraw2D::PointInEllipse(fBaseX, fBaseY, fBaseRadioX, fBaseRadioY, x, y);
    return Utils::TDraw2D::PointOnEllipse(fBaseX, fBaseY, fBaseRadioX, fBaseRadioY, x, y, gap);
}

bool TLVXBaseEllipse::SearchRect(const Types::TKELRect& rect, bool intersect) const {
    // Only intersection uses the exact curve, so a rectangle that touches a corner of the box but
    // misses the ellipse does not match.
    if (!intersect) return TLVXBaseRound::SearchRect(rect, false);
    return Utils::TDraw2D::EllipseIntersectsRect(fBaseX, fBaseY, static_cast<double>(fBaseRadioX),
                                                 static_cast<double>(fBaseRadioY), rect);
}

TItemGeometry TLVXBaseEllipse::Geometry() const {
    TItemGeometry g;
    g.fInID = fInID;
    g.fShape = TItemGeometry::TShape::gsEllipse;
    g.fCenter = Types::TKELPto(fBaseX, fBaseY);
    g.fRadiusX = fBaseRadioX;
    g.fRadiusY = fBaseRadioY;
    // The bounds are derived after the centre and radii are set, so they must stay the last step.
    g.ComputeBounds();
    return g;
}

// -------------------------------------------------------------------- records

Json::TJsonObject TLVXBaseEllipse::WriteJson() const {
    Json::TJsonObject o = TLVXBaseRound::WriteJson();
    o.SetEnum("LineType", fLineType);
    return o;
}

void TLVXBaseEllipse::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // The line type is taken from the object first and assigned only after the base fields are
    // read; UpdateBounds then runs on the complete state.
    const auto lineType = ShapeFields::JsonLineType(object, "Ellipse");
    TLVXBaseRound::ReadJson(version, object);
    fLineType = lineType;
    UpdateBounds();
}

void TLVXBaseEllipse::WriteData(Persistence::TKELWriter& writer) const {
    TLVXBaseRound::WriteData(writer);
    // Written as an int32 ordinal after all base fields; ReadData reads it back in the same
    // position.
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
}

void TLVXBaseEllipse::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBaseRound::ReadData(version, reader, readType);
    fLineType = ShapeFields::ReadLineType(reader, "Ellipse");
    // Finishing runs only after every field, the line type included, is in place.
    LineFields::FinishRead(*this, readType);
}

void TLVXBaseEllipse::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                               Types::TKELExportSVG unit, double factor, bool withIds) const {
    // Converts base coordinates to SVG lengths using the owner's draw scale, the chosen unit and
    // the factor.
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    auto attr = [&](const char* name, std::int64_t base) {
        return std::string(name) + "=\"" + lengths.Coord(static_cast<double>(base)) + "\"";
    };
    // The shared helpers supply the element opening (with an id when withIds is set) and the
    // stroke and fill attributes.
    body.push_back(ShapeFields::Open("ellipse", *this, withIds) + attr("cx", fBaseX) + " " + attr("cy", fBaseY) + " " +
                   attr("rx", fBaseRadioX) + " " + attr("ry", fBaseRadioY) +
                   ShapeFields::StyleAttributes(*this, fBackColor, fFill, fLineType, lengths) + "/>");
}

}  // namespace Kel::Base
