/*
 * Tests the document model through TestDocument: the defaults of a new label document, item
 * numbering with identifiers that compare without case, and what each Clear flag keeps. It also
 * covers how units and drawing scale depend on the editor mode, how internal values convert to the
 * document unit, and how change notifications reach attached observers by destination.
 * Notifications are held back inside BeginUpdate/EndUpdate brackets. Every test detaches its
 * observers before the stack objects go away.
 */
#include <gtest/gtest.h>

#include "document/layer.h"
#include "document/measure.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;
using Types::TKEChange;
using Types::TKEDestUpdate;
using Types::TKELClear;
using Types::TLavixState;

TEST(Document, NewDocumentDefaults) {
    TestDocument doc;
    EXPECT_EQ(doc.GetLayersCount(), 1);
    EXPECT_EQ(doc.GetItemsCount(), 0);
    EXPECT_EQ(doc.GetUnits(), Types::TKELUnits::unMM);
    EXPECT_EQ(doc.GetEditorMode(), Types::TKELEditorMode::emLabelling);
    EXPECT_EQ(doc.GetOptions(), (Types::TLavixOptions{Types::TLavixOption::loUniqueID, Types::TLavixOption::loUndoRedo}));
    const auto& m = doc.Measure();
    // Sizes are stored in thousandths of a millimetre, so this is a 60 by 35 mm label on a 210 by
    // 297 mm sheet, with 7 by 3 labels on a page.
    EXPECT_EQ(m.fWidth, 60000);
    EXPECT_EQ(m.fHeight, 35000);
    EXPECT_EQ(m.fPaperWidth, 210000);
    EXPECT_EQ(m.fPaperHeight, 297000);
    EXPECT_EQ(m.fNuHor, 7);
    EXPECT_EQ(m.fNuVer, 3);
    EXPECT_EQ(doc.GetLayer(0), doc.GetBaseLayer());   // out of range gives the base layer
    EXPECT_EQ(doc.GetLayer(5), doc.GetBaseLayer());
    // GetItem gives null where GetLayer falls back, here for index 0 on an empty document.
    EXPECT_EQ(doc.GetItem(0), nullptr);
}

TEST(Document, ItemsAreNumberedAndNamedByKind) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    auto* rect = doc.CreateItem<TestRect>();
    // The in-ID counts up from 1 across all kinds, and the name is the kind followed by the number
    // in three digits, so the second item is Rectangle002.
    EXPECT_EQ(line->GetInID(), 1);
    EXPECT_EQ(line->GetID(), "Line001");
    EXPECT_EQ(rect->GetInID(), 2);
    EXPECT_EQ(rect->GetID(), "Rectangle002");
    EXPECT_EQ(doc.GetItem(1), line);
    EXPECT_EQ(doc.SearchItem(2), rect);
    EXPECT_EQ(doc.SearchItem("rectangle002"), rect);  // identifiers compare without case
    // RepeatID reports a clash only with another item: LINE001 clashes when asked for rect but not
    // for the line that owns the name.
    EXPECT_TRUE(doc.RepeatID("LINE001", rect));
    EXPECT_FALSE(doc.RepeatID("LINE001", line));
    // A clashing name throws and keeps the old name, and an accepted name is stored trimmed of its
    // surrounding spaces.
    EXPECT_THROW(rect->SetID("line001"), EKELError);
    EXPECT_EQ(rect->GetID(), "Rectangle002");
    rect->SetID("  Frame ");
    EXPECT_EQ(rect->GetID(), "Frame");
    auto* point = doc.CreateItem<TestPoint>();
    // Points are named by kind alone, without a number.
    EXPECT_EQ(point->GetID(), "Point");
}

TEST(Document, ClearRestartsNumberingAndKeepsBaseObjects) {
    TestDocument doc;
    doc.CreateItem<TestLine>();
    doc.AddLayer();
    // Clearing items restarts NextID at 1 but keeps the added layer. cleAll removes that layer yet
    // keeps the base layer, which only goes when cleBaseLayer is also given.
    doc.Clear({TKELClear::cleItems}, false);
    EXPECT_EQ(doc.GetItemsCount(), 0);
    EXPECT_EQ(doc.NextID(), 1);
    EXPECT_EQ(doc.NextID(), 2);
    EXPECT_EQ(doc.NextID(), 3);
    EXPECT_EQ(doc.GetLayersCount(), 2);
    doc.Clear({TKELClear::cleAll}, false);
    EXPECT_EQ(doc.GetLayersCount(), 1);
    doc.Clear({TKELClear::cleAll, TKELClear::cleBaseLayer, TKELClear::cleBaseStyle}, false);
    EXPECT_EQ(doc.GetLayersCount(), 0);
}

TEST(Document, UnitsOfLargeScaleAreMillimetresOnLabels) {
    TestDocument doc;
    // In labelling mode a request for metres becomes millimetres. Only drawing mode accepts
    // metres, and afterwards the paper is continuous.
    doc.SetUnits(Types::TKELUnits::unM);
    EXPECT_EQ(doc.GetUnits(), Types::TKELUnits::unMM);
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.SetUnits(Types::TKELUnits::unM);
    EXPECT_EQ(doc.GetUnits(), Types::TKELUnits::unM);
    EXPECT_TRUE(doc.Measure().fContinousPaper);
}

TEST(Document, DrawingScaleLimits) {
    TestDocument doc;
    // In labelling mode SetDrawScale keeps 1:1 whatever scale is asked for.
    doc.Measure().SetDrawScale(100);
    EXPECT_EQ(doc.Measure().fDrawScale, 1);  // labels are always 1:1
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.Measure().SetDrawScale(100);
    EXPECT_EQ(doc.Measure().fDrawScale, 100);
    try {
        // The top scale is INT64_MAX divided by the paper height of 297000, so the paper height
        // times the scale stays within a signed 64-bit value. A scale of 0 lies below 1:1 and
        // throws.
        doc.Measure().SetDrawScale(0);
        FAIL();
    } catch (const EKELArgumentOutOfRange& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Drawing scale must be between 1:1 and 1:" + std::to_string(INT64_MAX / 297000) +
                      " for the current paper size");
    }
    // At that top scale a taller sheet of 300 mm (300000) would pass the limit, so SetPaperHeight
    // throws InvalidOperation.
    doc.Measure().SetDrawScale(INT64_MAX / 297000);
    EXPECT_THROW(doc.Measure().SetPaperHeight(300.0f), EKELInvalidOperation);
    EXPECT_EQ(doc.Measure().fPaperHeight, 297000);  // unchanged after the refusal
}

TEST(Document, ValuesInTheDocumentUnit) {
    TestDocument doc;
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.SetUnits(Types::TKELUnits::unM);
    // In metres, 2'000'000 reads as 2 m, or as 2000 mm when restricted to millimetres, and 1.5 m
    // is stored as 1'500'000.
    EXPECT_FLOAT_EQ(doc.GetVal(2'000'000, false), 2.0f);
    EXPECT_FLOAT_EQ(doc.GetVal(2'000'000, true), 2000.0f);  // restricted: millimetres
    EXPECT_EQ(doc.SetVal(1.5f, false), 1'500'000);
    EXPECT_DOUBLE_EQ(doc.UnitValue(5000.0, true), 5.0);
    EXPECT_DOUBLE_EQ(doc.BaseValue(25.4), 0.0254);
    // At 1:100, a value of 100'000 (100 mm of drawing) is 1 mm on paper, and the base move step
    // grows to 200'000.
    doc.Measure().SetDrawScale(100);
    EXPECT_DOUBLE_EQ(doc.GetValMM(100'000), 1.0);
    EXPECT_EQ(doc.BaseMoveInc(), 200'000);
}

// ------------------------------------------------------------- notifications

TEST(Notifications, AttachAnnouncesTheLabelToEditors) {
    TestDocument doc;
    RecordingObserver editor(TKEDestUpdate::duEditor), inspector(TKEDestUpdate::duInspector);
    // Attaching an editor sends it chLabelDef, with the label width and height in fInt1 and fInt2.
    // Attaching the same observer again adds nothing, and the inspector hears nothing on attach.
    doc.Attach(&editor);
    doc.Attach(&editor);  // twice is once
    doc.Attach(&inspector);
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0], TKEChange::chLabelDef);
    EXPECT_EQ(editor.values[0].fInt1, 60000);
    EXPECT_EQ(editor.values[0].fInt2, 35000);
    EXPECT_TRUE(inspector.heard.empty());
    doc.Detach(&editor);
    doc.Detach(&inspector);
}

TEST(Notifications, RoutingByDestination) {
    TestDocument doc;
    RecordingObserver editor(TKEDestUpdate::duEditor), inspector(TKEDestUpdate::duInspector),
        preview(TKEDestUpdate::duPreview), symbol(TKEDestUpdate::duSymbol);
    for (auto* o : {&editor, &inspector, &preview, &symbol}) doc.Attach(o);
    // Drops the chLabelDef the editor heard on attach, so the table counts start from zero.
    editor.heard.clear();
    // Each row gives the expected delivery for one change kind per destination. The symbol
    // observer should hear none of them.
    struct Row {
        TKEChange change;
        bool toEditor, toInspector, toPreview;
    };
    // clang-format off
    const Row rows[] = {
        {TKEChange::chPaint,       true,  false, true},
        {TKEChange::chSelect,      true,  true,  false},
        {TKEChange::chInspect,     false, true,  false},
        {TKEChange::chUnits,       true,  false, false},
        {TKEChange::chEndInspect,  false, false, false},
        {TKEChange::chDraw,        true,  false, true},
    };
    // clang-format on
    for (const auto& r : rows) {
        // Counts are cleared for each row, so every row checks that exactly one delivery or none
        // reached each destination.
        for (auto* o : {&editor, &inspector, &preview, &symbol}) o->heard.clear();
        doc.ChangeValue(r.change);
        EXPECT_EQ(editor.heard.size(), r.toEditor ? 1u : 0u) << int(r.change);
        EXPECT_EQ(inspector.heard.size(), r.toInspector ? 1u : 0u) << int(r.change);
        EXPECT_EQ(preview.heard.size(), r.toPreview ? 1u : 0u) << int(r.change);
        EXPECT_TRUE(symbol.heard.empty());
    }
    inspector.heard.clear();
    // chChText reaches the inspector translated into chText.
    doc.ChangeValue(TKEChange::chChText);
    ASSERT_EQ(inspector.heard.size(), 1u);
    EXPECT_EQ(inspector.heard[0], TKEChange::chText);  // delivered as chText
    for (auto* o : {&editor, &inspector, &preview, &symbol}) doc.Detach(o);
}

TEST(Notifications, UpdateBracketDeliversOnePaintAtItsEnd) {
    TestDocument doc;
    RecordingObserver editor(TKEDestUpdate::duEditor);
    doc.Attach(&editor);
    auto* line = doc.CreateItem<TestLine>();
    editor.heard.clear();

    // Inside BeginUpdate(true), state changes are held back. EndUpdate then sends a single
    // chPaint, however many lsUpdate changes came in.
    doc.BeginUpdate(true);
    doc.ChangeState(TLavixState::lsUpdate, line);
    doc.ChangeState(TLavixState::lsUpdate, line);
    EXPECT_TRUE(editor.heard.empty());
    doc.EndUpdate();
    EXPECT_EQ(editor.Count(TKEChange::chPaint), 1);

    editor.heard.clear();
    // A bracket opened with BeginUpdate(false) ends without any paint.
    doc.BeginUpdate(false);
    doc.ChangeState(TLavixState::lsUpdate, line);
    doc.EndUpdate();
    EXPECT_EQ(editor.Count(TKEChange::chPaint), 0);

    editor.heard.clear();
    doc.BeginUpdate(true);
    // A value change made inside the bracket is held and delivered at EndUpdate, and the
    // lsUpdating state is cleared afterwards.
    doc.ChangeValue(TKEChange::chMeasure);
    EXPECT_TRUE(editor.heard.empty());
    doc.EndUpdate();
    EXPECT_EQ(editor.Count(TKEChange::chMeasure), 1);
    EXPECT_FALSE(doc.HasState(TLavixState::lsUpdating));
    doc.Detach(&editor);
}

TEST(Notifications, ObserverMayDetachWhileBeingTold) {
    TestDocument doc;
    // An observer that detaches itself from inside Changed when it hears chPaint.
    struct SelfDetaching : RecordingObserver {
        TestDocument* doc;
        explicit SelfDetaching(TestDocument* d) : RecordingObserver(TKEDestUpdate::duEditor), doc(d) {}
        void Changed(Types::TKEChange c, const TKEChangeValue& v) override {
            RecordingObserver::Changed(c, v);
            if (c == TKEChange::chPaint) doc->Detach(this);
        }
    } first(&doc);
    RecordingObserver second(TKEDestUpdate::duEditor);
    doc.Attach(&first);
    doc.Attach(&second);
    // The first Refresh still reaches the second observer, although the first detaches in the
    // middle of the delivery. The second Refresh no longer reaches the first observer.
    doc.Refresh();
    EXPECT_EQ(second.Count(TKEChange::chPaint), 1);
    doc.Refresh();
    EXPECT_EQ(first.Count(TKEChange::chPaint), 1);
    doc.Detach(&second);
}

}  // namespace
