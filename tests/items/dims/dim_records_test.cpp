// Dimensions in the records, the undo of their setters, and their SVG with
// the heads rendered by rsvg-convert.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "dims_host.h"
#include "document/brackets.h"
#include "document/dim_style.h"
#include "document/measure.h"
#include "json/json.h"
#include "tip_check.h"

namespace {

using namespace Kel::Testing::Dims;
using Line::TKEDimType;
using Types::TKELPto;

// Writes an angle dimension with a non-default style, extension flag, text and ID, checks the
// dimension's own JSON fields, copies it into a second document through JSON and then through the
// binary record, and finally feeds ReadJson a DimType value that no type has.
TEST(DimRecords, JsonKeysAndRoundTrips) {
    HostDocument doc;
    auto* style = doc.AddDimStyle("Plan");
    auto* dim = doc.CreateItem<HostDim>(doc.AddLayer(), TKEDimType::dmtAngle);
    dim->SetDimStyle(style);
    dim->DefineAngle({10000, 10000}, {30000, 12000}, {12000, 40000}, {20000, 20000});
    dim->SetDimExt(true);
    dim->SetText("alpha");
    dim->SetID("Angle A");
    const auto o = dim->WriteJson();
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    // Only the last six keys are compared, in their written order; the keys written before them
    // are not checked here.
    const std::vector<std::string> own(keys.end() - 6, keys.end());
    EXPECT_EQ(own, (std::vector<std::string>{"IdDimStyle", "DimType", "DimExt", "TextMeasure", "Text", "TextAngle"}));
    // The style is written as its fID, not by its name or its position in the list.
    EXPECT_EQ(o.GetInt("IdDimStyle"), style->fID);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "json");
        HostDocument other;
        // Here Plan is the third style, not the second as in the source document, yet the copy's
        // JSON must still equal the original's, IdDimStyle included.
        other.AddDimStyle("Other");
        other.AddDimStyle("Plan");
        // dynamic_cast gives null if the read produced nothing or an item of another class; the
        // ASSERT then ends the test.
        auto* copy = dynamic_cast<HostDim*>(binary ? BinaryCopy(*dim, other) : JsonCopy(*dim, other));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->WriteJson().ToString(), o.ToString());
        EXPECT_EQ(copy->Points(), dim->Points());
        EXPECT_EQ(copy->GetDisplayText(), dim->GetDisplayText());
        EXPECT_EQ(copy->GetDimType(), TKEDimType::dmtAngle);
        EXPECT_TRUE(copy->GetDimExt());
        EXPECT_EQ(copy->GetText(), "alpha");
        // Byte equality of the records is checked only in the binary pass; the JSON pass compares
        // written JSON and the accessors.
        if (binary) EXPECT_EQ(Record(*copy), Record(*dim));
    }
    auto bad = dim->WriteJson();
    // The type loops elsewhere run from 0 to dmtAngle and the value tests count 8 kinds, so 8 is
    // one past the last type.
    bad.Set("DimType", 8);
    HostDocument other;
    // A fresh empty dimension must reject the record with EKELError rather than keep an unknown
    // type.
    EXPECT_THROW(other.MakeEmpty(Types::TKELItemType::itDim)->ReadJson(3200, bad), EKELError);
}

// Each case changes one property, then checks that Undo restores and Redo reapplies the value seen
// through its getter.
TEST(DimRecords, EverySetterUndoes) {
    struct Case {
        const char* name;
        std::function<void(HostDim&, HostDocument&)> set;
        std::function<std::string(const HostDim&)> get;
    };
    // Getters pair the property with something derived from it (the caption, or point 9's Y) so
    // that undo must also restore the rebuilt geometry, not just the field.
    const Case cases[] = {
        {"DimType", [](HostDim& d, HostDocument&) { d.SetDimType(TKEDimType::dmtVert); },
         [](const HostDim& d) { return std::to_string(int(d.GetDimType())) + d.GetDisplayText(); }},
        {"DimStyle", [](HostDim& d, HostDocument& doc) { d.SetDimStyle(doc.GetDimStyle(2)); },
         [](const HostDim& d) { return std::to_string(d.GetIdDim()) + std::to_string(d.GetPoint(9).bY); }},
        {"DimExt", [](HostDim& d, HostDocument&) { d.SetDimExt(true); },
         [](const HostDim& d) { return std::to_string(d.GetDimExt()); }},
        {"TextMeasure", [](HostDim& d, HostDocument&) { d.SetTextMeasure(false); },
         [](const HostDim& d) { return std::to_string(d.GetTextMeasure()) + d.GetDisplayText(); }},
        {"Text", [](HostDim& d, HostDocument&) { d.SetText("x"); }, [](const HostDim& d) { return d.GetText(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        // Style index 2 is this "Wide" style; its larger extension gap moves point 9, which the
        // DimStyle case reads.
        doc.AddDimStyle("Wide")->SetExtGap(4.0f);
        auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtAligned);
        dim->DefineLinear({0, 0}, {30000, 10000}, {0, 20000});
        const auto before = c.get(*dim);
        {
            // The setter runs inside the bracket's scope, and the bracket is closed before Undo is
            // called.
            Base::TUpdateBracket bracket(doc);
            c.set(*dim, doc);
        }
        const auto after = c.get(*dim);
        // A setter that leaves the observed value unchanged would make the Undo and Redo checks
        // pass trivially, so it is rejected first.
        ASSERT_NE(before, after);
        doc.Undo();
        EXPECT_EQ(c.get(*dim), before);
        doc.Redo();
        EXPECT_EQ(c.get(*dim), after);
    }
}

// Only the heads are dark: lines and caption white, strokes hair-thin.
void HeadsOnly(HostDocument& doc) {
    auto* style = doc.GetActiveDimStyle();
    // White lines, extension lines and caption leave the heads as the only ink, which is what
    // TipError's centroid and ink total measure.
    style->fDimColor = style->fExtColor = 0xFFFFFFFFu;
    style->fFont.Color = 0xFFFFFFFFu;
    style->fHeadColor = 0xFF000000u;
    style->fDimPenWidth = 1;
    // Head size is 5000 so that the heads match the 5.0 size passed to TipError.
    style->fHeadSize = 5000;
}

TEST(DimSvg, HeadsSitOnTheEndsOfEveryKind) {
    for (const long long scale : {1LL, 50LL}) {
        for (int t = 0; t <= static_cast<int>(TKEDimType::dmtAngle); ++t) {
            const auto type = static_cast<TKEDimType>(t);
            SCOPED_TRACE(testing::Message() << "type " << t << " at 1:" << scale);
            HostDocument doc;
            doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
            doc.Measure().SetDrawScale(scale);
            HeadsOnly(doc);
            // Sheet millimetres are turned into model units by 1000 times the scale, so at 1:50
            // at(15, 50) is (750000, 2500000) and the figure lands at the same place on the 80 mm
            // page at both scales.
            auto at = [&](double x, double y) { return TKELPto(std::llround(x * 1000 * scale), std::llround(y * 1000 * scale)); };
            auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), type);
            if (dim->IsLinear()) dim->DefineLinear(at(15, 50), at(65, 35), at(20, 20));
            else if (dim->IsRadial()) dim->DefineRadial(at(40, 40), at(70, 55));
            else dim->DefineAngle(at(10, 70), at(70, 60), at(30, 10), at(40, 40));
            // The name carries type and scale so that each render writes its own file.
            const auto image = Render(Svg(*dim), 80, 80, 10, "dim_heads_" + std::to_string(t) + "_" + std::to_string(scale));
            ASSERT_TRUE(image.error.empty()) << image.error;
            // Points 5 and 6 are taken as the two ends of the dimension line, where the heads are
            // drawn.
            const TKELPto p5 = dim->GetPoint(5), p6 = dim->GetPoint(6);
            // This undoes at: it divides by 1000 and the scale to get back to sheet millimetres,
            // the frame of the rendered image.
            auto mm = [&](const TKELPto& p) { return TPointMM{p.bX / 1000.0 / scale, p.bY / 1000.0 / scale}; };
            // The unit vector from `from` to `tip`; a linear head at one end points away from the
            // other end.
            auto away = [&](const TKELPto& tip, const TKELPto& from) {
                const double dx = double(tip.bX - from.bX), dy = double(tip.bY - from.bY), l = std::hypot(dx, dy);
                return TPointMM{dx / l, dy / l};
            };
            if (type == TKEDimType::dmtAngle) {
                // Along the tangent at each end, away from the arc's middle.
                const TKELPto v = dim->GetPoint(8), mid = dim->GetPoint(7);
                auto tangent = [&](const TKELPto& p) {
                    // Turning the radius from the vertex (point 8) by 90 degrees gives the tangent
                    // of the arc at p; the sign is then flipped if it points toward point 7.
                    TPointMM t{-(double)(p.bY - v.bY), (double)(p.bX - v.bX)};
                    const double l = std::hypot(t.first, t.second);
                    t = {t.first / l, t.second / l};
                    if (t.first * (mid.bX - p.bX) + t.second * (mid.bY - p.bY) > 0) t = {-t.first, -t.second};
                    return t;
                };
                EXPECT_EQ(TipError(image, 10, mm(p5), tangent(p5), 5.0), "");
                EXPECT_EQ(TipError(image, 10, mm(p6), tangent(p6), 5.0), "");
                continue;
            }
            const bool radius = type == TKEDimType::dmtRadial1 || type == TKEDimType::dmtRadial2;
            // The radius kinds are checked only at point 6; point 5 is not expected to carry a
            // head.
            if (!radius) EXPECT_EQ(TipError(image, 10, mm(p5), away(p5, p6), 5.0), "");
            EXPECT_EQ(TipError(image, 10, mm(p6), away(p6, p5), 5.0), "");
        }
    }
}

// A vertical dimension 30000 units long must give a caption reading 30.00 turned by -90 degrees;
// the caption is the element just before the group's closing tag.
TEST(DimSvg, CaptionFollowsTheDimensionLine) {
    HostDocument doc;
    auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtVert);
    dim->DefineLinear({10000, 10000}, {10000, 40000}, {0, 0});
    const auto body = Svg(*dim);
    const auto& text = body[body.size() - 2];
    EXPECT_NE(text.find("rotate(-90.0"), std::string::npos) << text;
    EXPECT_NE(text.find(">30.00</text>"), std::string::npos) << text;
    EXPECT_EQ(body.front(), "<g>");
    EXPECT_EQ(body.back(), "</g>");
}

}  // namespace
