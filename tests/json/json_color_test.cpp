/*
 * Checks that a 0xAARRGGBB colour written either as one hex string or as R, G, B, A members reads
 * back unchanged, and how incomplete or invalid members are read.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "json/json_color.h"

namespace {

using Kel::Json::TJsonObject;
using namespace Kel::Utils;

TEST(Colors, JsonMembers) {
    TJsonObject hex;
    ColorHex(hex, 0x80112233);
    // Alpha moves to the end in the hex form: 0x80112233 is written as #11223380.
    EXPECT_EQ(hex.ToString(), R"({"Color":"#11223380"})");
    EXPECT_EQ(ParseJsonColor(hex), 0x80112233u);

    TJsonObject rgba;
    ColorRGBA(rgba, 0x80112233);
    EXPECT_EQ(rgba.ToString(), R"({"R":17,"G":34,"B":51,"A":128})");
    EXPECT_EQ(ParseJsonColor(rgba), 0x80112233u);

    EXPECT_EQ(ParseJsonColor(TJsonObject::Parse(R"({"R":1,"G":2,"B":3})")), 0xFF010203u);
    EXPECT_EQ(ParseJsonColor(TJsonObject::Parse(R"({"R":1,"G":2})")), 0xFFFFFFFFu);
    EXPECT_EQ(ParseJsonColor(TJsonObject::Parse(R"({"Color":"nonsense"})")), 0xFFFFFFFFu);
    // Each channel is clamped, so 300 becomes FF and -4 becomes 00, while a missing alpha reads as
    // FF.
    EXPECT_EQ(ParseJsonColor(TJsonObject::Parse(R"({"R":300,"G":-4,"B":3})")), 0xFFFF0003u);
}

}  // namespace
