// The dimension in the JSON and binary drawing formats and as SVG.
#include <bit>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/geometry/draw2d.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "document/dim_style.h"
#include "items/lines/base_dim.h"
#include "items/lines/caption_svg.h"
#include "items/lines/line_fields.h"
#include "items/lines/record_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/lines/terminator_svg.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::Line {

using Types::TKELPto;

namespace {

// ReadData treats an empty result as an unknown dimension type and throws.
std::optional<TKEDimType> DimTypeOf(std::int64_t ordinal) {
    return Base::LineFields::FromOrdinal<TKEDimType, TKEDimType::dmtAngle>(ordinal);
}

// Characters of a UTF-8 text (lead bytes).
std::size_t Characters(const std::string& text) {
    std::size_t n = 0;
    // A byte counts unless its top two bits are 10, which marks a UTF-8 continuation byte, so a
    // two-byte character adds 1.
    for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

Json::TJsonObject TLVXBaseDim::WriteJson() const {
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    o.Set("IdDimStyle", std::int64_t{fIdDim});
    o.SetEnum("DimType", fDimType);
    o.Set("DimExt", fDimExt);
    o.Set("TextMeasure", fTextMeasure);
    o.Set("Text", fText);
    // TextAngle is rounded to three decimals, and ReadJson does not read it back.
    o.Set("TextAngle", Json::RoundTo3(fAngleText));
    return o;
}

void TLVXBaseDim::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // The type is looked up before the base item reads its fields; an empty result becomes
    // dmtAligned below.
    const auto type = Base::RecordFields::JsonOrdinal(object, "DimType", DimTypeOf, "Dimension");
    TLVXBaseItem::ReadJson(version, object);
    fIdDim = Base::RecordFields::Saturate<std::int16_t>(object.GetInt("IdDimStyle"));
    fDimType = type.value_or(TKEDimType::dmtAligned);
    fDimExt = object.GetBool("DimExt");
    // A record without TextMeasure reads as true.
    fTextMeasure = object.Has("TextMeasure") ? object.GetBool("TextMeasure") : true;
    fText = object.GetString("Text");
    UpdateBounds();
    CalcValues(0);
}

void TLVXBaseDim::WriteData(Persistence::TKELWriter& writer) const {
    TLVXBaseItem::WriteData(writer);
    writer.WriteInt16(fIdDim);
    writer.WriteUInt16(static_cast<std::uint16_t>(fDimType));
    writer.WriteBool(fDimExt);
    writer.WriteBool(fTextMeasure);
    writer.WriteString(fText);
    // The caption angle goes out as its raw 32 bits; bit_cast needs fAngleText to be 4 bytes wide.
    // ReadData reads the same four bytes and discards them.
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fAngleText));
}

void TLVXBaseDim::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, reader, readType);
    const auto id = reader.ReadInt16();
    const auto ordinal = reader.ReadUInt16();
    const bool ext = reader.ReadBool();
    const bool measure = reader.ReadBool();
    std::string text = reader.ReadString();
    reader.ReadUInt32();  // the caption angle follows from the geometry
    // Every value is read into a local and the type checked before any field is assigned. An
    // unknown ordinal therefore throws with the dimension's own fields unchanged, though the base
    // item's fields are already read.
    const auto type = DimTypeOf(ordinal);
    if (!type) throw Persistence::EKELBinaryError("Dimension record: unknown dimension type " + std::to_string(ordinal));
    fIdDim = id;
    fDimType = *type;
    fDimExt = ext;
    fTextMeasure = measure;
    fText = std::move(text);
    Base::LineFields::FinishRead(*this, readType);
    CalcValues(0);
}

void TLVXBaseDim::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                           Types::TKELExportSVG unit, double factor, bool withIds) const {
    const auto* style = GetDimStyle();
    // Without a dimension style nothing is written, not even the group.
    if (!style) return;
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    auto coord = [&](std::int64_t v) { return lengths.Coord(static_cast<double>(v)); };
    // Pen widths are stored in thousandths, so 350 becomes 0.35 before Paper scales it.
    auto stroke = [&](Types::TAlphaColor color, std::int32_t width, Types::TKELineType type) {
        return Utils::TExSVG::GetLineColor(color) + " stroke-width=\"" + lengths.Paper(width / 1000.0) + "\"" +
               Utils::TExSVG::GetLineStyle(type);
    };
    auto segment = [&](const TKELPto& a, const TKELPto& b, const std::string& attributes) {
        return "<line x1=\"" + coord(a.bX) + "\" y1=\"" + coord(a.bY) + "\" x2=\"" + coord(b.bX) + "\" y2=\"" +
               coord(b.bY) + "\"" + attributes + "/>";
    };
    const std::string dimStroke = stroke(style->fDimColor, style->fDimPenWidth, style->fDimLineType);
    const std::string extStroke = stroke(style->fExtColor, style->fExtPenWidth, style->fExtLineType);
    const std::string id = GetSVGID(withIds);
    // The first and last characters of GetSVGID's result are dropped before it goes into the group
    // tag; an empty id gives a bare <g>.
    body.push_back("<g" + (id.empty() ? std::string() : " " + id.substr(1, id.size() - 2)) + ">");

    // Extension lines.
    for (const auto& [from, to] : {std::pair{3, 9}, std::pair{4, 10}}) {
        const TKELPto a = GetPoint(from), b = GetPoint(to);
        if (IsRadial() || a == b) continue;
        body.push_back(segment(a, b, extStroke));
    }

    TKELPto p5 = GetPoint(5), p6 = GetPoint(6);
    const auto pos = style->fTextPos;
    // These three positions put the caption on the dimension line itself, which then gets a gap
    // around point 7, and the anchor stays on point 7.
    const bool inLine = pos == Types::TKELTextPos::tpMiddleRemove || pos == Types::TKELTextPos::tpHorz ||
                        pos == Types::TKELTextPos::tpVert;
    // Caption height in base units: drawing scale times the style font's paper height times the
    // item's ratio.
    const double height = static_cast<double>(fOwner->DrawScale()) * style->fFont.Height * fRatio;
    const std::int64_t headSize = style->fHeadSize;
    const TKELPto v = GetPoint(8), mid = GetPoint(7);
    TKELPto from5, from6;  // where each head points away from
    if (fDimType == TKEDimType::dmtAngle) {
        const double r = std::hypot(static_cast<double>(mid.bX - v.bX), static_cast<double>(mid.bY - v.bY));
        // A point 7 on the vertex (point 8) means a zero radius, so the group is closed with no
        // arc, heads or caption.
        if (r <= 0) {
            body.push_back("</g>");
            return;
        }
        const double a5 = std::atan2(static_cast<double>(p5.bY - v.bY), static_cast<double>(p5.bX - v.bX));
        const double a6 = std::atan2(static_cast<double>(p6.bY - v.bY), static_cast<double>(p6.bX - v.bX));
        const double a7 = std::atan2(static_cast<double>(mid.bY - v.bY), static_cast<double>(mid.bX - v.bX));
        const double s5 = Utils::TDraw2D::NormalizeAngle(a5), s6 = Utils::TDraw2D::NormalizeAngle(a6);
        const double s7 = Utils::TDraw2D::NormalizeAngle(a7);
        // Growing angle from point 5 reaches point 7 before point 6: clockwise on screen.
        const bool growing = Utils::TDraw2D::SweepCCW(s5, s7) <= Utils::TDraw2D::SweepCCW(s5, s6);
        const double sweep = growing ? Utils::TDraw2D::SweepCCW(s5, s6) : Utils::TDraw2D::SweepCCW(s6, s5);
        Utils::TSvgPathWriter path([&lengths](double base) { return lengths.Coord(base); });
        path.MoveTo({static_cast<double>(p5.bX), static_cast<double>(p5.bY)});
        // The large-arc flag is set past half a turn and the sweep flag follows growing, so the
        // arc from point 5 to point 6 takes the way that passes point 7's angle.
        path.ArcTo(r, r, 0.0, sweep > std::numbers::pi, growing, {static_cast<double>(p6.bX), static_cast<double>(p6.bY)});
        body.push_back("<path d=\"" + path.Data() + "\" fill=\"none\"" + dimStroke + "/>");
        // Each head points along the tangent, away from the arc's inside.
        constexpr double kReach = 1 << 30;
        auto inward = [&](double a, bool forward) {
            const double sign = forward == growing ? 1.0 : -1.0;
            // (-sin a, cos a) is the tangent toward a growing angle. Point 5 takes it as is when
            // growing and point 6 takes it reversed, so both from-points face into the arc.
            return std::pair{-std::sin(a) * sign, std::cos(a) * sign};
        };
        const auto [t5x, t5y] = inward(a5, true);
        const auto [t6x, t6y] = inward(a6, false);
        from5 = TKELPto(p5.bX + Utils::Round(t5x * kReach), p5.bY + Utils::Round(t5y * kReach));
        from6 = TKELPto(p6.bX + Utils::Round(t6x * kReach), p6.bY + Utils::Round(t6y * kReach));
    } else {
        // Each head points away from the other end, so both point outward along the line.
        from5 = p6;
        from6 = p5;
        // The dimension line runs on past its ends when asked.
        const double dx = static_cast<double>(p6.bX - p5.bX), dy = static_cast<double>(p6.bY - p5.bY);
        const double length = std::hypot(dx, dy);
        TKELPto e5 = p5, e6 = p6;
        if (fDimExt && length > 0 && IsLinear()) {
            // run is the overshoot as a fraction of the line. Scale 1, headSize 3000 and a line
            // from (0, 0) to (10000, 0) give 0.3, so the line is drawn from -3000 to 13000.
            const double run = static_cast<double>(fOwner->DrawScale() * headSize) / length;
            e5 = TKELPto(p5.bX - Utils::Round(dx * run), p5.bY - Utils::Round(dy * run));
            e6 = TKELPto(p6.bX + Utils::Round(dx * run), p6.bY + Utils::Round(dy * run));
        }
        const double textWidth = fTxtWidth > 0 ? static_cast<double>(fTxtWidth) * fOwner->DrawScale()
                                               : 0.6 * height * static_cast<double>(Characters(fDText));
        if (inLine && !fDText.empty() && length > textWidth) {
            // A gap as wide as the caption, centred on the caption.
            const double half = (textWidth / 2 + height / 4) / length;
            const TKELPto g1(mid.bX - Utils::Round(dx * half), mid.bY - Utils::Round(dy * half));
            const TKELPto g2(mid.bX + Utils::Round(dx * half), mid.bY + Utils::Round(dy * half));
            body.push_back(segment(e5, g1, dimStroke));
            body.push_back(segment(g2, e6, dimStroke));
        } else {
            body.push_back(segment(e5, e6, dimStroke));
        }
    }

    // Heads: at both ends, but a radius has one, at the circle.
    const Utils::TTerminatorStyle head{style->fDimColor, style->fDimPenWidth / 1000.0, style->fHeadColor,
                                       static_cast<float>(std::clamp<std::int16_t>(style->fArrowOpen, 4, 22))};
    // Only the two radius kinds skip the head at point 5; the opening angle for every head was
    // clamped to 4 ... 22 above.
    const bool radius = fDimType == TKEDimType::dmtRadial1 || fDimType == TKEDimType::dmtRadial2;
    if (!radius) {
        auto element = Utils::TerminatorSVG(style->fHeadType, p5, from5, style->fHeadSize, head, lengths);
        if (!element.empty()) body.push_back(std::move(element));
    }
    auto element = Utils::TerminatorSVG(style->fHeadType, p6, from6, style->fHeadSize, head, lengths);
    if (!element.empty()) body.push_back(std::move(element));

    // The caption: above (or below) the middle of the dimension line in the
    // caption's own frame, or on it.
    TCaption caption;
    caption.text = fDText;
    caption.angle = fAngleText;
    caption.font = style->fFont;
    caption.ratio = fRatio;
    caption.position = pos;
    const double gap = height / 4;
    // With y downward, angle 0 makes up (0, -1), toward smaller y on screen.
    const double ax = std::sin(fAngleText), ay = -std::cos(fAngleText);  // "up" for the caption
    double side = pos == Types::TKELTextPos::tpBelow ? -1.0 : 1.0;
    if (fDimType == TKEDimType::dmtAngle) {
        // Outside the arc, whichever way the caption reads.
        const double ox = static_cast<double>(mid.bX - v.bX), oy = static_cast<double>(mid.bY - v.bY);
        // A negative dot product of the caption's side with vertex-to-point-7 means the caption
        // faces the vertex. Flipping side and position moves it to the far side.
        if ((ax * ox + ay * oy) * side < 0) {
            side = -side;
            caption.position = side > 0 ? Types::TKELTextPos::tpAbove : Types::TKELTextPos::tpBelow;
        }
    }
    caption.anchor = mid;
    // Off the line, the anchor moves a quarter height along up times side: height 2000 at angle 0
    // above gives mid.bY - 500.
    if (!inLine && pos != Types::TKELTextPos::tpMiddle)
        caption.anchor = TKELPto(mid.bX + Utils::Round(ax * gap * side), mid.bY + Utils::Round(ay * gap * side));
    // CaptionSVG gives an empty string for an empty text, so nothing is added; the group is closed
    // either way.
    if (auto text = CaptionSVG(caption, lengths); !text.empty()) body.push_back(std::move(text));
    body.push_back("</g>");
}

}  // namespace Kel::Line
