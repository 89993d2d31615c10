// Turning the whole label a quarter: the sheet's sides exchange, every item
// turns with it (selected or not), four turns come back to the start, and
// only a label design turns.
#include <gtest/gtest.h>

#include "document/base_item.h"
#include "document/measure.h"
#include "host/host_document.h"

namespace Kel::Testing {
namespace {

using Host::THostLabel;
using Types::TKELAngle;
using Types::TKELRect;

struct TTurnedLabel : ::testing::Test {
    THostLabel doc;
    Base::TLVXBaseItem* box = nullptr;
    Base::TLVXBaseItem* line = nullptr;
    int turns = 0;
    void SetUp() override {
        doc.Measure().fWidth = 100'000;
        doc.Measure().fHeight = 50'000;
        box = doc.NewRectangle(10'000, 5'000, 20'000, 10'000);
        line = doc.NewLine(60'000, 40'000, 90'000, 45'000);
        doc.AddToSelection(box, false);
        doc.fOnLabelRotate = [this](Base::TLVXBaseLabel&) { ++turns; };
    }
};

// A left turn goes to ag90 and exchanges width and height, so the 100,000 by 50,000 sheet becomes
// 50,000 by 100,000. The callback fires once for the one turn.
TEST_F(TTurnedLabel, LeftAndRightTurnTheSheetAndEveryItem) {
    doc.RotateLeft();
    EXPECT_EQ(doc.GetAngle(), TKELAngle::ag90);
    EXPECT_EQ(doc.Measure().fWidth, 50'000);
    EXPECT_EQ(doc.Measure().fHeight, 100'000);
    // (x, y) goes to (y, 100000 - x): the box's left edge becomes its bottom.
    EXPECT_EQ(box->BoundsRect(), TKELRect(5'000, 70'000, 15'000, 90'000));
    // The line's ends (60000, 40000) and (90000, 45000) map to (40000, 40000) and (45000, 10000),
    // which gives these bounds.
    EXPECT_EQ(line->BoundsRect(), TKELRect(40'000, 10'000, 45'000, 40'000)) << "an unselected item turns too";
    EXPECT_EQ(turns, 1);
    // This guards the loop below: with no handles, every check in it would pass without testing
    // anything.
    ASSERT_GT(doc.GetSelPointCount(), 0);
    for (const auto& handle : doc.SelPoints()) {
        EXPECT_GE(handle.Y, 70'000) << "handles follow the turned box";
        EXPECT_LE(handle.Y, 90'000);
    }

    // A right turn undoes the left turn exactly. Both rectangles come back to their first bounds,
    // so a turn and its reverse leave no rounding drift.
    doc.RotateRight();
    EXPECT_EQ(doc.GetAngle(), TKELAngle::ag0);
    EXPECT_EQ(doc.Measure().fWidth, 100'000);
    EXPECT_EQ(box->BoundsRect(), TKELRect(10'000, 5'000, 30'000, 15'000));
    EXPECT_EQ(line->BoundsRect(), TKELRect(60'000, 40'000, 90'000, 45'000));
    EXPECT_EQ(turns, 2);
}

// The left block ends back at the start, so the right block also begins from the original state.
TEST_F(TTurnedLabel, FourTurnsEitherWayComeBackToTheStart) {
    for (const bool left : {true, false}) {
        for (int i = 0; i < 4; ++i) left ? doc.RotateLeft() : doc.RotateRight();
        EXPECT_EQ(doc.GetAngle(), TKELAngle::ag0);
        EXPECT_EQ(doc.Measure().fWidth, 100'000);
        EXPECT_EQ(box->BoundsRect(), TKELRect(10'000, 5'000, 30'000, 15'000));
        EXPECT_EQ(line->BoundsRect(), TKELRect(60'000, 40'000, 90'000, 45'000));
    }
    // A single right turn from ag0 lands on ag270, so right turns walk the angles the opposite way
    // from left turns.
    doc.RotateRight();
    EXPECT_EQ(doc.GetAngle(), TKELAngle::ag270);
}

TEST_F(TTurnedLabel, OnlyALabelDesignTurns) {
    // In drawing and flow-chart modes, RotateLeft changes neither the angle, the sheet size nor
    // the items, and the callback is never called.
    for (const auto mode : {Types::TKELEditorMode::emDrawing, Types::TKELEditorMode::emFlowChart}) {
        doc.SetEditorMode(mode);
        doc.RotateLeft();
        EXPECT_EQ(doc.GetAngle(), TKELAngle::ag0);
        EXPECT_EQ(doc.Measure().fWidth, 100'000);
        EXPECT_EQ(box->BoundsRect(), TKELRect(10'000, 5'000, 30'000, 15'000));
    }
    EXPECT_EQ(turns, 0);
}

}  // namespace
}  // namespace Kel::Testing
