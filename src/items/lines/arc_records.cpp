// The arc in the JSON and binary drawing formats and as SVG.
#include <cmath>
#include <numbers>

#include "core/geometry/draw2d.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "items/lines/base_arc.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::Line {

using Types::TKELPto;
using Utils::TDraw2D;

namespace {

constexpr const char* kKind = "Arc";
// The limit of the sweep, one full turn in either direction.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// NaN and infinities become 0.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// Every angle from either format passes through here. The start and end are normalized, and the
// sweep is limited to [-2π, 2π], so a sweep of 7.0 becomes 6.283…. Setting fCalcPoints causes the
// arc points to be recomputed from these angles.
void TLVXBaseArc::AssignAngles(double start, double end, double sweep, bool clockWise) {
    fStartAngle = TDraw2D::NormalizeAngle(start);
    fEndAngle = TDraw2D::NormalizeAngle(end);
    fSweepAngle = std::clamp(Finite(sweep), -kTwoPi, kTwoPi);
    fClockWise = clockWise;
    fCalcPoints = true;
}

// The angles are written in full: three decimals of a radian are a
// millimetre on a one-metre radius, and the arc points are recomputed from
// them on reading.
Json::TJsonObject TLVXBaseArc::WriteJson() const {
    Json::TJsonObject o = TLVXLineEnds::WriteJson();
    WriteEndsJson(o);
    o.Set("StartAngle", fStartAngle);
    o.Set("EndAngle", fEndAngle);
    o.Set("SweepAngle", fSweepAngle);
    o.Set("ClockWise", fClockWise);
    o.SetEnum("LineType", fLineType);
    return o;
}

void TLVXBaseArc::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // The ends are read before the base item, then applied by AssignEnds after it.
    const TEnds ends = ReadEndsJson(object, kKind);
    TLVXLineEnds::ReadJson(version, object);
    AssignEnds(ends);
    // Absent or non-finite angles end as 0 or are normalized by AssignAngles.
    AssignAngles(object.GetFloat("StartAngle"), object.GetFloat("EndAngle"), object.GetFloat("SweepAngle"),
                 object.GetBool("ClockWise"));
    UpdateBounds();
}

// The order here must match ReadData exactly. Note that the line type is an Int32 in this record.
void TLVXBaseArc::WriteData(Persistence::TKELWriter& writer) const {
    TLVXLineEnds::WriteData(writer);
    WriteEndTypes(writer);
    WriteEndStyles(writer);
    writer.WriteDouble(fStartAngle);
    writer.WriteDouble(fEndAngle);
    writer.WriteDouble(fSweepAngle);
    writer.WriteBool(fClockWise);
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
}

void TLVXBaseArc::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXLineEnds::ReadData(version, reader, readType);
    // Starts from the current ends, so anything the record does not carry keeps its present value.
    TEnds ends = CurrentEnds();
    ReadEndTypes(reader, ends, kKind);
    ReadEndStyles(reader, ends);
    const double start = reader.ReadDouble();
    const double end = reader.ReadDouble();
    const double sweep = reader.ReadDouble();
    const bool clockWise = reader.ReadBool();
    ends.lineType = BinaryLineType(reader.ReadInt32(), kKind);
    // Ends and angles are assigned only after every field of the record has been read.
    AssignEnds(ends);
    AssignAngles(start, end, sweep, clockWise);
    Base::LineFields::FinishRead(*this, readType);
}

void TLVXBaseArc::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                           Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    Utils::TSvgPathWriter path([&lengths](double base) { return lengths.Coord(base); });
    // A positive radius draws the arc itself. Otherwise a straight segment is drawn instead.
    const std::int64_t r = BaseRadio();
    TKELPto from, to, fromDir, toDir;
    if (r > 0) {
        const double cx = static_cast<double>(BaseCenterX()), cy = static_cast<double>(BaseCenterY());
        const double rd = static_cast<double>(r);
        // The point on the circle at angle a, rounded to base units.
        auto at = [&](double a) { return TKELPto(Utils::Round(cx + rd * std::cos(a)), Utils::Round(cy + rd * std::sin(a))); };
        from = at(fStartAngle);
        to = at(fEndAngle);
        path.MoveTo({static_cast<double>(from.bX), static_cast<double>(from.bY)});
        // The large-arc flag is set when the sweep exceeds half a turn. A sweep of 4 rad sets it,
        // while 3 rad does not. The sweep flag follows fClockWise.
        path.ArcTo(rd, rd, 0.0, std::fabs(fSweepAngle) > std::numbers::pi, fClockWise,
                   {static_cast<double>(to.bX), static_cast<double>(to.bY)});
        // Each head points along the tangent, away from the arc: a point far
        // along the direction of travel at the start, far behind it at the end.
        constexpr double kReach = 1 << 30;
        double tx = 0, ty = 0;
        Tangent(fStartAngle, tx, ty);
        // The direction point for the start head lies 2^30 along the tangent at the start angle.
        fromDir = TKELPto(from.bX + Utils::Round(tx * kReach), from.bY + Utils::Round(ty * kReach));
        Tangent(fEndAngle, tx, ty);
        // The direction point for the end head lies 2^30 behind the tangent at the end angle.
        toDir = TKELPto(to.bX - Utils::Round(tx * kReach), to.bY - Utils::Round(ty * kReach));
    } else {
        // No circle: the straight segment from start to end, if there is one.
        from = GetPto(1);
        to = GetPto(3);
        // Coinciding ends write nothing, neither a path nor any heads.
        if (from == to) return;
        path.MoveTo({static_cast<double>(from.bX), static_cast<double>(from.bY)});
        path.LineTo({static_cast<double>(to.bX), static_cast<double>(to.bY)});
        // On a straight segment, each head points away from the other end.
        fromDir = to;
        toDir = from;
    }
    const std::string id = GetSVGID(withIds);
    body.push_back("<path" + (id.empty() ? std::string(" ") : id) + "d=\"" + path.Data() + "\"" +
                   Utils::TExSVG::GetLineColor(fColor) + Utils::TExSVG::GetFillColor(fColor, false) +
                   " stroke-width=\"" + lengths.Paper(fPenWidth / 1000.0) + "\"" +
                   Utils::TExSVG::GetLineStyle(fLineType) + "/>");
    // The heads are written after the path, using the ends and direction points computed above.
    WriteTerminators(body, lengths, from, fromDir, to, toDir);
}

}  // namespace Kel::Line
