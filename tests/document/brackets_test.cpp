// The bracket guards: whatever leaves the scope, an exception included, the
// document is out of the bracket, its views have heard once, and the next
// edit is recorded as an undo step of its own.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "document/brackets.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;
using Types::TKEChange;
using Types::TKEDestUpdate;
using Types::TKELItemType;
using Types::TLavixState;

struct Failure : std::runtime_error {
    Failure() : std::runtime_error("failed inside the bracket") {}
};

// An editor view that can fail when it is told of one change.
class FailingEditor : public RecordingObserver {
public:
    FailingEditor() : RecordingObserver(TKEDestUpdate::duEditor) {}
    void Changed(TKEChange change, const TKEChangeValue& value) override {
        RecordingObserver::Changed(change, value);
        if (failOn && *failOn == change) throw Failure();
    }
    std::optional<TKEChange> failOn;
};

// A document that can refuse to rebuild a deleted item (undo of a delete)
// and to re-attach links at the end of a read.
class FailingDocument : public TestDocument {
public:
    bool refuseRebuild = false;
    bool refuseRelink = false;

protected:
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        if (refuseRebuild) throw Failure();
        return TestDocument::CreateOfKind(kind);
    }
    void AssignSymbolAndFlowLinks() override {
        if (refuseRelink) throw Failure();
        TestDocument::AssignSymbolAndFlowLinks();
    }
};

void ExpectOutsideEveryBracket(const TLVXBaseLabel& doc) {
    for (const auto state : {TLavixState::lsUpdating, TLavixState::lsReading, TLavixState::lsPaste,
                             TLavixState::lsNoPaint, TLavixState::lsUpdate, TLavixState::lsUpdateMeasure})
        EXPECT_FALSE(doc.HasState(state)) << static_cast<int>(state);
    EXPECT_FALSE(doc.IsUndoing());
    EXPECT_FALSE(doc.IsRedoing());
}

// The next edit is an undo step of its own: one Undo takes back only it.
void ExpectNextEditIsItsOwnStep(TestDocument& doc, TestLine& line) {
    const auto before = line.GetColor();
    line.SetColor(0xFF123456u);
    doc.Undo();
    EXPECT_EQ(line.GetColor(), before);
}

class Brackets : public ::testing::Test {
protected:
    void SetUp() override {
        line = doc.CreateItem<TestLine>();
        doc.Attach(&editor);
        editor.heard.clear();
    }
    void TearDown() override { doc.Detach(&editor); }

    FailingDocument doc;
    FailingEditor editor;
    TestLine* line = nullptr;
};

TEST_F(Brackets, UpdateEndsWhenTheBatchThrows) {
    struct Case {
        bool paintOnEnd;
        int paints;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        editor.heard.clear();
        EXPECT_THROW(
            {
                TUpdateBracket update(doc, c.paintOnEnd);
                line->SetColor(0xFF0000FFu);
                line->SetPenWidth(0.5f);
                throw Failure();
            },
            Failure);
        ExpectOutsideEveryBracket(doc);
        EXPECT_EQ(editor.Count(TKEChange::chPaint), c.paints) << c.paintOnEnd;
        ExpectNextEditIsItsOwnStep(doc, *line);
        doc.Undo();  // both changes of the failed batch are one step
        EXPECT_EQ(line->GetColor(), 0xFF000000u);
        EXPECT_FLOAT_EQ(line->GetPenWidth(), 0.1f);
    }
}

TEST_F(Brackets, UpdateWhoseEndingFailsLeavesTheBracketAndReports) {
    editor.failOn = TKEChange::chPaint;
    EXPECT_THROW(
        {
            TUpdateBracket update(doc);
            line->SetColor(0xFF0000FFu);
        },
        Failure);
    ExpectOutsideEveryBracket(doc);
    EXPECT_EQ(editor.Count(TKEChange::chPaint), 1);

    // While another exception unwinds, the failing ending is swallowed.
    editor.heard.clear();
    EXPECT_THROW(
        {
            TUpdateBracket update(doc);
            line->SetColor(0xFF00FF00u);
            throw std::logic_error("first");
        },
        std::logic_error);
    ExpectOutsideEveryBracket(doc);
    EXPECT_EQ(editor.Count(TKEChange::chPaint), 1);
}

TEST_F(Brackets, ReadEndsWhenReadingThrows) {
    struct Case {
        bool paste, notify;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        editor.heard.clear();
        EXPECT_THROW(
            {
                TReadBracket reading(doc, c.paste, c.notify);
                EXPECT_TRUE(doc.IsReading());
                throw Failure();
            },
            Failure);
        ExpectOutsideEveryBracket(doc);
        EXPECT_EQ(editor.Count(TKEChange::chMeasure), 1) << c.paste << c.notify;
        EXPECT_EQ(editor.Count(TKEChange::chUnits), c.notify ? 1 : 0) << c.paste << c.notify;
        // Reading switched undo recording off; it is back.
        EXPECT_TRUE(doc.GetOptions().Contains(Types::TLavixOption::loUndoRedo));
        auto* next = doc.CreateItem<TestLine>();
        EXPECT_FALSE(doc.IsUndoEmpty());
        ExpectNextEditIsItsOwnStep(doc, *next);
    }
}

TEST_F(Brackets, ReadWhoseEndingFailsGivesUndoBack) {
    doc.refuseRelink = true;  // before EndRead gives recording back
    EXPECT_THROW({ TReadBracket reading(doc, false, false); }, Failure);
    ExpectOutsideEveryBracket(doc);
    EXPECT_TRUE(doc.GetOptions().Contains(Types::TLavixOption::loUndoRedo));
}

TEST_F(Brackets, UndoGroupEndsWhenAReplayedCommandThrows) {
    int stackEvents = 0;
    doc.fOnUndoRedoEvent = [&](TLVXBaseLabel&, bool, bool) { ++stackEvents; };
    doc.DeleteItem(line, true);
    line = nullptr;
    editor.heard.clear();
    stackEvents = 0;
    doc.refuseRebuild = true;
    EXPECT_THROW(doc.Undo(), Failure);
    ExpectOutsideEveryBracket(doc);
    EXPECT_EQ(editor.Count(TKEChange::chPaint), 1);
    EXPECT_EQ(stackEvents, 1);
    // New edits go to the undo stack again, not to the redo stack.
    doc.refuseRebuild = false;
    auto* next = doc.CreateItem<TestLine>();
    EXPECT_TRUE(doc.IsRedoEmpty());
    ExpectNextEditIsItsOwnStep(doc, *next);
    doc.Undo();
    EXPECT_EQ(doc.IndexOfItem(next), -1);
}

}  // namespace
