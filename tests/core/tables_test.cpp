/*
 * Checks the lookup in the paper size table and the tables of item-kind names and point counts.
 */
#include <gtest/gtest.h>

#include "core/item_kinds.h"
#include "core/paper.h"

namespace {

using Kel::Types::TKELItemType;
using namespace Kel::Utils;

TEST(PaperTable, LookupIgnoresCaseAndLeavesOutputsAloneWhenMissing) {
    // Outputs are preset so the test can see which ones are written; a miss returns -1 and leaves
    // both as they were.
    double w = -1, h = -1;
    // The name matches regardless of case, the return value is the row's index, and the sizes are
    // in millimetres.
    EXPECT_EQ(GetPaperSize("a4", w, h), 9);
    EXPECT_DOUBLE_EQ(w, 210);
    EXPECT_DOUBLE_EQ(h, 297);
    EXPECT_EQ(GetPaperSize("japanese doble", w, h), 82);
    EXPECT_DOUBLE_EQ(w, 200);
    EXPECT_EQ(GetPaperSize("Sobre B6", w, h), 35);
    EXPECT_DOUBLE_EQ(h, 125);  // the table's landscape row stays as it is
    w = h = -7;
    EXPECT_EQ(GetPaperSize("A0", w, h), -1);
    EXPECT_EQ(w, -7);
    EXPECT_EQ(h, -7);
    // The user-defined row is the last of the 27.
    EXPECT_EQ(UserPaperIndex(), 26);
    EXPECT_EQ(Kel::Types::PaperSizes().size(), 27u);
}

TEST(ItemKinds, NamesAndPointCounts) {
    struct Row {
        TKELItemType type;
        const char* name;
        int points;
    };
    // clang-format off
    const Row rows[] = {
        {TKELItemType::itUndefined, "Undefined",   1},
        {TKELItemType::itPolyLine,  "Polyline",    0},
        {TKELItemType::itArrowLine, "ArrowLine",   4},
        {TKELItemType::itPara,      "Paragraph",   2},
        {TKELItemType::itFlow,      "FlowDiagram", 2},
        {TKELItemType::itLink,      "Link",        1},
        {TKELItemType::itSymbol,    "Symbol",      3},
        {TKELItemType::itBezier,    "Bezier",      0},
        {TKELItemType::itDim,       "Dimension",   10},
        {TKELItemType::itRichText,  "RichText",    2},
        {static_cast<TKELItemType>(30),  "None",   1},
        {static_cast<TKELItemType>(255), "None",   1},
    };
    // clang-format on
    for (const auto& r : rows) {
        // Values outside the enum, such as 30 and 255, give "None" and one point.
        EXPECT_EQ(NameItem(r.type), r.name);
        EXPECT_EQ(NumPointsItem(r.type), r.points) << r.name;
    }
}

}  // namespace
