#include <gtest/gtest.h>

#include "core/colors.h"
#include "core/errors.h"

namespace {

using Kel::Types::TAlphaColor;
using namespace Kel::Utils;

struct ParseCase {
    const char* text;
    bool ok;
    TAlphaColor color;  // what TryParseColor yields (0 on failure)
};

// clang-format off
const ParseCase kParseCases[] = {
    {"#FF0000",     true,  0xFFFF0000},
    {"  #00ff00\t", true,  0xFF00FF00},   // trimmed, lower-case digits
    {"#FF000080",   true,  0x80FF0000},   // alpha last
    {"#FF00",       false, 0},            // wrong length
    {"#FF000",      false, 0},            // six characters with the '#'
    {"#GG0000",     false, 0},
    {"#+F0000",     false, 0},            // no signs inside the digits
    {"Red",         true,  0xFFFF0000},
    {"LIGHTgoldenRODyellow", true, 0xFFFAFAD2},
    {"transparent", true,  0x00000000},
    {"notacolour",  false, 0},
    {"",            false, 0},
    {"   ",         false, 0},
};
// clang-format on

TEST(Colors, TextForms) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.text);
        TAlphaColor color = 0x12345678;
        EXPECT_EQ(TryParseColor(c.text, color), c.ok);
        EXPECT_EQ(color, c.color);
        EXPECT_EQ(ParseColor(c.text), c.ok ? c.color : 0xFFFFFFFFu);
    }
}

TEST(Colors, HexFormsPutAlphaAtOppositeEnds) {
    // The same eight digits mean different colours in the two readers.
    EXPECT_EQ(ParseColor("#FF000080"), AlphaColor(0xFF, 0x00, 0x00, 0x80));
    EXPECT_EQ(HexToTAlphaColor("#FF000080"), AlphaColor(0x00, 0x00, 0x80, 0xFF));
    EXPECT_EQ(HexToTAlphaColor("#12#3456"), 0xFF123456u);  // every '#' is removed
    EXPECT_EQ(AlphaColorToHex(AlphaColor(0xFF, 0, 0, 0x80)), "#FF000080");
    EXPECT_EQ(AlphaColorToHex(0xFF0A0B0C), "#0A0B0CFF");
}

TEST(Colors, HexToTAlphaColorRejectsOtherLengths) {
    for (const char* bad : {"", "#FFF", "#FFFFFFF", "#FFFFFFFFF", "#ZZZZZZ"}) {
        SCOPED_TRACE(bad);
        try {
            HexToTAlphaColor(bad);
            ADD_FAILURE() << "no exception";
        } catch (const Kel::EKELError& e) {
            EXPECT_STREQ(e.what(), "Formato de color inválido. Use #RRGGBB o #AARRGGBB");
        }
    }
}

TEST(Colors, LegacyBgrSwapsRedAndBlue) {
    EXPECT_EQ(ColorToAlphaColor(0x0000FF), 0xFFFF0000u);  // legacy red is in the low byte
    EXPECT_EQ(ColorToTAlphaColor(0x123456, 0x40), 0x40563412u);
    EXPECT_EQ(AlphaColorToColor(0x80FF0000), 0x0000FF);
    EXPECT_EQ(ColorToAlphaColor(static_cast<std::int32_t>(0x80000005u)), 0xFFFFFFFFu);  // window
    EXPECT_EQ(ColorToAlphaColor(static_cast<std::int32_t>(0x80000008u)), 0xFF000000u);  // text
}

}  // namespace
