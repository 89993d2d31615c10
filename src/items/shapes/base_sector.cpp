/*
 * Implements the sector item on top of the round base. It is a circle of radius fBaseRadioX with a
 * start angle and a sweep in degrees. fCalcStart is the start angle turned by the item's rotation,
 * and it is refreshed after any change to the start or the rotation. The angle setters limit their
 * input and record float commands that RestoreFloat replays by index. Hit testing and crossing
 * selection use the whole disk. Records store the line type and both angles, and SVG output is a
 * circle for a 360-degree sweep and a path otherwise.
 */
#include "items/shapes/base_sector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/units.h"
#include "document/base_label.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/shapes/shape_fields.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/svg_path.h"

namespace Kel::Base {

using Types::TKELItemType;

namespace {

float LimitedStart(double degrees) {
    // Not-a-number is handled before the clamp, and the clamp keeps the start within −359 … 360.
    if (std::isnan(degrees)) return 0;
    return static_cast<float>(std::clamp(degrees, -359.0, 360.0));
}

float LimitedGap(double degrees, float start) {
    if (!(degrees >= 0)) return 0;  // negative and not-a-number values
    // The sweep is limited so that |start| + sweep stays at most 360. With start −90, a sweep of
    // 300 becomes 270; with start 360, any positive sweep becomes 0.
    const double room = 360.0 - std::fabs(static_cast<double>(start));
    return static_cast<float>(degrees + std::fabs(static_cast<double>(start)) > 360.0 ? room : degrees);
}

}  // namespace

TLVXBaseSector::TLVXBaseSector(TLVXBaseLabel* owner) : TLVXBaseRound(owner, TKELItemType::itSector) {}

TLVXBaseSector::TLVXBaseSector(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBaseRound(owner, TKELItemType::itSector, layer) {}

// Equal radii keep the box square.
void TLVXBaseSector::SetBaseRadio(std::int64_t value) { SetBaseRadii(value, value); }
float TLVXBaseSector::GetRadio() const { return Utils::GetValue(fBaseRadioX, fOwner->GetUnits()); }
void TLVXBaseSector::SetRadio(float value) { SetBaseRadio(Utils::SetValue(value, fOwner->GetUnits())); }

// ------------------------------------------------------------------- angles

void TLVXBaseSector::SetAngleStart(float degrees) {
    const float value = LimitedStart(degrees);
    if (value == fAngleStart) return;
    // The old start is recorded under kFloatStart before the assignment, and RestoreFloat matches
    // that index.
    TLVXFloatCmd::AddCommand(this, ShapeFields::kFloatStart, fAngleStart);
    StateUpdate();
    fAngleStart = value;
    // fCalcStart depends on the new start, so it is recomputed after the assignment.
    CalcStart();
}

void TLVXBaseSector::SetAngleGap(float degrees) {
    const float value = LimitedGap(degrees, fAngleStart);
    if (value == fAngleGap) return;
    TLVXFloatCmd::AddCommand(this, ShapeFields::kFloatSweep, fAngleGap);
    StateUpdate();
    fAngleGap = value;
}

void TLVXBaseSector::RestoreFloat(std::uint16_t index, double value) {
    switch (index) {
        case ShapeFields::kFloatStart:
            SetAngleStart(static_cast<float>(value));
            break;
        case ShapeFields::kFloatSweep:
            SetAngleGap(static_cast<float>(value));
            break;
        default: TLVXBaseRound::RestoreFloat(index, value);
    }
}

void TLVXBaseSector::CalcStart() {
    // The low two bits of fAngle, times 90 degrees, are subtracted from the start. An fAngle of 1
    // and a start of 30 give −60.
    fCalcStart = fAngleStart - 90.0f * static_cast<float>(static_cast<int>(fAngle) & 3);
}

void TLVXBaseSector::SetAngle(Types::TKELAngle angle) {
    // The inherited rotation runs first, so that CalcStart reads the new fAngle.
    TLVXBaseRound::SetAngle(angle);
    CalcStart();
}

void TLVXBaseSector::RotateLeft() {
    TLVXBaseRound::RotateLeft();
    CalcStart();
}

void TLVXBaseSector::RotateRight() {
    TLVXBaseRound::RotateRight();
    CalcStart();
}

// ------------------------------------------------------------- item contract

bool TLVXBaseSector::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    // PickCircle tests the whole circle, so the angles play no part in a hit.
    return TLVXBaseRound::Pick(x, y, gap, flag) && PickCircle(x, y, gap);
}

bool TLVXBaseSector::SearchRect(const Types::TKELRect& rect, bool intersect) const {
    // Without intersect, the inherited search applies unchanged.
    if (!intersect) return TLVXBaseRound::SearchRect(rect, false);
    // The whole disk, as for the hit test: a band crossing the circle finds
    // the sector even when none of its corners lies inside the circle.
    return CrossesEllipse(rect, fBaseRadioX, fBaseRadioX);
}

// -------------------------------------------------------------------- records

Json::TJsonObject TLVXBaseSector::WriteJson() const {
    Json::TJsonObject o = TLVXBaseRound::WriteJson();
    o.SetEnum("LineType", fLineType);
    // Both angles are written rounded to three decimals.
    o.Set("StartAngle", Json::RoundTo3(fAngleStart));
    o.Set("SweepAngle", Json::RoundTo3(fAngleGap));
    return o;
}

void TLVXBaseSector::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    const auto lineType = ShapeFields::JsonLineType(object, "Sector");
    TLVXBaseRound::ReadJson(version, object);
    fLineType = lineType;
    fAngleStart = LimitedStart(object.GetFloat("StartAngle"));
    // The sweep is limited after the start because its room depends on the start.
    fAngleGap = LimitedGap(object.GetFloat("SweepAngle"), fAngleStart);
    CalcStart();
    // UpdateBounds refreshes the cached centre and radii from the points just read.
    UpdateBounds();
}

void TLVXBaseSector::WriteData(Persistence::TKELWriter& writer) const {
    TLVXBaseRound::WriteData(writer);
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
    ShapeFields::WriteSingle(writer, fAngleStart);
    ShapeFields::WriteSingle(writer, fAngleGap);
}

void TLVXBaseSector::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBaseRound::ReadData(version, reader, readType);
    const auto lineType = ShapeFields::ReadLineType(reader, "Sector");
    const float start = ShapeFields::ReadSingle(reader);
    const float sweep = ShapeFields::ReadSingle(reader);
    fLineType = lineType;
    fAngleStart = LimitedStart(start);
    // The values read are passed through the same limits as the setters, but no command is
    // recorded.
    fAngleGap = LimitedGap(sweep, fAngleStart);
    CalcStart();
    LineFields::FinishRead(*this, readType);
}

void TLVXBaseSector::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                              Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const std::string style = ShapeFields::StyleAttributes(*this, fBackColor, fFill, fLineType, lengths);
    const double cx = static_cast<double>(fBaseX);
    const double cy = static_cast<double>(fBaseY);
    const double r = static_cast<double>(fBaseRadioX);
    // Only a sweep of exactly 360 produces a circle element; every other sweep becomes a wedge
    // path.
    if (fAngleGap == 360.0f) {
        body.push_back(ShapeFields::Open("circle", *this, withIds) + "cx=\"" + lengths.Coord(cx) + "\" cy=\"" +
                       lengths.Coord(cy) + "\" r=\"" + lengths.Coord(r) + "\"" + style + "/>");
        return;
    }
    constexpr double kRadians = std::numbers::pi / 180.0;
    // The path starts from fCalcStart, so the rotation of the item is included.
    const double from = static_cast<double>(fCalcStart) * kRadians;
    const double to = from + static_cast<double>(fAngleGap) * kRadians;
    // Arc ends are rounded to whole base units, the precision of every other
    // coordinate, so that the axis points are written like the centre.
    auto at = [](double x, double y) { return Types::TPoint2D(std::round(x), std::round(y)); };
    Utils::TSvgPathWriter path([&lengths](double base) { return lengths.Coord(base); });
    path.MoveTo(at(cx, cy));
    // A straight edge runs from the centre to the arc's start. A start of 0 lands at (cx + r, cy).
    path.LineTo(at(cx + r * std::cos(from), cy + r * std::sin(from)));
    // The sweep flag 1 follows growing angles, clockwise on screen as the angles do.
    path.ArcTo(std::round(r), std::round(r), 0.0, fAngleGap > 180.0f, true,
               at(cx + r * std::cos(to), cy + r * std::sin(to)));
    // Closing the path draws the second straight edge back to the centre.
    path.ClosePath();
    const std::string& d = path.Data();
    body.push_back(ShapeFields::Open("path", *this, withIds) + "d=\"" + d + "\"" + style + "/>");
}

}  // namespace Kel::Base
