/*
 * Pins the built-in message list. It checks the exact wording of each error, information and
 * editor text, and the number of keys under each three-letter prefix such as err or edi. It also
 * checks the order in which categories appear, that keys are unique and texts well-formed, a few
 * sample captions, and that the live table under MessageTableTest starts as the same list in the
 * same order. Every key must begin with a prefix that SectionOfKey recognises.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "document/messages/builtin_messages.h"
#include "document/messages/message_categories.h"
#include "document/messages/messages.h"
#include "msg_test_support.h"

namespace {

using Kel::Messages::BuiltInMessages;
using Kel::Testing::MessageTableTest;

// A key and caption pair, used both for the full fixed list and for the samples.
struct FixedText {
    std::string_view Key;
    std::string_view Text;
};

// The error, information and editor-settings texts, word for word (typos included:
// hosts and translators match on them).
// clang-format off
constexpr FixedText kFixedTexts[] = {
    {"errEmptyText",           "The text cannot be empty"},
    {"errEmptyID",             "The ID cannot be empty"},
    {"errRepeatID",            "The ID must be unique"},
    {"errRepeatName",          "The name must be unique"},
    {"errSameName",            "The name is already assigned"},
    {"errOddNumber",           "Need odd number of values"},
    {"errEvenNumber",          "Need even number of values"},
    {"errPolygon",             "Polygon needs at leat three points"},
    {"errLimitCounters",       "The maximum number of counters is five"},
    {"errNoJson",              "Not a valid JSON"},
    {"errNoFile",              "File does not exist"},
    {"errNoSep",               "Need to assign the csv separator"},
    {"errDelDefStyle",         "Default style cannot be removed"},
    {"errLocNotFound",         "Location not found"},
    {"errGeocoding",           "Geocoding error"},
    {"infLabelName",           "My label"},
    {"infDrawingName",         "My drawing"},
    {"infNewLayer",            "New Layer"},
    {"infBoxLayer",            "Box Layer"},
    {"ediSettings",            "Editor settings"},
    {"ediLeftRuler",           "Left Ruler"},
    {"ediRightRuler",          "Right Ruler"},
    {"ediTopRuler",            "Top Ruler"},
    {"ediBottomRuler",         "Bottom Ruler"},
    {"ediGrid",                "Grid"},
    {"ediNone",                "None"},
    {"ediPoints",              "Points"},
    {"ediLines",               "Lines"},
    {"ediGridX",               "Grid X"},
    {"ediGridY",               "Grid Y"},
    {"ediMoveX",               "Move X"},
    {"ediMoveY",               "Move Y"},
    {"ediGridColor",           "Grid color"},
    {"ediUnitsColor",          "Units color"},
    {"ediOrtoLines",           "Ortogonal Lines"},
    {"ediSnapGrid",            "Snap To Grid"},
    {"ediEndPoint",            "End Point"},
    {"ediMiddlePoint",         "Middle Point"},
    {"ediCenterPoint",         "Center Point"},
    {"ediCrossPoint",          "Cross Point"},
    {"ediPoint",               "Point"},
    {"ediTangentPoint",        "Tangent Point"},
    {"ediPerpendicularPoint",  "Perpendicular Point"},
    {"ediRefSymbol",           "Ref. Symbol"},
    {"ediPickGap",             "Tolerance selection"},
    {"ediShowSizes",           "Show sizes in rulers"},
    {"ediSizeColor",           "Size color"},
    {"ediShowRefLines",        "Show reference lines"},
    {"ediRefLinesColor",       "Reference lines color"},
    {"ediShowAlignLines",      "Show align lines"},
    {"ediAlignLinesColor",     "Align lines color"},
    {"ediAlignTextColor",      "Align text color"},
    {"ediZoom",                "Zoom"},
};
// clang-format on

TEST(BuiltInMessages, FixedTextsAreExact) {
    // The list above holds 15 err, 4 inf and 34 edi entries, the same as the per-prefix counts
    // checked below, so these three categories are pinned in full.
    for (const auto& [key, text] : kFixedTexts) {
        const auto all = BuiltInMessages();
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto& m) { return m.Key == key; });
        // ASSERT ends the test at the first missing key, before the end iterator could be
        // dereferenced.
        ASSERT_NE(it, all.end()) << "built-in key " << key << " is missing";
        EXPECT_EQ(it->Text, text) << "text of " << key;
    }
}

// The per-prefix counts add up to the total: 15+4+166+57+76+34+66+0 = 418.
TEST(BuiltInMessages, CountsPerCategory) {
    // clang-format off
    const struct { std::string_view Prefix; std::size_t Count; } expected[] = {
        {"err", 15}, {"inf", 4}, {"pro", 166}, {"lis", 57},
        {"dia", 76}, {"edi", 34}, {"act", 66}, {"cmd", 0},
    };
    // clang-format on
    for (const auto& [prefix, count] : expected) {
        const auto n = std::count_if(BuiltInMessages().begin(), BuiltInMessages().end(),
                                     [&](const auto& m) { return m.Key.starts_with(prefix); });
        // A key is counted under the prefix it starts with. The cmd count of 0 means no built-in
        // key begins with cmd.
        EXPECT_EQ(static_cast<std::size_t>(n), count) << "prefix " << prefix;
    }
    EXPECT_EQ(BuiltInMessages().size(), 418u);
}

TEST(BuiltInMessages, AddedInCategoryOrder) {
    // Information first, then properties, dialogs, errors, list values, editor, actions.
    std::string order;
    for (const auto& m : BuiltInMessages()) {
        const std::string prefix(m.Key.substr(0, 3));
        // A prefix is appended only when it differs from the last one appended. A category that
        // came back after another would therefore show up twice in the string and fail the match.
        // cmd has no keys, so it never appears.
        if (order.size() < 3 || order.compare(order.size() - 3, 3, prefix) != 0) order += prefix;
    }
    EXPECT_EQ(order, "infprodiaerrlisediact");
    // The list opens with infLabelName and closes with actDeleteQuest.
    EXPECT_EQ(BuiltInMessages().front().Key, "infLabelName");
    EXPECT_EQ(BuiltInMessages().back().Key, "actDeleteQuest");
}

TEST(BuiltInMessages, KeysUniqueAndTextsPresent) {
    std::set<std::string_view> seen;
    for (const auto& m : BuiltInMessages()) {
        EXPECT_TRUE(seen.insert(m.Key).second) << "duplicate key " << m.Key;
        EXPECT_FALSE(m.Text.empty()) << "empty text for " << m.Key;
        // A key whose prefix maps to no section would have nowhere to go when the table is saved.
        EXPECT_TRUE(Kel::Messages::SectionOfKey(m.Key).has_value()) << "unknown prefix " << m.Key;
        // A text with outer blanks or line breaks could not survive a language file.
        EXPECT_EQ(m.Text.find_first_of("\r\n"), std::string_view::npos) << m.Key;
        EXPECT_NE(m.Text.front(), ' ') << m.Key;
        EXPECT_NE(m.Text.back(), ' ') << m.Key;
    }
}

// clang-format off
TEST(BuiltInMessages, SampleCaptions) {
    // These samples cover the pro, lis, act and dia categories, which the fixed list does not
    // include.
    const FixedText samples[] = {
        {"proHeadSize",     "Head Size"},
        {"lisFilledArrow",  "Filled Arrow"},
        {"actDrawCircle2P", "Draw Circle Two Points"},
        {"diaDelLayer",     "Delete selected layer?"},
        {"proColor",        "Color"},
    };
    for (const auto& [key, text] : samples) {
        const auto all = BuiltInMessages();
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto& m) { return m.Key == key; });
        ASSERT_NE(it, all.end()) << key;
        EXPECT_EQ(it->Text, text) << key;
    }
}
// clang-format on

TEST_F(MessageTableTest, StartsWithEveryBuiltInEntryInOrder) {
    // Both the entry list and Count must match the built-in list in length before the positions
    // are compared.
    const auto entries = Kel::TLVXMsg::Entries();
    ASSERT_EQ(entries.size(), BuiltInMessages().size());
    ASSERT_EQ(Kel::TLVXMsg::Count(), BuiltInMessages().size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // In each entry, first is the key and second is the text.
        EXPECT_EQ(entries[i].first, BuiltInMessages()[i].Key) << "position " << i;
        EXPECT_EQ(entries[i].second, BuiltInMessages()[i].Text) << "position " << i;
    }
}

}  // namespace
