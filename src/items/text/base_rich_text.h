#pragma once

// Rich text (item kind itRichText): a paragraph whose text carries inline
// markup (rich_markup.h). It keeps everything a paragraph keeps; "Text"
// holds the marked-up text. The item parses the markup into its format
// table and runs whenever the text or the base format changes; the host
// lays the runs out with its measure (Layout) when the item asks to be
// recalculated, and the SVG is written from that layout.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/text/base_para.h"
#include "items/text/markup/rich_markup.h"

namespace Kel::Text {

class LAVIX_API TLVXBaseRichText : public TLVXBasePara {
public:
    explicit TLVXBaseRichText(Base::TLVXBaseLabel* owner);
    TLVXBaseRichText(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer);

    // The markup is repaired first (NormalizeRichText); undoable.
    void SetText(const std::string& value) override;
    void SetRichText(const std::string& value) { SetText(value); }
    void SetRichTextValue(const std::string& value) { SetText(value); }
    const std::string& GetRichText() const { return fText; }
    std::string GetPlainText() const { return PlainTextOf(fParsedSegments); }

    std::int32_t PlainPosToRichPos(std::int32_t plainPos) const;
    std::int32_t RichPosToPlainPos(std::int32_t richPos) const;
    bool GetSegmentAtPlainPos(std::int32_t plainPos, std::int32_t& segIdx, std::int32_t& posInSeg) const;

    // The base format: the paragraph's font. Each change parses again.
    void SetFontName(const std::string& value) override;
    void SetFontHeight(float mm) override;
    void SetFontColor(Types::TAlphaColor value) override;
    void SetBold(bool value) override;
    void SetItalic(bool value) override;
    void SetUnderline(bool value) override;
    void SetStrikeout(bool value) override;
    void SetHorzAlign(Types::TKELHorzAlign value) override;
    void SetRichFontName(const std::string& value) { SetFontName(value); }
    void SetRichFontColor(Types::TAlphaColor value) { SetFontColor(value); }
    void SetRichBold(bool value) { SetBold(value); }
    void SetRichItalic(bool value) { SetItalic(value); }
    void SetRichUnderline(bool value) { SetUnderline(value); }
    void SetRichStrikeout(bool value) { SetStrikeout(value); }

    TRichTextFormat BaseFormat() const;
    // Parses the displayed text into the format table and the runs.
    void ParseRichText();
    const std::vector<TRichTextFormat>& Formats() const { return fFormats; }
    const std::vector<TRichTextParsedSegment>& ParsedSegments() const { return fParsedSegments; }
    const std::vector<TRichTextDrawSegment>& DrawSegments() const { return fDrawSegments; }
    const std::vector<TRichTextLine>& Lines() const { return fLines; }

    // Lays the runs out in the box less padding with the measure and keeps
    // the result; ascentShare is the part of a line's height above its
    // baseline. With auto-height the box takes the height the lines need.
    void Layout(const TKELMeasureTextFunc& measure, double ascentShare);

    void FillData(bool update) override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    Json::TJsonObject JsonInspector() const;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // The frame, then one <text> per laid-out line with a <tspan> per run.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;

private:
    std::vector<TRichTextFormat> fFormats;
    std::vector<TRichTextParsedSegment> fParsedSegments;
    std::vector<TRichTextDrawSegment> fDrawSegments;
    std::vector<TRichTextLine> fLines;
    double fAscentShare = 0.8;
};

}  // namespace Kel::Text
