// Fields, defaults, clamps, setters and their undo commands.
#include <gtest/gtest.h>

#include <functional>

#include "document/page_objects.h"
#include "editing/commands.h"
#include "lines_host.h"

namespace {

using namespace Kel::Testing::Lines;
using Types::TKELineType;
using Types::TKELTermType;

TEST(LineFields, NewItemsTakeTheirDefaults) {
    HostDocument doc;
    // Settings changed before creation are copied into each new polyline's terminator colour and
    // size, as the checks below show.
    doc.Settings().fTermColor = 0xFF123456u;
    doc.Settings().fTermSize = 4000;
    auto* line = doc.CreateItem<HostLine>();
    auto* poly = doc.CreateItem<HostPolyLine>();
    auto* counted = doc.CreateItem<HostPolyLine>(std::int32_t{3});

    EXPECT_EQ(line->GetItemType(), TKELItemType::itLine);
    // Numbering runs across item kinds in one document: the line gets 001 and the polyline created
    // after it gets 002.
    EXPECT_EQ(line->GetID(), "Line001");
    EXPECT_EQ(line->NumPoints(), 2);
    EXPECT_EQ(line->GetLineType(), TKELineType::iiSolid);

    EXPECT_EQ(poly->GetItemType(), TKELItemType::itPolyLine);
    EXPECT_EQ(poly->GetID(), "Polyline002");
    EXPECT_EQ(poly->NumPoints(), 0);
    EXPECT_EQ(poly->GetLineType(), TKELineType::iiSolid);
    EXPECT_EQ(poly->GetFromType(), TKELTermType::ttNone);
    EXPECT_EQ(poly->GetToType(), TKELTermType::ttNone);
    EXPECT_EQ(poly->GetFromColor(), 0xFF123456u);  // the document's terminator colour
    EXPECT_EQ(poly->GetToColor(), 0xFF123456u);
    EXPECT_EQ(poly->BaseSizeFrom(), 4000);  // the document's terminator size
    EXPECT_EQ(poly->BaseSizeTo(), 4000);
    // GetSizeFrom reports millimetres, so a stored 4000 reads as 4.0.
    EXPECT_FLOAT_EQ(poly->GetSizeFrom(), 4.0f);

    ASSERT_EQ(counted->NumPoints(), 3);
    // Vertices are numbered from 1, and a polyline created with a count has all of them at the
    // origin.
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(counted->GetPoint(i), Types::TKELPto(0, 0));
}

TEST(LineFields, PolylineOnAGivenLayer) {
    HostDocument doc;
    auto* layer = doc.AddLayer();
    // Both item kinds take the layer before any other argument.
    auto* poly = doc.CreateItem<HostPolyLine>(layer, std::int32_t{2});
    auto* line = doc.CreateItem<HostLine>(layer);
    EXPECT_EQ(poly->GetLayer(), layer);
    EXPECT_EQ(poly->NumPoints(), 2);
    EXPECT_EQ(line->GetLayer(), layer);
}

TEST(LineFields, VertexCountOutsideTheRecordRangeIsRefused) {
    HostDocument doc;
    // A negative count throws before anything is added to the document.
    EXPECT_THROW(doc.CreateItem<HostPolyLine>(std::int32_t{-1}), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.CreateItem<HostPolyLine>(TLVXBasePolyLine::kMaxVertices + 1), EKELArgumentOutOfRange);
    // Neither refused creation left an item behind.
    EXPECT_EQ(doc.GetItemsCount(), 0);
    auto* full = doc.CreateItem<HostPolyLine>(TLVXBasePolyLine::kMaxVertices);
    EXPECT_EQ(full->NumPoints(), TLVXBasePolyLine::kMaxVertices);
    // A polyline already at the limit refuses another vertex with a different exception and keeps
    // its count.
    EXPECT_THROW(full->AddPoint(1, 1), EKELInvalidOperation);
    EXPECT_EQ(full->NumPoints(), TLVXBasePolyLine::kMaxVertices);
}

TEST(LineFields, DocumentTerminatorSizeOutsideTheRangeIsClamped) {
    HostDocument doc;
    // The document size is clamped into 500..50000 when a polyline copies it: 100 gives 500 and
    // 90000 gives 50000.
    doc.Settings().fTermSize = 100;
    EXPECT_EQ(doc.CreateItem<HostPolyLine>()->BaseSizeFrom(), 500);
    doc.Settings().fTermSize = 90000;
    EXPECT_EQ(doc.CreateItem<HostPolyLine>()->BaseSizeTo(), 50000);
}

TEST(LineFields, TerminatorSizesAreClamped) {
    struct Case {
        float mm;
        std::int32_t stored;
    };
    // clang-format off
    const Case cases[] = {
        {0.1f, 500}, {0.5f, 500}, {0.4996f, 500}, {-3.0f, 500}, {2.5f, 2500}, {12.3456f, 12346},
        {50.0f, 50000}, {80.0f, 50000}, {1e30f, 50000},
    };
    // clang-format on
    HostDocument doc;
    auto* poly = doc.CreateItem<HostPolyLine>();
    // Millimetres become base units times 1000, rounded: 12.3456 gives 12346 and 2.5 gives 2500;
    // anything below 0.5 mm or above 50 mm, including negatives and 1e30, ends at the bounds.
    for (const auto& c : cases) {
        poly->SetSizeFrom(c.mm);
        poly->SetSizeTo(c.mm);
        EXPECT_EQ(poly->BaseSizeFrom(), c.stored) << c.mm << " mm";
        EXPECT_EQ(poly->BaseSizeTo(), c.stored) << c.mm << " mm";
    }
    // The base setters clamp to the same range without scaling: 499 becomes 500, 501 is kept,
    // 50001 becomes 50000.
    const std::int32_t bases[][2] = {{0, 500}, {499, 500}, {501, 501}, {50001, 50000}, {-7, 500}};
    for (const auto& b : bases) {
        poly->SetBaseSizeFrom(b[0]);
        poly->SetBaseSizeTo(b[0]);
        EXPECT_EQ(poly->BaseSizeFrom(), b[1]) << b[0];
        EXPECT_EQ(poly->BaseSizeTo(), b[1]) << b[0];
    }
}

// ---------------------------------------------------------------- undo

struct SetterCase {
    const char* name;
    // Applies a value that differs from a fresh polyline's default.
    std::function<void(TLVXBasePolyLine&)> set;
    // Widens the field to 64 bits so enums, sizes and colours compare the same way.
    std::function<std::int64_t(const TLVXBasePolyLine&)> get;
    // Command kind the setter must leave on top of the undo stack.
    std::int32_t commandKind;
    // Field index the command records; the millimetre and base-unit setters of one end share an
    // index (3 for the start, 4 for the end).
    std::uint16_t index;
};

std::vector<SetterCase> PolylineSetters() {
    auto lineType = [](const TLVXBasePolyLine& p) { return std::int64_t(p.GetLineType()); };
    auto fromType = [](const TLVXBasePolyLine& p) { return std::int64_t(p.GetFromType()); };
    auto toType = [](const TLVXBasePolyLine& p) { return std::int64_t(p.GetToType()); };
    auto sizeFrom = [](const TLVXBasePolyLine& p) { return std::int64_t(p.BaseSizeFrom()); };
    auto sizeTo = [](const TLVXBasePolyLine& p) { return std::int64_t(p.BaseSizeTo()); };
    auto fromColor = [](const TLVXBasePolyLine& p) { return std::int64_t(p.GetFromColor()); };
    auto toColor = [](const TLVXBasePolyLine& p) { return std::int64_t(p.GetToColor()); };
    constexpr auto kEnum = TLVXEnumValueCmd::kKind;
    constexpr auto kValue = TLVXBaseValueCmd::kKind;
    constexpr auto kColor = TLVXColorCmd::kKind;
    // clang-format off
    return {
        {"LineType",     [](auto& p) { p.SetLineType(TKELineType::ii22); },   lineType,  kEnum,  0},
        {"FromType",     [](auto& p) { p.SetFromType(TKELTermType::ttArrow); }, fromType, kEnum,  1},
        {"ToType",       [](auto& p) { p.SetToType(TKELTermType::ttCross); },  toType,    kEnum,  2},
        {"SizeFrom",     [](auto& p) { p.SetSizeFrom(7.5f); },                sizeFrom,  kValue, 3},
        {"BaseSizeFrom", [](auto& p) { p.SetBaseSizeFrom(9000); },            sizeFrom,  kValue, 3},
        {"SizeTo",       [](auto& p) { p.SetSizeTo(7.5f); },                  sizeTo,    kValue, 4},
        {"BaseSizeTo",   [](auto& p) { p.SetBaseSizeTo(9000); },              sizeTo,    kValue, 4},
        {"FromColor",    [](auto& p) { p.SetFromColor(0x80FF0000u); },        fromColor, kColor, 6},
        {"ToColor",      [](auto& p) { p.SetToColor(0x8000FF00u); },          toColor,   kColor, 7},
    };
    // clang-format on
}

TEST(LineUndo, EachPolylineSetterRecordsItsCommandAndUndoes) {
    for (const auto& c : PolylineSetters()) {
        SCOPED_TRACE(c.name);
        // A new document per case keeps the top command tied to this setter alone.
        HostDocument doc;
        auto* poly = doc.CreateItem<HostPolyLine>(std::int32_t{2});
        const auto before = c.get(*poly);
        c.set(*poly);
        const auto after = c.get(*poly);
        // Without a real change the undo checks below would pass trivially.
        ASSERT_NE(before, after);
        const TLVXCmd* top = doc.TopCommand();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->Kind(), c.commandKind);
        EXPECT_EQ(top->Idx(), c.index);
        // The command points at the polyline it changed.
        EXPECT_EQ(top->Receiver(), poly);

        // Undo, redo, undo: redo must reapply the recorded new value and undo must work again
        // after it.
        doc.Undo();
        EXPECT_EQ(c.get(*poly), before);
        doc.Redo();
        EXPECT_EQ(c.get(*poly), after);
        doc.Undo();
        EXPECT_EQ(c.get(*poly), before);
    }
}

TEST(LineUndo, LineTypeOfALineUndoes) {
    HostDocument doc;
    auto* line = doc.CreateItem<HostLine>();
    line->SetLineType(TKELineType::ii411);
    ASSERT_NE(doc.TopCommand(), nullptr);
    EXPECT_EQ(doc.TopCommand()->Kind(), TLVXEnumValueCmd::kKind);
    // A plain line records its line type the same way, as an enum command at index 0.
    EXPECT_EQ(doc.TopCommand()->Idx(), 0);
    doc.Undo();
    EXPECT_EQ(line->GetLineType(), TKELineType::iiSolid);
    doc.Redo();
    EXPECT_EQ(line->GetLineType(), TKELineType::ii411);
}

TEST(LineUndo, UnchangedValuesRecordNothingExceptTheBaseSizeSetters) {
    HostDocument doc;
    auto* poly = doc.CreateItem<HostPolyLine>();
    // Creation itself records a command; finding it still on top later proves the no-op setters
    // pushed nothing.
    const TLVXCmd* creation = doc.TopCommand();
    ASSERT_NE(creation, nullptr);
    poly->SetLineType(poly->GetLineType());
    poly->SetFromType(poly->GetFromType());
    poly->SetToType(poly->GetToType());
    poly->SetFromColor(poly->GetFromColor());
    poly->SetToColor(poly->GetToColor());
    // Passing back the current millimetre reading records nothing either.
    poly->SetSizeFrom(poly->GetSizeFrom());
    poly->SetSizeTo(poly->GetSizeTo());
    EXPECT_EQ(doc.TopCommand(), creation);

    // The base-unit setters push a value command even when the value is unchanged.
    poly->SetBaseSizeFrom(poly->BaseSizeFrom());
    ASSERT_NE(doc.TopCommand(), creation);
    EXPECT_EQ(doc.TopCommand()->Kind(), TLVXBaseValueCmd::kKind);
    EXPECT_EQ(doc.TopCommand()->Idx(), 3);
}

TEST(LineUndo, SizeBeyondTheRangeCountsAsAChangeAndUndoesToTheOldSize) {
    HostDocument doc;
    auto* poly = doc.CreateItem<HostPolyLine>();
    // 80 mm is stored clamped to 50000; undo returns to the 2500 an untouched document gives a new
    // polyline.
    poly->SetSizeFrom(80.0f);
    ASSERT_EQ(poly->BaseSizeFrom(), 50000);
    doc.Undo();
    EXPECT_EQ(poly->BaseSizeFrom(), 2500);
    // At the top of the range, 80 mm still differs from the stored 50 mm:
    // it is recorded, and undoing it keeps 50 mm.
    poly->SetSizeFrom(50.0f);
    // Putting another command between the two size calls leaves the 80 mm request alone on top, so
    // the undo below reverts just that one step and the from type stays.
    poly->SetFromType(TKELTermType::ttArrow);
    poly->SetSizeFrom(80.0f);
    ASSERT_NE(doc.TopCommand(), nullptr);
    EXPECT_EQ(doc.TopCommand()->Kind(), TLVXBaseValueCmd::kKind);
    doc.Undo();
    EXPECT_EQ(poly->BaseSizeFrom(), 50000);
    EXPECT_EQ(poly->GetFromType(), TKELTermType::ttArrow);
}

TEST(LineUndo, AngleAndLineTypeUndoIndependently) {
    struct Kind {
        const char* name;
        std::function<TLVXBaseItem*(HostDocument&)> create;
        std::function<void(TLVXBaseItem*, TKELineType)> setLineType;
        std::function<TKELineType(TLVXBaseItem*)> lineType;
    };
    const Kind kinds[] = {
        {"line", [](HostDocument& d) -> TLVXBaseItem* { return d.CreateItem<HostLine>(); },
         [](TLVXBaseItem* i, TKELineType t) { static_cast<HostLine*>(i)->SetLineType(t); },
         [](TLVXBaseItem* i) { return static_cast<HostLine*>(i)->GetLineType(); }},
        {"polyline", [](HostDocument& d) -> TLVXBaseItem* { return d.CreateItem<HostPolyLine>(std::int32_t{2}); },
         [](TLVXBaseItem* i, TKELineType t) { static_cast<HostPolyLine*>(i)->SetLineType(t); },
         [](TLVXBaseItem* i) { return static_cast<HostPolyLine*>(i)->GetLineType(); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        HostDocument doc;
        auto* item = k.create(doc);
        item->SetAngle(Types::TKELAngle::ag90);
        k.setLineType(item, TKELineType::ii22);
        // Angle was set first and line type second, so the first undo reverts only the line type
        // and the second the angle.
        doc.Undo();
        EXPECT_EQ(k.lineType(item), TKELineType::iiSolid);
        EXPECT_EQ(item->GetAngle(), Types::TKELAngle::ag90);
        doc.Undo();
        EXPECT_EQ(item->GetAngle(), Types::TKELAngle::ag0);
        EXPECT_EQ(k.lineType(item), TKELineType::iiSolid);
        // The two redos reapply both changes in their original order.
        doc.Redo();
        doc.Redo();
        EXPECT_EQ(item->GetAngle(), Types::TKELAngle::ag90);
        EXPECT_EQ(k.lineType(item), TKELineType::ii22);
    }
}

TEST(LineUndo, SettersInOneBracketUndoAsOneStep) {
    HostDocument doc;
    auto* poly = doc.CreateItem<HostPolyLine>(std::int32_t{2});
    // Commands between BeginUpdate and EndUpdate form a single undo step.
    doc.BeginUpdate();
    poly->SetFromType(TKELTermType::ttFillArrow);
    poly->SetToColor(0xFF00FF00u);
    poly->SetSizeTo(10.0f);
    doc.EndUpdate();
    // One undo reverts all three setters but not the creation made before the bracket, so the item
    // stays.
    doc.Undo();
    EXPECT_EQ(poly->GetFromType(), TKELTermType::ttNone);
    EXPECT_EQ(poly->GetToColor(), Types::kOpaqueBlack);
    EXPECT_EQ(poly->BaseSizeTo(), 2500);
    EXPECT_EQ(doc.GetItemsCount(), 1);
}

TEST(LineUndo, NothingIsRecordedWithoutTheUndoOption) {
    HostDocument doc;
    // The option list here lacks the undo option, so neither creation nor the setters are
    // recorded.
    doc.SetOptions({Types::TLavixOption::loUniqueID});
    auto* poly = doc.CreateItem<HostPolyLine>();
    poly->SetFromType(TKELTermType::ttCircle);
    poly->SetBaseSizeFrom(3000);
    EXPECT_TRUE(doc.IsUndoEmpty());
}

}  // namespace
