// Arrow lines: defaults, the caption and its binding, hit tests, records,
// undo, and SVG with every terminator rendered by rsvg-convert.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "dims_host.h"
#include "document/measure.h"
#include "document/page_objects.h"
#include "json/json.h"
#include "document/brackets.h"
#include "document/messages/messages.h"
#include <random>
#include "tip_check.h"

namespace {

using namespace Kel::Testing::Dims;
using Base::TKELFillType;
using Types::TKELineType;
using Types::TKELPto;
using Types::TKELTermType;
using Types::TKELTextPos;

TEST(ArrowLine, Defaults) {
    HostDocument doc;
    // These settings are changed before Arrow creates the line; the asserts below show the new
    // line taking its terminator size and colour from them.
    doc.Settings().fTermSize = 4200;
    doc.Settings().fTermColor = 0xFF112233u;
    auto* line = Arrow(doc, {0, 0}, {10000, 0});
    // Two given ends make four points: 3 and 4 mark the caption gap that the SVG test sets.
    EXPECT_EQ(line->NumPoints(), 4);
    EXPECT_EQ(line->GetFromType(), TKELTermType::ttNone);
    EXPECT_EQ(line->BaseSizeFrom(), 4200);
    EXPECT_EQ(line->GetToColor(), 0xFF112233u);
    EXPECT_EQ(line->GetFontName(), "Arial");
    // 3500 thousandths is the 3.50 font size the SVG output shows.
    EXPECT_EQ(line->GetBaseFontHeight(), 3500);
    EXPECT_EQ(line->GetFontColor(), Types::kOpaqueBlack);
    EXPECT_EQ(line->GetTextPos(), TKELTextPos::tpAbove);
    EXPECT_FALSE(line->GetTextMeasure());
    EXPECT_EQ(line->StoredFillType(), TKELFillType::ftNone);
    EXPECT_EQ(line->GetScaleX(), 1.0);
}

TEST(ArrowLine, CaptionSettersAndLimits) {
    HostDocument doc;
    auto* line = Arrow(doc, {0, 0}, {12340, 0});
    // A height of 0.4 mm would be 400 units, but 1000 is stored: the height is raised to 1 mm.
    line->SetFontHeight(0.4f);
    EXPECT_EQ(line->GetBaseFontHeight(), 1000);
    // tpVert sets the angle to −kPi/2; tpAbove then keeps whatever angle is there, and only tpHorz
    // resets it to 0.
    line->SetTextPos(TKELTextPos::tpVert);
    EXPECT_FLOAT_EQ(line->GetTextAngle(), static_cast<float>(-std::numbers::pi / 2));
    line->SetTextPos(TKELTextPos::tpAbove);
    EXPECT_FLOAT_EQ(line->GetTextAngle(), static_cast<float>(-std::numbers::pi / 2));
    line->SetTextPos(TKELTextPos::tpHorz);
    EXPECT_EQ(line->GetTextAngle(), 0.0f);
    line->SetStrikeout(true);
    // Strikeout is refused and stays false.
    EXPECT_FALSE(line->GetStrikeout());

    line->SetText("Leader");
    EXPECT_EQ(line->GetDisplayText(), "Leader");
    // The measured caption: 12.34 mm, the unit after a blank only when asked.
    doc.Measure().fIncludeUnit = false;
    line->SetTextMeasure(true);
    EXPECT_EQ(line->GetDisplayText(), "12.34");
    doc.Measure().fIncludeUnit = true;
    // After a measure setting changes, the test calls CalcValues before each check to recompute
    // the caption.
    line->CalcValues(0);
    EXPECT_EQ(line->GetDisplayText(), "12.34 mm");
    doc.Measure().fFormat = "#,##0.0";
    // 12.34 mm is 1.234 cm, and the format "#,##0.0" keeps one decimal: 1.2.
    doc.SetUnits(Types::TKELUnits::unCM);
    line->CalcValues(0);
    EXPECT_EQ(line->GetDisplayText(), "1.2 cm");
}

TEST(ArrowLine, DataBindingMarkers) {
    struct Case {
        TKELFillType type;
        const char* name;
        TKELFillType expectedType;
        const char* expectedField;
    };
    // With ftNone, the first character chooses the fill type and is removed from the field name.
    // An explicit type such as ftCsv keeps the name exactly as given.
    const Case cases[] = {
        {TKELFillType::ftNone, "@Serial", TKELFillType::ftCounter, "Serial"},
        {TKELFillType::ftNone, "{price", TKELFillType::ftJson, "price"},
        {TKELFillType::ftNone, "~Name", TKELFillType::ftField, "Name"},
        {TKELFillType::ftNone, "=Sizes", TKELFillType::ftList, "Sizes"},
        {TKELFillType::ftNone, "?Lot", TKELFillType::ftAsk, "Lot"},
        {TKELFillType::ftCsv, "Column", TKELFillType::ftCsv, "Column"},
    };
    for (const auto& c : cases) {
        HostDocument doc;
        auto* line = Arrow(doc, {0, 0}, {1000, 0});
        line->SetData(c.type, c.name, "fmt");
        EXPECT_EQ(line->StoredFillType(), c.expectedType) << c.name;
        EXPECT_EQ(line->FillName(), c.expectedField) << c.name;
        EXPECT_EQ(line->GetFormat(), "fmt");
        EXPECT_TRUE(line->GetIsData());
        EXPECT_EQ(line->GetDisplayText(), c.expectedField);
        // SymFillName gives the name back with its marker. The csv case, whose name starts with
        // 'C', has no marker and is skipped.
        if (c.name[0] != 'C') EXPECT_EQ(line->SymFillName(), c.name);
    }
    HostDocument doc;
    auto* line = Arrow(doc, {0, 0}, {1000, 0});
    line->SetData(TKELFillType::ftNone, "@Serial", "");
    // Setting the "Unassign" list value as the field takes the line back to ftNone and unbinds it.
    line->SetData(TKELFillType::ftField, Kel::TLVXMsg::GetListValue("Unassign"), "");
    EXPECT_EQ(line->StoredFillType(), TKELFillType::ftNone);
    EXPECT_FALSE(line->GetIsData());
}

TEST(ArrowLine, PickAlongTheLineOnly) {
    HostDocument doc;
    auto* vertical = Arrow(doc, {5000, 1000}, {5000, 9000});
    // (5040, 5000) is 40 units from the line, inside the tolerance of 50. (5040, 9100) lies beyond
    // the end at y = 9000, about 108 units from it.
    EXPECT_TRUE(vertical->Pick(5040, 5000, 50, false));
    EXPECT_FALSE(vertical->Pick(5040, 9100, 50, false));
    auto* slanted = Arrow(doc, {0, 0}, {10000, 10000});
    // The distance from the line y = x is |x − y|/√2: 60/√2 ≈ 42 picks, and 200/√2 ≈ 141 does not.
    EXPECT_TRUE(slanted->Pick(5030, 4970, 50, false));
    EXPECT_FALSE(slanted->Pick(5100, 4900, 50, false));
    Types::TKELRef ref;
    ASSERT_TRUE(slanted->CheckPoint(4990, 5005, 20, Types::TKELSnap::snMiddle, ref));
    EXPECT_EQ(ref.bX, 5000);
    ASSERT_TRUE(slanted->CheckPoint(9990, 10005, 20, Types::TKELSnap::snEnd, ref));
    EXPECT_EQ(ref.bX, 10000);
}

HostArrowLine* Styled(HostDocument& doc) {
    auto* line = Arrow(doc, {1000, 2000}, {31000, -7000});
    line->SetLayer(doc.AddLayer());
    // Points 3 and 4 are the caption gap.
    line->SetPoint(3, {10000, 0});
    line->SetPoint(4, {20000, -3000});
    line->SetLineType(TKELineType::ii22);
    line->SetFromType(TKELTermType::ttCircle);
    line->SetToType(TKELTermType::ttFillArrow);
    line->SetFromColor(0x11223344u);
    line->SetToColor(0x55667788u);
    line->SetBaseSizeFrom(700);
    line->SetBaseSizeTo(9000);
    // Non-ASCII letters, angle brackets, an ampersand and quotes must all survive both record
    // formats.
    line->SetText("Tür <3> & \"mehr\"");
    line->SetFontName("DejaVu Sans");
    line->SetFontHeight(5.25f);
    line->SetFontColor(0xFF0000FFu);
    line->SetBold(true);
    line->SetItalic(true);
    line->SetUnderline(true);
    line->SetTextPos(TKELTextPos::tpMiddleRemove);
    line->SetTextAngle(0.25f);
    // The '=' marker makes this an ftList binding on "Lists", as the JSON and round-trip checks
    // expect.
    line->SetData(TKELFillType::ftNone, "=Lists", "0.0");
    return line;
}

TEST(ArrowLine, JsonKeysAndRoundTrips) {
    HostDocument doc;
    auto* line = Styled(doc);
    const auto o = line->WriteJson();
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    // The line's own 13 keys come last. Font and Data are nested objects, read below with
    // GetObject.
    const std::vector<std::string> own(keys.end() - 13, keys.end());
    EXPECT_EQ(own, (std::vector<std::string>{"LineType", "FromType", "SizeFrom", "FromColor", "ToType", "SizeTo",
                                             "ToColor", "Font", "Text", "TextPos", "TextAngle", "TextMeasure", "Data"}));
    EXPECT_DOUBLE_EQ(o.GetObject("Font").GetFloat("FontHeight"), 5.25);
    EXPECT_EQ(o.GetObject("Data").GetInt("FillType"), static_cast<int>(TKELFillType::ftList));
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "json");
        HostDocument other;
        auto* copy = dynamic_cast<HostArrowLine*>(binary ? BinaryCopy(*line, other) : JsonCopy(*line, other));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->WriteJson().ToString(), o.ToString());
        EXPECT_EQ(copy->Points(), line->Points());
        EXPECT_EQ(copy->GetFont(), line->GetFont());
        EXPECT_EQ(copy->FillName(), "Lists");
        // Binary records are compared byte for byte only when the copy was made through the binary
        // format.
        if (binary) EXPECT_EQ(Record(*copy), Record(*line));
    }
}

TEST(ArrowLine, FilesBeforeTheBindingLeaveItEmpty) {
    HostDocument doc;
    auto* line = Styled(doc);
    HostDocument other;
    auto* copy = other.MakeEmpty(Types::TKELItemType::itArrowLine);
    // Read as file version 3000, the Data object in the JSON is not taken up, so the binding stays
    // empty.
    copy->ReadJson(3000, line->WriteJson());
    EXPECT_FALSE(copy->GetIsData());
    EXPECT_EQ(dynamic_cast<HostArrowLine*>(copy)->FillName(), "");
}

TEST(ArrowLine, EverySetterUndoes) {
    using Get = std::function<std::string(const HostArrowLine&)>;
    struct Case {
        const char* name;
        std::function<void(HostArrowLine&)> set;
        Get get;
    };
    auto s = [](auto v) { return std::to_string(v); };
    // The Text, TextPos and TextMeasure getters also read the display text or angle, so undo must
    // restore the derived caption too.
    const Case cases[] = {
        {"Text", [](auto& l) { l.SetText("x"); }, [](auto& l) { return l.GetText() + "|" + l.GetDisplayText(); }},
        {"FontName", [](auto& l) { l.SetFontName("Serif"); }, [](auto& l) { return l.GetFontName(); }},
        {"FontHeight", [](auto& l) { l.SetFontHeight(9); }, [&](auto& l) { return s(l.GetBaseFontHeight()); }},
        {"FontColor", [](auto& l) { l.SetFontColor(0xFF00FF00u); }, [&](auto& l) { return s(l.GetFontColor()); }},
        {"Bold", [](auto& l) { l.SetBold(true); }, [&](auto& l) { return s(l.GetBold()); }},
        {"Italic", [](auto& l) { l.SetItalic(true); }, [&](auto& l) { return s(l.GetItalic()); }},
        {"Underline", [](auto& l) { l.SetUnderline(true); }, [&](auto& l) { return s(l.GetUnderline()); }},
        {"TextPos", [](auto& l) { l.SetTextPos(TKELTextPos::tpVert); },
         [&](auto& l) { return s(int(l.GetTextPos())) + s(l.GetTextAngle()); }},
        {"TextAngle", [](auto& l) { l.SetTextAngle(1.0f); }, [&](auto& l) { return s(l.GetTextAngle()); }},
        {"TextMeasure", [](auto& l) { l.SetTextMeasure(true); },
         [&](auto& l) { return s(l.GetTextMeasure()) + l.GetDisplayText(); }},
        {"Data", [](auto& l) { l.SetData(TKELFillType::ftNone, "?Lot", "0"); },
         [&](auto& l) { return l.FillName() + l.GetFormat() + s(int(l.StoredFillType())); }},
        {"LineType", [](auto& l) { l.SetLineType(TKELineType::ii21); }, [&](auto& l) { return s(int(l.GetLineType())); }},
        {"ToType", [](auto& l) { l.SetToType(TKELTermType::ttArrow); }, [&](auto& l) { return s(int(l.GetToType())); }},
        {"SizeTo", [](auto& l) { l.SetSizeTo(3); }, [&](auto& l) { return s(l.BaseSizeTo()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* line = Arrow(doc, {0, 0}, {5000, 0});
        const auto before = c.get(*line);
        {
            // The setter runs inside an update bracket that closes before the state is read again.
            // Undo then reverts what the bracket recorded.
            Base::TUpdateBracket bracket(doc);
            c.set(*line);
        }
        const auto after = c.get(*line);
        ASSERT_NE(before, after);
        doc.Undo();
        EXPECT_EQ(c.get(*line), before);
        doc.Redo();
        EXPECT_EQ(c.get(*line), after);
    }
}

TEST(ArrowLineSvg, LineCaptionAndGap) {
    HostDocument doc;
    // The ends are (10, 20) and (30, 20) mm. The caption is centred at x = 20, with its baseline
    // at the text's bottom edge so it sits above the line, and '&' is escaped as &amp;.
    auto* line = Arrow(doc, {10000, 20000}, {30000, 20000});
    line->SetText("A&B");
    auto body = Svg(*line, true);
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0], R"(<line id="ArrowLine001" x1="10" y1="20" x2="30" y2="20" stroke="#000000" stroke-width="0.10"/>)");
    EXPECT_EQ(body[1],
              R"(<text x="20" y="20" font-family="Arial" font-size="3.50" fill="#000000" text-anchor="middle" )"
              R"x(alignment-baseline="text-after-edge" dominant-baseline="text-after-edge" transform="rotate(0.0 20 20)" )x"
              R"(xml:space="preserve">A&amp;B</text>)");
    // With tpMiddleRemove and the gap from x = 18 to 22, the line is drawn as two segments around
    // a centrally aligned caption, three elements in all.
    line->SetTextPos(TKELTextPos::tpMiddleRemove);
    line->SetPoint(3, {18000, 20000});
    line->SetPoint(4, {22000, 20000});
    line->SetBold(true);
    body = Svg(*line);
    ASSERT_EQ(body.size(), 3u);
    EXPECT_NE(body[0].find(R"(x2="18")"), std::string::npos) << body[0];
    EXPECT_NE(body[1].find(R"(x1="22")"), std::string::npos) << body[1];
    EXPECT_NE(body[2].find(R"(font-weight="bold")"), std::string::npos) << body[2];
    EXPECT_NE(body[2].find(R"(alignment-baseline="central")"), std::string::npos) << body[2];
}

TEST(ArrowLineSvg, EveryTerminatorRendersAndArrowHeadsPointOutward) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
    // The loop starts at ordinal 1, leaving out 0, and ends at ttCross.
    for (int t = 1; t <= static_cast<int>(TKELTermType::ttCross); ++t) {
        const auto type = static_cast<TKELTermType>(t);
        HostDocument doc;
        const double a = angle(random);
        // The two ends are opposite each other on a circle of radius 25 mm about (40, 40), rounded
        // to whole units.
        const TKELPto from(40000 + std::llround(25000 * std::cos(a)), 40000 + std::llround(25000 * std::sin(a)));
        const TKELPto to(40000 - std::llround(25000 * std::cos(a)), 40000 - std::llround(25000 * std::sin(a)));
        auto* line = Arrow(doc, from, to);
        line->SetFromType(type);
        line->SetToType(type);
        line->SetBaseSizeFrom(5000);
        line->SetBaseSizeTo(5000);
        const bool filledArrow = type == TKELTermType::ttFillArrow;
        if (filledArrow) {
            // For the filled arrow only, the line is white with a pen of 0.001 mm, so TipError
            // examines the heads rather than the stroke.
            line->SetColor(0xFFFFFFFFu);
            line->SetPenWidth(0.001f);
        }
        const auto image = Render(Svg(*line), 80, 80, 10, "arrow_line_" + std::to_string(t));
        ASSERT_TRUE(image.error.empty()) << t << ": " << image.error;
        // Every other terminator is only required to render without error.
        if (!filledArrow) continue;
        const double ux = std::cos(a), uy = std::sin(a);  // from the end toward the start
        // Units are divided by 1000 to give millimetres. The start head points along +u, away from
        // the other end, and the end head points along −u.
        EXPECT_EQ(TipError(image, 10, {from.bX / 1000.0, from.bY / 1000.0}, {ux, uy}, 5.0), "");
        EXPECT_EQ(TipError(image, 10, {to.bX / 1000.0, to.bY / 1000.0}, {-ux, -uy}, 5.0), "");
    }
}

}  // namespace
