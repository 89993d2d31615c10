#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "document/layer.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "persistence/font_record.h"
#include "../document/test_host.h"

namespace {

using Kel::Json::TJsonObject;
using Kel::Persistence::EKELBinaryError;
using Kel::Persistence::EmptyFontRecord;
using Kel::Persistence::ReadFontData;
using Kel::Persistence::ReadFontJson;
using Kel::Persistence::TKELReader;
using Kel::Persistence::TKELWriter;
using Kel::Persistence::WriteFontData;
using Kel::Persistence::WriteFontJson;
using Kel::Types::TKELFont;
using Kel::Types::TKELFontOrder;
using Kel::Types::TKELUnits;

// Every field away from its default, the name not plain ASCII.
TKELFont Sample() {
    return {.Name = "Süd Sans", .Height = 4250, .Bold = true, .Italic = false, .Underline = true, .Strikeout = true,
            .Color = 0x80102030u};
}

TEST(FontValue, DefaultsAreArialTenMillimetresPlainBlack) {
    const TKELFont font;
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Height, 10000);
    EXPECT_FALSE(font.Bold || font.Italic || font.Underline || font.Strikeout);
    EXPECT_EQ(font.Color, 0xFF000000u);

    const TKELFont empty = EmptyFontRecord();
    EXPECT_EQ(empty.Name, "");
    EXPECT_EQ(empty.Height, 0);
    EXPECT_EQ(empty.Color, 0xFFFFFFFFu);  // what an empty colour object reads as
}

TEST(FontJson, KeysInOrderAndHeightInTheGivenUnit) {
    const auto o = WriteFontJson(Sample(), TKELUnits::unMM);
    EXPECT_EQ(o.ToString(),
              R"({"Name":"Süd Sans","Bold":true,"Italic":false,"Underline":true,"Strikeout":true,)"
              R"("FontHeight":4.25,"FontColor":{"R":16,"G":32,"B":48,"A":128}})");
    struct Case {
        TKELUnits unit;
        double written;
    };
    for (const Case c : {Case{TKELUnits::unMM, 4.25}, Case{TKELUnits::unCM, 0.425}, Case{TKELUnits::unINCH, 0.167}}) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_DOUBLE_EQ(WriteFontJson(Sample(), c.unit).GetFloat("FontHeight"), c.written);
    }
}

TEST(FontJson, RoundTripsInEveryUnitThatHoldsThreeDecimals) {
    for (const auto unit : {TKELUnits::unMM, TKELUnits::unCM}) {
        SCOPED_TRACE(static_cast<int>(unit));
        const auto text = WriteFontJson(Sample(), unit).ToString();
        EXPECT_EQ(ReadFontJson(TJsonObject::Parse(text), unit, TKELFont{}), Sample());
    }
    // Heights beyond what a single-precision millimetre value holds three decimals of.
    TKELFont tall = Sample();
    for (const std::int32_t height : {16777217, 123456789, std::numeric_limits<std::int32_t>::max()}) {
        tall.Height = height;
        const auto text = WriteFontJson(tall, TKELUnits::unMM).ToString();
        EXPECT_EQ(ReadFontJson(TJsonObject::Parse(text), TKELUnits::unMM, TKELFont{}).Height, height) << text;
    }
}

TEST(FontJson, MissingKeysTakeTheOwnersAbsentValues) {
    const auto partial = TJsonObject::Parse(R"({"Bold": true, "FontHeight": 2})");
    const TKELFont fromDefaults = ReadFontJson(partial, TKELUnits::unMM, TKELFont{});
    EXPECT_EQ(fromDefaults, (TKELFont{.Height = 2000, .Bold = true}));
    const TKELFont fromEmpty = ReadFontJson(partial, TKELUnits::unMM, EmptyFontRecord());
    EXPECT_EQ(fromEmpty.Name, "");
    EXPECT_EQ(fromEmpty.Color, 0xFFFFFFFFu);
    EXPECT_EQ(fromEmpty.Height, 2000);
}

TEST(FontJson, AbsurdHeightsSaturateInsteadOfWrapping) {
    struct Case {
        const char* height;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"3000000", std::numeric_limits<std::int32_t>::max()},  // 3 km: 3e9 base units
        {"-3000000", std::numeric_limits<std::int32_t>::min()},
        {"1e300", std::numeric_limits<std::int32_t>::max()},
        {"\"tall\"", 0},
    };
    for (const auto& c : cases) {
        const auto o = TJsonObject::Parse(std::string(R"({"FontHeight": )") + c.height + "}");
        EXPECT_EQ(ReadFontJson(o, TKELUnits::unMM, TKELFont{}).Height, c.stored) << c.height;
    }
}

TEST(FontBinary, EachOrderRoundTripsAndPlacesTheFieldsAsItsOwnerWrites) {
    struct Case {
        TKELFontOrder order;
        std::size_t heightAt;  // byte offset of the height
        std::size_t nameAt;    // byte offset of the name's length
    };
    // Four flags take a byte each; the name "Süd Sans" a length byte and 9 bytes.
    const Case cases[] = {
        {TKELFontOrder::foStyleHeightName, 4, 8},
        {TKELFontOrder::foHeightStyleName, 0, 8},
        {TKELFontOrder::foNameStyleHeight, 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        TKELWriter w;
        WriteFontData(w, Sample(), c.order);
        const auto& bytes = w.Buffer();
        ASSERT_EQ(bytes.size(), 4u + 4u + 10u + 4u);
        EXPECT_EQ(bytes[c.heightAt] | bytes[c.heightAt + 1] << 8, 4250);
        EXPECT_EQ(bytes[c.nameAt], 9u);
        EXPECT_EQ(bytes[bytes.size() - 1], 0x80u);  // the colour comes last, alpha in its top byte

        TKELReader r(bytes);
        EXPECT_EQ(ReadFontData(r, c.order), Sample());
        EXPECT_TRUE(r.AtEnd());

        // A record cut short raises the stream's error instead of reading past its end.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
        TKELReader shortReader(cut);
        EXPECT_THROW(ReadFontData(shortReader, c.order), EKELBinaryError);
    }
}

// The layer's own copy converted the height without saturating: a file with a
// 3 km font height gave the layer a negative one.
TEST(LayerFont, AHugeHeightFromAFileSaturates) {
    Kel::Testing::TestDocument doc;
    Kel::Base::TLVXLayer& layer = *doc.GetLayer(1);
    layer.ReadJson(3200, TJsonObject::Parse(R"({"Name": "L", "Font": {"Name": "Mono", "FontHeight": 3000000}})"));
    EXPECT_EQ(layer.GetFontName(), "Mono");
    EXPECT_GT(layer.GetFontHeight(), 0.0f);
    EXPECT_EQ(layer.GetFont().Height, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
