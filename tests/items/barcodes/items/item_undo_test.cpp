// Every setter of the barcode kinds is undone and redone by one command.
#include <gtest/gtest.h>

#include <functional>

#include "editing/commands.h"
#include "items_host.h"
#include "json/json.h"

namespace Kel::Testing::BarcodeItems {
namespace {

// One row of the undo table: name labels the row in failure messages and may repeat (Code is tried
// on PDF417 and on QR Code), kind chooses which item Make creates, and set applies exactly one
// change to that item.
struct SetterCase {
    const char* name;
    TKELItemType kind;
    std::function<void(TLVXBarcodeBox&)> set;
};

// Wraps a setter written for a derived item class so it fits SetterCase::set; the static_cast does
// not check the dynamic type, so a row using On<T> must name a kind whose item Make creates as a
// T, as every TLVXBaseBarcode row names itBarcode.
template <class T>
std::function<void(TLVXBarcodeBox&)> On(std::function<void(T&)> f) {
    return [f](TLVXBarcodeBox& item) { f(static_cast<T&>(item)); };
}

// Built once, on the first call, as a function-local static; each row's value must differ from
// what a fresh item of its kind holds, because EachSetterUndoesAndRedoes asserts that the state
// changes.
const std::vector<SetterCase>& Cases() {
    static const std::vector<SetterCase> cases = {
        // Shared setters, tried on each kind.
        {"BarWidth", TKELItemType::itBarcode, [](TLVXBarcodeBox& i) { i.SetBarWidth(0.5); }},
        {"BarHeight", TKELItemType::itQRCode, [](TLVXBarcodeBox& i) { i.SetBarHeight(0.5); }},
        {"PaddingX", TKELItemType::itPDF417, [](TLVXBarcodeBox& i) { i.SetPaddingX(1.0); }},
        {"PaddingY", TKELItemType::itDataMatrix, [](TLVXBarcodeBox& i) { i.SetPaddingY(1.0); }},
        {"HorzAlign", TKELItemType::itQRCode, [](TLVXBarcodeBox& i) { i.SetHorzAlign(TKELHorzAlign::haRight); }},
        {"VertAlign", TKELItemType::itDataMatrix, [](TLVXBarcodeBox& i) { i.SetVertAlign(TKELVertAlign::vaBottom); }},
        {"Angle", TKELItemType::itBarcode, [](TLVXBarcodeBox& i) { i.SetAngle(TKELAngle::ag90); }},
        {"Code", TKELItemType::itPDF417, [](TLVXBarcodeBox& i) { i.SetCode("other text"); }},
        {"Code", TKELItemType::itQRCode, [](TLVXBarcodeBox& i) { i.SetCode("HELLO"); }},
        {"Factor", TKELItemType::itDataMatrix, [](TLVXBarcodeBox& i) { i.SetFactor(2.0f); }},
        {"Field", TKELItemType::itBarcode, [](TLVXBarcodeBox& i) { i.SetData("F", "", TKELFillType::ftNone); }},
        {"Format", TKELItemType::itQRCode, [](TLVXBarcodeBox& i) { i.SetData("", "#0", TKELFillType::ftNone); }},
        {"FillType", TKELItemType::itPDF417, [](TLVXBarcodeBox& i) { i.SetData("", "", TKELFillType::ftJson); }},
        // Linear.
        {"Distance", TKELItemType::itBarcode, On<TLVXBaseBarcode>([](auto& b) { b.SetDistance(1.0); })},
        {"ShowNumber", TKELItemType::itBarcode, On<TLVXBaseBarcode>([](auto& b) { b.SetShowNumber(false); })},
        {"CheckSum", TKELItemType::itBarcode, On<TLVXBaseBarcode>([](auto& b) { b.SetCheckSum(true); })},
        {"IgnoreParentheses", TKELItemType::itBarcode,
         On<TLVXBaseBarcode>([](auto& b) { b.SetIgnoreParentheses(true); })},
        {"CheckType", TKELItemType::itBarcode,
         On<TLVXBaseBarcode>([](auto& b) { b.SetCheckType(TKELCheckType::ctMSI); })},
        {"CodeType", TKELItemType::itBarcode,
         On<TLVXBaseBarcode>([](auto& b) { b.SetCodeType(TKELBarType::btCODE128B); })},
        {"Ratio", TKELItemType::itBarcode, On<TLVXBaseBarcode>([](auto& b) { b.SetFactor(2.0f); })},
        {"FontName", TKELItemType::itBarcode, On<TLVXBaseBarcode>([](auto& b) { b.SetFontName("Courier"); })},
        {"FontHeight", TKELItemType::itBarcode, On<TLVXBaseBarcode>([](auto& b) { b.SetFontHeight(5.0); })},
        // QR Code.
        {"Encoding", TKELItemType::itQRCode,
         On<TLVXBaseQRCode>([](auto& q) { q.SetEncoding(TQRCodeEncoding::UTF8NoBOM); })},
        // PDF417.
        {"Cols", TKELItemType::itPDF417, On<TLVXBasePDF417>([](auto& p) { p.SetCols(5); })},
        {"Rows", TKELItemType::itPDF417, On<TLVXBasePDF417>([](auto& p) { p.SetRows(20); })},
        {"Truncated", TKELItemType::itPDF417, On<TLVXBasePDF417>([](auto& p) { p.SetTruncated(true); })},
        {"CorrecLevel", TKELItemType::itPDF417,
         On<TLVXBasePDF417>([](auto& p) { p.SetCorrecLevel(TKELPdf417CorrectionLevel::Level7); })},
        // Data Matrix.
        {"DMSize", TKELItemType::itDataMatrix,
         On<TLVXBaseDataMatrix>([](auto& m) { m.SetDMSize(TECC200Size::ecc200_24x24); })},
        {"DMShape", TKELItemType::itDataMatrix,
         On<TLVXBaseDataMatrix>([](auto& m) { m.SetDMShape(TECC200Shape::ecc200_Rectangle); })},
    };
    return cases;
}

// The linear barcode gets the code "UNDO 1" here, before the test takes its first snapshot, so any
// command this SetCode records lies below the setter's and is not reached by the single Undo; the
// other kinds keep their creation defaults, and every kind other than the first three becomes a
// Data Matrix.
TLVXBarcodeBox* Make(HostDocument& doc, TKELItemType kind) {
    switch (kind) {
        case TKELItemType::itBarcode: {
            auto* b = doc.CreateItem<HostBarcode>();
            b->SetCode("UNDO 1");
            return b;
        }
        case TKELItemType::itQRCode: return doc.CreateItem<HostQRCode>();
        case TKELItemType::itPDF417: return doc.CreateItem<HostPDF417>();
        default: return doc.CreateItem<HostDataMatrix>();
    }
}

// The whole state as the file sees it, plus what the symbol made of it.
std::string State(const TLVXBarcodeBox& item) {
    // Joins the JSON text with the computed symbol width and height, so the string moves whether a
    // setter alters only stored fields or only the drawn size.
    return item.WriteJson().ToString() + "|" + std::to_string(item.GetBarCodeWidth()) + "x" +
           std::to_string(item.GetBarCodeHeight());
}

// Each row gets a fresh document so the command on top after the setter can only be that setter's;
// an ASSERT failure ends the whole test, so rows after it are not run.
TEST(BarcodeUndo, EachSetterUndoesAndRedoes) {
    for (const auto& c : Cases()) {
        HostDocument doc;
        TLVXBarcodeBox* item = Make(doc, c.kind);
        const std::string before = State(*item);
        c.set(*item);
        const std::string after = State(*item);
        ASSERT_NE(before, after) << c.name;
        // The setter must have pushed a command aimed at this very item, and Undo then Redo must
        // move the item exactly between the two snapshots.
        ASSERT_NE(doc.TopCommand(), nullptr) << c.name;
        EXPECT_EQ(doc.TopCommand()->Receiver(), item) << c.name;
        doc.Undo();
        EXPECT_EQ(State(*item), before) << c.name;
        doc.Redo();
        EXPECT_EQ(State(*item), after) << c.name;
    }
}

// A setter given the value the item already holds must push nothing; the test counts on "QR" and
// TQRCodeEncoding::Automatic being what a new HostQRCode already has.
TEST(BarcodeUndo, UnchangedValueRecordsNothing) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    qr->SetBarWidth(0.4);
    // top is compared by pointer, so even a new command with equal contents would make the test
    // fail.
    const TLVXCmd* top = doc.TopCommand();
    qr->SetBarWidth(0.4);
    qr->SetCode("QR");
    qr->SetEncoding(TQRCodeEncoding::Automatic);
    EXPECT_EQ(doc.TopCommand(), top);
}

// Three setters on different properties followed by three undos must leave each property at its
// starting value, ag0, haLeft and Auto; a command that restored the wrong property, or two setters
// sharing one undo entry, would leave one of them set.
TEST(BarcodeUndo, SharedIndexesDoNotCollideWithTheAngle) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    pdf->SetCorrecLevel(TKELPdf417CorrectionLevel::Level1);
    pdf->SetAngle(TKELAngle::ag180);
    pdf->SetHorzAlign(TKELHorzAlign::haCenter);
    doc.Undo();
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(pdf->GetAngle(), TKELAngle::ag0);
    EXPECT_EQ(pdf->GetHorzAlign(), TKELHorzAlign::haLeft);
    EXPECT_EQ(pdf->GetCorrecLevel(), TKELPdf417CorrectionLevel::Auto);
}

}  // namespace
}  // namespace Kel::Testing::BarcodeItems
