/*
 * Checks the document's undo and redo stacks through whole edits: recording depends on the
 * document options, edits inside one BeginUpdate/EndUpdate bracket undo as one step, undoing a
 * creation or a deletion rebuilds the item so that older commands still find it, a new edit drops
 * the redo stack, and the undo/redo event reports the state of both stacks.
 */
#include <gtest/gtest.h>

#include "editing/commands.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;
using Types::TKELPto;
using Types::TLavixOption;

// The options here hold only loUniqueID, and with this set no edit is recorded, so recording hangs
// on the option set the document carries.
TEST(Undo, NothingIsRecordedWithoutTheOption) {
    TestDocument doc;
    doc.SetOptions({TLavixOption::loUniqueID});
    auto* line = doc.CreateItem<TestLine>();
    line->SetColor(0xFF112233u);
    EXPECT_TRUE(doc.IsUndoEmpty());
    EXPECT_TRUE(doc.IsRedoEmpty());
}

TEST(Undo, CommandsOfOneBracketShareAGroup) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();  // group 0
    doc.BeginUpdate(true);
    line->SetColor(0xFF0000FFu);
    line->SetPenWidth(0.5f);
    doc.EndUpdate();
    line->SetAngle(Types::TKELAngle::ag180);  // a group of its own
    doc.Undo();
    EXPECT_EQ(line->GetAngle(), Types::TKELAngle::ag0);
    EXPECT_EQ(line->GetColor(), 0xFF0000FFu);
    doc.Undo();  // both properties of the bracket at once
    EXPECT_EQ(line->GetColor(), 0xFF000000u);
    // 0xFF000000 and 0.1 are the colour and pen width the line had before the bracket; one undo
    // restores both together.
    EXPECT_FLOAT_EQ(line->GetPenWidth(), 0.1f);
    doc.Redo();
    EXPECT_EQ(line->GetColor(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(line->GetPenWidth(), 0.5f);
}

TEST(Undo, ManySmallMovesOfOneDragUndoAtOnce) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    line->AssignPoints({{0, 0}, {1000, 0}});
    doc.BeginUpdate(true);
    for (int i = 0; i < 50; ++i) line->BaseMove(10, 5, 0, 0, Types::TKELMoveOpt::moAll, true);
    doc.EndUpdate();
    // Fifty moves of (10, 5) take the first point from (0, 0) to (500, 250); points are numbered
    // from 1, and undo must put both ends back.
    EXPECT_EQ(line->GetPoint(1), TKELPto(500, 250));
    doc.Undo();
    EXPECT_EQ(line->GetPoint(1), TKELPto(0, 0));
    EXPECT_EQ(line->GetPoint(2), TKELPto(1000, 0));
    doc.Redo();
    EXPECT_EQ(line->GetPoint(1), TKELPto(500, 250));
}

TEST(Undo, CreationUndoRedoKeepsOlderCommandsWorking) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    line->AssignPoints({{10, 20}, {30, 40}});
    line->SetColor(0xFF00FF00u);
    doc.Undo();  // the colour
    EXPECT_EQ(line->GetColor(), 0xFF000000u);
    doc.Undo();  // the creation
    EXPECT_EQ(doc.GetItemsCount(), 0);
    doc.Redo();  // the item comes back as a new object
    ASSERT_EQ(doc.GetItemsCount(), 1);
    // The rebuilt item is read through GetItem rather than the earlier pointer, and it keeps the
    // internal ID 1 and the ID Line001 the first object had.
    auto* rebuilt = doc.GetItem(1);
    EXPECT_EQ(rebuilt->GetInID(), 1);
    EXPECT_EQ(rebuilt->GetID(), "Line001");
    EXPECT_EQ(rebuilt->GetPoint(2), TKELPto(30, 40));
    doc.Redo();  // the colour command now acts on the rebuilt item
    EXPECT_EQ(rebuilt->GetColor(), 0xFF00FF00u);
    doc.Undo();
    EXPECT_EQ(rebuilt->GetColor(), 0xFF000000u);
}

TEST(Undo, DeletionIsUndoneFromTheBinaryRecord) {
    TestDocument doc;
    auto* rect = doc.CreateItem<TestRect>();
    rect->AssignPoints({{0, 0}, {500, 700}});
    rect->SetBackColor(0x80FF0000u);
    rect->SetFilled(false);
    doc.DeleteItem(rect, true);
    EXPECT_EQ(doc.GetItemsCount(), 0);
    doc.Undo();
    ASSERT_EQ(doc.GetItemsCount(), 1);
    // The cast checks that the item rebuilt from the binary record is again a 2D item, so its back
    // colour and filled flag can be read back.
    auto* back = dynamic_cast<TLVX2DItem*>(doc.GetItem(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBackColor(), 0x80FF0000u);
    EXPECT_FALSE(back->GetFilled());
    doc.Undo();  // filled flag, re-pointed to the restored object
    EXPECT_TRUE(back->GetFilled());
    doc.Redo();
    EXPECT_FALSE(back->GetFilled());
}

TEST(Undo, ANewEditEmptiesTheRedoStack) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    line->SetColor(0xFF00FF00u);
    doc.Undo();
    EXPECT_FALSE(doc.IsRedoEmpty());
    line->SetPenWidth(1.0f);
    EXPECT_TRUE(doc.IsRedoEmpty());
}

TEST(Undo, EventReportsStackState) {
    TestDocument doc;
    std::vector<std::pair<bool, bool>> events;
    doc.fOnUndoRedoEvent = [&](TLVXBaseLabel&, bool u, bool r) { events.emplace_back(u, r); };
    auto* line = doc.CreateItem<TestLine>();
    line->SetColor(0xFF00FF00u);
    doc.Undo();
    ASSERT_FALSE(events.empty());
    // The flags are true when the undo and redo stacks are empty: after one undo the creation
    // stays on undo and the colour sits on redo, giving (false, false); clearing both stacks gives
    // (true, true).
    EXPECT_EQ(events.back(), std::make_pair(false, false));
    doc.Clear({Types::TKELClear::cleUndoRedo}, false);
    EXPECT_EQ(events.back(), std::make_pair(true, true));
    doc.Undo();  // empty stacks: nothing happens
}

}  // namespace
