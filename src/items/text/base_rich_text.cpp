/*
 * Turns marked-up text into a table of formats and a list of parsed runs, then into positioned
 * draw runs and lines, and writes them to SVG. The text and every font setter first update the
 * paragraph, then parse the displayed text again through ParseRichText. Parsing clears the
 * previous layout, so Layout must run with the host's measure before WriteSVG can write any line.
 * Until then WriteSVG writes only the frame.
 */
#include "items/text/base_rich_text.h"

#include <algorithm>
#include <cmath>

#include "document/base_label.h"
#include "items/lines/svg_lengths.h"
#include "json/json.h"
#include "svg/ex_svg.h"

namespace Kel::Text {

using Types::TKELItemType;
namespace Undo = Base::TextUndo;

// The paragraph constructor runs first. The kind is then set to itRichText before SetName, so
// SetName sees the rich-text kind.
TLVXBaseRichText::TLVXBaseRichText(Base::TLVXBaseLabel* owner) : TLVXBasePara(owner) {
    fItemType = TKELItemType::itRichText;
    SetName();
}

TLVXBaseRichText::TLVXBaseRichText(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer) : TLVXBasePara(owner, layer) {
    fItemType = TKELItemType::itRichText;
    SetName();
}

// The repaired markup is compared with the stored text, so input that only differs before repair
// adds no undo step. The old text is recorded before the new one is stored, and StateCalc asks for
// a new layout.
void TLVXBaseRichText::SetText(const std::string& value) {
    const std::string normalized = NormalizeRichText(value);
    if (normalized == fText) return;
    Base::TLVXTxtCmd::AddCommand(this, Undo::kTextText, fText);
    StoreText(normalized);
    ParseRichText();
    StateCalc();
}

// Converts between offsets in the marked-up text (fText) and offsets in the text with the markup
// removed.
std::int32_t TLVXBaseRichText::PlainPosToRichPos(std::int32_t plainPos) const {
    return Text::PlainPosToRichPos(fText, plainPos);
}
std::int32_t TLVXBaseRichText::RichPosToPlainPos(std::int32_t richPos) const {
    return Text::RichPosToPlainPos(fText, richPos);
}
// Works on the runs from the last parse; stale if the text changed without a parse.
bool TLVXBaseRichText::GetSegmentAtPlainPos(std::int32_t plainPos, std::int32_t& segIdx, std::int32_t& posInSeg) const {
    return SegmentAtPlainPos(fParsedSegments, plainPos, segIdx, posInSeg);
}

// Each setter of the base format changes the paragraph's font, then parses again so the format
// table and runs pick up the new base, dropping the old layout.
void TLVXBaseRichText::SetFontName(const std::string& value) {
    TLVXBasePara::SetFontName(value);
    ParseRichText();
}
void TLVXBaseRichText::SetFontHeight(float mm) {
    TLVXBasePara::SetFontHeight(mm);
    ParseRichText();
}
void TLVXBaseRichText::SetFontColor(Types::TAlphaColor value) {
    TLVXBasePara::SetFontColor(value);
    ParseRichText();
}
void TLVXBaseRichText::SetBold(bool value) {
    TLVXBasePara::SetBold(value);
    ParseRichText();
}
void TLVXBaseRichText::SetItalic(bool value) {
    TLVXBasePara::SetItalic(value);
    ParseRichText();
}
void TLVXBaseRichText::SetUnderline(bool value) {
    TLVXBasePara::SetUnderline(value);
    ParseRichText();
}
void TLVXBaseRichText::SetStrikeout(bool value) {
    TLVXBasePara::SetStrikeout(value);
    ParseRichText();
}
void TLVXBaseRichText::SetHorzAlign(Types::TKELHorzAlign value) {
    TLVXBasePara::SetHorzAlign(value);
    ParseRichText();
}

// Built from the paragraph's font each time; FontSize is the font height in base units and the
// background is always 0.
TRichTextFormat TLVXBaseRichText::BaseFormat() const {
    TRichTextFormat f;
    f.FontName = fFace.font.Name;
    f.FontSize = fFace.font.Height;
    f.FontColor = fFace.font.Color;
    f.BackColor = 0;
    f.Bold = fFace.font.Bold;
    f.Italic = fFace.font.Italic;
    f.Underline = fFace.font.Underline;
    f.Strikeout = fFace.font.Strikeout;
    return f;
}

// Parses dText, so a bound value is what gets formatted. Clearing the draw runs and lines means
// the layout always belongs to the current parse.
void TLVXBaseRichText::ParseRichText() {
    ParseRichTextInto(dText, BaseFormat(), fFace.horzAlign, fFormats, fParsedSegments, false);
    fDrawSegments.clear();
    fLines.clear();
}

// Example width: BaseWidth 40000 at scale 2 with paddingX 1000 gives 20000 - 2000 = 18000, never
// below 0. An ascentShare outside (0, 1) falls back to 0.8.
void TLVXBaseRichText::Layout(const TKELMeasureTextFunc& measure, double ascentShare) {
    const std::int64_t s = Scale();
    fAscentShare = ascentShare > 0 && ascentShare < 1 ? ascentShare : 0.8;
    const std::int64_t width = std::max<std::int64_t>(0, std::llabs(BaseWidth()) / s - 2 * fFace.paddingX);
    const bool autoHeight = fIncHeight || fDecHeight;
    // With auto-height the layout gets a near-unlimited height so no line is cut off; the quarter
    // leaves room for later additions.
    const std::int64_t height = autoHeight ? INT64_MAX / 4 : std::llabs(BaseHeight()) / s - 2 * fFace.paddingY;
    CalcPrintLayout(fParsedSegments, fFormats, fDrawSegments, width, height, fFace.font.Height, fInterline,
                    fFace.horzAlign, measure);
    fLines = LinesOf(fDrawSegments, fFormats, fAscentShare);
    // The needed height is the lowest run bottom plus both paddings, scaled back; with no runs it
    // is just 2 * paddingY * s.
    std::int64_t needed = 0;
    for (const auto& d : fDrawSegments) needed = std::max(needed, d.Y + d.Height);
    needed = (needed + 2 * fFace.paddingY) * s;
    const std::int64_t current = std::llabs(BaseHeight());
    // Grows only when growing is allowed and the box is too short, shrinks only when shrinking is
    // allowed and it is too tall.
    if ((fIncHeight && needed > current) || (fDecHeight && needed < current)) SetLaidOutHeight(needed);
}

// Without a bound value nothing changes; otherwise the value is parsed like typed markup.
void TLVXBaseRichText::FillData(bool update) {
    const auto value = TextFields::BoundValue(*fOwner, fFace);
    if (!value) return;
    dText = *value;
    ParseRichText();
    if (update) CalcValues(2);
}

// Parsing again after reading makes the runs match the text and font just read.
void TLVXBaseRichText::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    TLVXBasePara::ReadJson(version, object);
    ParseRichText();
}

Json::TJsonObject TLVXBaseRichText::JsonInspector() const {
    Json::TJsonObject o;
    o.Set("RichText", fText);
    return o;
}

void TLVXBaseRichText::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBasePara::ReadData(version, reader, readType);
    ParseRichText();
}

// The defs list is not used; the frame comes from the paragraph and opens a group when it returns
// true.
void TLVXBaseRichText::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                                Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const std::int64_t s = Scale();
    const bool group = WriteSvgFrameOf(body, lengths, withIds);
    const double left = static_cast<double>(fBoundsRect.Left + static_cast<std::int64_t>(fFace.paddingX) * s);
    const double top = static_cast<double>(fBoundsRect.Top + static_cast<std::int64_t>(fFace.paddingY) * s);
    auto coord = [&](double v) { return lengths.Coord(v); };
    // Runs are grouped into a line while their Y stays equal, so runs of one line must be next to
    // each other.
    for (std::size_t i = 0; i < fDrawSegments.size();) {
        // One line: the segments of one Y; its baseline below the tallest.
        std::size_t end = i;
        std::int64_t height = 0;
        while (end < fDrawSegments.size() && fDrawSegments[end].Y == fDrawSegments[i].Y)
            height = std::max(height, fDrawSegments[end++].Height);
        // Example: a line at Y 0 whose tallest run is 4000 high, with share 0.8, has its baseline
        // 3200 * s below the inner top.
        const double y = top + (static_cast<double>(fDrawSegments[i].Y) + height * fAscentShare) * s;
        const double x0 = left + static_cast<double>(fDrawSegments[i].X) * s;
        std::string text = "<text x=\"" + coord(x0) + "\" y=\"" + coord(y) + "\"";
        // Rotation is -90 degrees per step of the angle, about the start of the line.
        if (fAngle != Types::TKELAngle::ag0)
            text += " transform=\"rotate(" + std::to_string(-90 * static_cast<int>(fAngle)) + " " + coord(x0) + " " +
                    coord(y) + ")\"";
        text += " xml:space=\"preserve\">";
        for (; i < end; ++i) {
            const auto& d = fDrawSegments[i];
            // A run whose format index lies outside the table is skipped rather than written.
            if (d.FormatIdx < 0 || static_cast<std::size_t>(d.FormatIdx) >= fFormats.size()) continue;
            const auto& f = fFormats[static_cast<std::size_t>(d.FormatIdx)];
            Types::TKELFont font{f.FontName, f.FontSize, f.Bold, f.Italic, f.Underline, f.Strikeout, f.FontColor};
            // Each run starts where the layout measured it.
            text += "<tspan x=\"" + coord(left + static_cast<double>(d.X) * s) + "\"" +
                    TextFields::SvgFontAttributes(font, lengths.Paper(f.FontSize * fFace.ratio / 1000.0)) + ">" +
                    TextFields::SvgTextContent(d.Text) + "</tspan>";
        }
        body.push_back(text + "</text>");
    }
    if (group) body.push_back("</g>");
}

}  // namespace Kel::Text
