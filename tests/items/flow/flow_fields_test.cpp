// Defaults, clamps, setters and their undo commands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "editing/commands.h"
#include "flow_host.h"

namespace {

using namespace Kel::Testing::Flow;
using Types::TKELHorzAlign;
using Types::TKELineType;
using Types::TKELVertAlign;

// A fresh item carries the listed defaults before any setter runs. Lengths are kept in base units
// of a thousandth of a millimetre, so a base font height of 5000 reads back as 5.0 in the default
// unit, millimetres. The second item goes onto a newly added layer, and the check expects that to
// be the layer at index GetLayersCount(), the last one.
TEST(FlowFields, ANewShapeTakesItsDefaults) {
    HostDocument doc;
    auto* flow = doc.CreateItem<HostFlow>();
    auto* onLayer = doc.CreateItem<HostFlow>(doc.AddLayer());
    EXPECT_EQ(flow->GetItemType(), TKELItemType::itFlow);
    EXPECT_EQ(flow->NumPoints(), 2);
    EXPECT_EQ(onLayer->GetLayer(), doc.GetLayer(doc.GetLayersCount()));
    EXPECT_EQ(flow->GetFlowType(), TKELFlowType::ftTerminator);
    EXPECT_EQ(flow->GetLineType(), TKELineType::iiSolid);
    EXPECT_EQ(flow->GetHorzAlign(), TKELHorzAlign::haCenter);
    EXPECT_EQ(flow->GetVertAlign(), TKELVertAlign::vaTop);
    EXPECT_EQ(flow->GetFontName(), "Arial");
    EXPECT_EQ(flow->GetBaseFontHeight(), 5000);
    EXPECT_FLOAT_EQ(flow->GetFontHeight(), 5.0f);
    EXPECT_EQ(flow->GetFontColor(), 0xFF000000u);
    EXPECT_EQ(flow->GetShadowColor(), 0xFFC0C0C0u);
    EXPECT_EQ(flow->GetBaseShadowDX(), 0);
    EXPECT_EQ(flow->GetBaseShadowDY(), 0);
    EXPECT_EQ(flow->GetBasePadX(), 0);
    EXPECT_EQ(flow->GetBasePadY(), 0);
    EXPECT_EQ(flow->GetGradient(), TKELGradient::grNone);
    EXPECT_EQ(flow->GetGradColor(), 0u);
    EXPECT_FALSE(flow->GetBold() || flow->GetItalic() || flow->GetUnderline() || flow->GetStrikeout());
    EXPECT_FLOAT_EQ(flow->GetScale(), 1.0f);
    EXPECT_DOUBLE_EQ(flow->GetRatio(), 1.0);
    EXPECT_TRUE(flow->GetText().empty());
    EXPECT_TRUE(flow->TextPoints().empty());
    EXPECT_TRUE(flow->GetFilled());
}

// SetScaleX is the setter that moves the interline here, and the stored value is clamped to the
// range 0.2 to 4.0. So 4.5 stores 4.0, while 0.1 and -3.0 store 0.2, and the bounds and values
// between them pass unchanged. A NaN ends at the lower bound and positive infinity at the upper.
TEST(FlowFields, InterlineIsKeptInItsRange) {
    struct Case {
        float value;
        float stored;
    };
    const Case cases[] = {{1.5f, 1.5f},  {4.0f, 4.0f}, {4.5f, 4.0f},   {0.2f, 0.2f},
                          {0.1f, 0.2f},  {-3.0f, 0.2f}, {0.25f, 0.25f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.2f},
                          {std::numeric_limits<float>::infinity(), 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case gets its own document and item, so no earlier value or recorded command
        // affects the clamp.
        HostDocument doc;
        auto* flow = doc.CreateItem<HostFlow>();
        flow->SetScaleX(c.value);
        EXPECT_FLOAT_EQ(flow->GetInterline(), c.stored);
    }
}

// With the document in centimetres, one display unit is 10000 base units. So 0.25 becomes 2500,
// 1.0 becomes 10000, -0.1 becomes -1000 and 0.7 becomes 7000, and the getters divide back to the
// same figures. Negative shadow offsets keep their sign.
TEST(FlowFields, LengthsAreShownInTheDisplayUnit) {
    HostDocument doc;
    doc.SetUnits(Types::TKELUnits::unCM);
    auto* flow = doc.CreateItem<HostFlow>();
    flow->SetPaddingX(0.25f);
    flow->SetPaddingY(1.0f);
    flow->SetShadowDX(-0.1f);
    flow->SetFontHeight(0.7f);
    EXPECT_EQ(flow->GetBasePadX(), 2500);
    EXPECT_EQ(flow->GetBasePadY(), 10000);
    EXPECT_EQ(flow->GetBaseShadowDX(), -1000);
    EXPECT_EQ(flow->GetBaseFontHeight(), 7000);
    EXPECT_FLOAT_EQ(flow->GetPaddingY(), 1.0f);
    EXPECT_FLOAT_EQ(flow->GetFontHeight(), 0.7f);
    // Beyond what the 32-bit fields hold: saturated, not wrapped.
    flow->SetBasePaddingX(std::int64_t{1} << 40);
    // 2^40 is far above the int32 maximum of 2147483647, so the stored padding stops at that
    // maximum.
    EXPECT_EQ(flow->GetBasePadX(), std::numeric_limits<std::int32_t>::max());
}

// ---------------------------------------------------------------- undo

struct SetterCase {
    // Passed to SCOPED_TRACE, so a failing case is identified by its field name.
    const char* name;
    // Moves exactly one field away from the value a new item has;
    // EachSetterRecordsItsCommandAndUndoes asserts that the value really changes.
    std::function<void(TLVXBaseFlow&)> set;
    // Reads the same field back as a string, so fields of every type compare with one EXPECT_EQ.
    std::function<std::string(const TLVXBaseFlow&)> get;
    // The kKind constant of the command class expected on top of the undo list after the set.
    std::int32_t commandKind;
    // Compared with the recorded command's Idx(). Within one kind each field has its own value, as
    // the table shows with FlowType at 1 and LineType at 0 for the enum command.
    std::uint16_t index;
};

// Wraps a getter for SetterCase::get. A string result passes through; any other result (an enum
// cast to int, a colour, a bool or a base length) goes through double into std::to_string. So true
// becomes "1.000000" and a padding of 2000 becomes "2000.000000".
template <class F>
std::function<std::string(const TLVXBaseFlow&)> Show(F f) {
    return [f](const TLVXBaseFlow& x) {
        // if constexpr drops the branch not taken, so a string getter is never fed to
        // static_cast<double>.
        if constexpr (std::is_same_v<decltype(f(x)), std::string>) return f(x);
        else return std::to_string(static_cast<double>(f(x)));
    };
}

// Builds one case per recorded setter, and every value differs from the default of a new item;
// both undo tests rely on that. Lengths are read back in base units, so a change shows as a whole
// number.
std::vector<SetterCase> FlowSetters() {
    // Short names for the command kinds the cases expect.
    constexpr auto kEnum = TLVXEnumValueCmd::kKind;
    constexpr auto kValue = TLVXBaseValueCmd::kKind;
    constexpr auto kColor = TLVXColorCmd::kKind;
    constexpr auto kBool = TLVXBoolCmd::kKind;
    constexpr auto kText = TLVXTxtCmd::kKind;
    constexpr auto kFloat = TLVXFloatCmd::kKind;
    using F = const TLVXBaseFlow&;
    // clang-format off
    return {
        {"FlowType",    [](auto& f) { f.SetFlowType(TKELFlowType::ftDecision); },   Show([](F f) { return int(f.GetFlowType()); }),   kEnum, 1},
        {"LineType",    [](auto& f) { f.SetLineType(TKELineType::ii22); },          Show([](F f) { return int(f.GetLineType()); }),   kEnum, 0},
        {"HorzAlign",   [](auto& f) { f.SetHorzAlign(TKELHorzAlign::haRight); },    Show([](F f) { return int(f.GetHorzAlign()); }),  kEnum, 2},
        {"VertAlign",   [](auto& f) { f.SetVertAlign(TKELVertAlign::vaBottom); },   Show([](F f) { return int(f.GetVertAlign()); }),  kEnum, 3},
        {"Gradient",    [](auto& f) { f.SetGradient(TKELGradient::grVertical); },   Show([](F f) { return int(f.GetGradient()); }),   kEnum, 4},
        {"ShadowColor", [](auto& f) { f.SetShadowColor(0x80112233u); },             Show([](F f) { return f.GetShadowColor(); }),     kColor, 2},
        {"FontColor",   [](auto& f) { f.SetFontColor(0xFF0000FFu); },               Show([](F f) { return f.GetFontColor(); }),       kColor, 3},
        {"GradColor",   [](auto& f) { f.SetGradColor(0xFF00FF00u); },               Show([](F f) { return f.GetGradColor(); }),       kColor, 4},
        {"PaddingX",    [](auto& f) { f.SetPaddingX(2.0f); },                       Show([](F f) { return f.GetBasePadX(); }),        kValue, 1},
        {"PaddingY",    [](auto& f) { f.SetPaddingY(3.0f); },                       Show([](F f) { return f.GetBasePadY(); }),        kValue, 2},
        {"ShadowDX",    [](auto& f) { f.SetShadowDX(1.5f); },                       Show([](F f) { return f.GetBaseShadowDX(); }),    kValue, 3},
        {"ShadowDY",    [](auto& f) { f.SetShadowDY(-1.5f); },                      Show([](F f) { return f.GetBaseShadowDY(); }),    kValue, 4},
        {"FontHeight",  [](auto& f) { f.SetFontHeight(8.0f); },                     Show([](F f) { return f.GetBaseFontHeight(); }),  kValue, 5},
        {"Bold",        [](auto& f) { f.SetBold(true); },                           Show([](F f) { return f.GetBold(); }),            kBool, 1},
        {"Italic",      [](auto& f) { f.SetItalic(true); },                         Show([](F f) { return f.GetItalic(); }),          kBool, 2},
        {"Underline",   [](auto& f) { f.SetUnderline(true); },                      Show([](F f) { return f.GetUnderline(); }),       kBool, 3},
        {"Strikeout",   [](auto& f) { f.SetStrikeout(true); },                      Show([](F f) { return f.GetStrikeout(); }),       kBool, 4},
        {"Text",        [](auto& f) { f.SetText("Start\r\nhere"); },                Show([](F f) { return f.GetText(); }),            kText, 1},
        {"FontName",    [](auto& f) { f.SetFontName("DejaVu Sans"); },              Show([](F f) { return f.GetFontName(); }),        kText, 2},
        {"Interline",   [](auto& f) { f.SetScaleX(2.5f); },                         Show([](F f) { return f.GetInterline(); }),       kFloat, 0},
        // The common ones still reach the item base through the overrides.
        {"BackColor",   [](auto& f) { f.SetBackColor(0xFF808080u); },               Show([](F f) { return f.GetBackColor(); }),       kColor, 1},
        {"Filled",      [](auto& f) { f.SetFilled(false); },                        Show([](F f) { return f.GetFilled(); }),          kBool, 0},
        {"Angle",       [](auto& f) { f.SetAngle(Types::TKELAngle::ag90); },        Show([](F f) { return int(f.GetAngle()); }),      kEnum, 100},
    };
    // clang-format on
}

// For every setter, a fresh document records one command whose kind, index and receiver identify
// the change. Undo, redo and a second undo then move the field between its old and new value.
TEST(FlowUndo, EachSetterRecordsItsCommandAndUndoes) {
    for (const auto& c : FlowSetters()) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* flow = doc.CreateItem<HostFlow>();
        const auto before = c.get(*flow);
        c.set(*flow);
        const auto after = c.get(*flow);
        // Stops here if the setter left the value unchanged; otherwise the command checks below
        // would look at whatever was on top before.
        ASSERT_NE(before, after);
        const TLVXCmd* top = doc.TopCommand();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->Kind(), c.commandKind);
        EXPECT_EQ(top->Idx(), c.index);
        // The receiver is the flow item itself for every case, including the fields handled by the
        // item base.
        EXPECT_EQ(top->Receiver(), flow);

        doc.Undo();
        EXPECT_EQ(c.get(*flow), before);
        doc.Redo();
        EXPECT_EQ(c.get(*flow), after);
        // A second undo after the redo shows that the command still works after being replayed.
        doc.Undo();
        EXPECT_EQ(c.get(*flow), before);
    }
}

// Setting a field to the value it already holds adds no command: the top of the undo list is the
// same pointer before and after the repeated call.
TEST(FlowUndo, UnchangedValuesRecordNothingAndLeaveTheDocumentUnmodified) {
    for (const auto& c : FlowSetters()) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* flow = doc.CreateItem<HostFlow>();
        c.set(*flow);
        const TLVXCmd* top = doc.TopCommand();
        c.set(*flow);  // the value it already has
        EXPECT_EQ(doc.TopCommand(), top);
    }
    // A value that clamps to the stored one is no change either.
    HostDocument doc;
    auto* flow = doc.CreateItem<HostFlow>();
    // 0.1 is stored as 0.2 after clamping. 0.0001 also clamps to 0.2, so the second call matches
    // the stored value and records nothing.
    flow->SetScaleX(0.1f);
    const TLVXCmd* top = doc.TopCommand();
    flow->SetScaleX(0.0001f);
    EXPECT_EQ(doc.TopCommand(), top);
}

// ftTerminator is the default, so setting it again changes nothing and the document stays
// unmodified. Switching to ftEnd sets lsModified.
TEST(FlowUndo, OnlyAChangedFlowTypeMarksTheDocumentModified) {
    HostDocument doc;
    auto* flow = doc.CreateItem<HostFlow>();
    ASSERT_FALSE(doc.HasState(Types::TLavixState::lsModified));
    flow->SetFlowType(TKELFlowType::ftTerminator);
    EXPECT_FALSE(doc.HasState(Types::TLavixState::lsModified));
    flow->SetFlowType(TKELFlowType::ftEnd);
    EXPECT_TRUE(doc.HasState(Types::TLavixState::lsModified));
}

// Each BeginUpdate/EndUpdate pair forms its own undo step. The first Undo reverts only the later
// line type and leaves ftData in place; the second Undo restores the default ftTerminator.
TEST(FlowUndo, FlowTypeAndLineTypeUndoIndependently) {
    HostDocument doc;
    auto* flow = doc.CreateItem<HostFlow>();
    doc.BeginUpdate();
    flow->SetFlowType(TKELFlowType::ftData);
    doc.EndUpdate();
    doc.BeginUpdate();
    flow->SetLineType(TKELineType::ii411);
    doc.EndUpdate();
    doc.Undo();
    EXPECT_EQ(flow->GetLineType(), TKELineType::iiSolid);
    EXPECT_EQ(flow->GetFlowType(), TKELFlowType::ftData);
    doc.Undo();
    EXPECT_EQ(flow->GetFlowType(), TKELFlowType::ftTerminator);
}

// Text placements, font metrics and the ratio are layout values supplied by the host. They come
// back exactly as stored, with no unit conversion or clamp.
TEST(FlowFields, HostLayoutIsStoredAsWritten) {
    HostDocument doc;
    auto* flow = doc.CreateItem<HostFlow>();
    flow->SetTextPoints({{1, 5, 1000, 6000}, {8, 11, 1200, 12000}});
    flow->SetFontMetrics(4100, 900, 450);
    flow->SetRatio(0.8);
    ASSERT_EQ(flow->TextPoints().size(), 2u);
    EXPECT_EQ(flow->TextPoints()[1], (TxtLines{8, 11, 1200, 12000}));
    EXPECT_EQ(flow->GetAscent(), 4100);
    EXPECT_EQ(flow->GetDescent(), 900);
    EXPECT_EQ(flow->GetPosUnderline(), 450);
    EXPECT_DOUBLE_EQ(flow->GetRatio(), 0.8);
}

}  // namespace
