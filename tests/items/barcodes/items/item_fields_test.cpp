// Defaults, clamps, sizes and placement of the four barcode kinds.
#include <gtest/gtest.h>

#include "document/data_object.h"
#include "items_host.h"

namespace Kel::Testing::BarcodeItems {
namespace {

// Base lengths are thousandths of a millimetre, as the SVG tests show: 10300 prints as 10.30. A
// linear item shows its number by default, so its height is the bars plus the font's ascent and
// descent: 10000 + 2716 + 636 = 13352.
TEST(BarcodeDefaults, EveryKindStartsWithItsOwnValues) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    EXPECT_EQ(bar->GetCode(), "");
    EXPECT_EQ(bar->GetBaseBarWidth(), 300);
    EXPECT_EQ(bar->GetBaseBarHeight(), 10000);
    EXPECT_EQ(bar->GetBasePaddingX(), 3000);
    EXPECT_EQ(bar->GetBasePaddingY(), 0);
    EXPECT_EQ(bar->GetBaseDistance(), 0);
    EXPECT_TRUE(bar->GetShowNumber());
    EXPECT_FALSE(bar->GetCheckSum());
    EXPECT_EQ(bar->GetCheckType(), TKELCheckType::ctMod10);
    EXPECT_EQ(bar->GetCodeType(), TKELBarType::btCODE39);
    EXPECT_FLOAT_EQ(bar->GetFactor(), 3.0f);
    EXPECT_EQ(bar->GetFontName(), "Arial");
    EXPECT_EQ(bar->GetBaseFontHeight(), 3000);
    EXPECT_EQ(bar->GetAscent(), 2716);
    EXPECT_EQ(bar->GetDescent(), 636);
    EXPECT_DOUBLE_EQ(bar->GetRatio(), 1.0);
    // With PaddingY at 0, no vertical quiet zone is added, so the height is just the bars plus the
    // text line under them.
    EXPECT_EQ(bar->GetBarCodeHeight(), 10000 + 2716 + 636);

    auto* qr = doc.CreateItem<HostQRCode>();
    EXPECT_EQ(qr->GetCode(), "QR");
    EXPECT_EQ(qr->GetEncoding(), TQRCodeEncoding::Automatic);
    EXPECT_EQ(qr->GetRows(), 21);
    // A QR item defaults to 2000 of padding per side, unlike the 3000 of a linear item. 21 modules
    // of 300 plus 2 × 2000 gives 10300, and the height comes out the same.
    EXPECT_EQ(qr->GetBarCodeWidth(), 21 * 300 + 2 * 2000);
    EXPECT_EQ(qr->GetBarCodeHeight(), 10300);

    auto* pdf = doc.CreateItem<HostPDF417>();
    EXPECT_EQ(pdf->GetCode(), "PdfCode");
    EXPECT_EQ(pdf->GetBaseBarHeight(), 600);
    EXPECT_EQ(pdf->GetBasePaddingX(), 3000);
    EXPECT_EQ(pdf->GetBasePaddingY(), 0);
    EXPECT_EQ(pdf->GetCorrecLevel(), TKELPdf417CorrectionLevel::Auto);
    EXPECT_EQ(pdf->GetReqCols(), 0);
    EXPECT_EQ(pdf->GetReqRows(), 0);
    // The default text "PdfCode" encodes, so the width below can use the column count the encoder
    // chose.
    EXPECT_TRUE(pdf->ValidCode());
    // Two X paddings, plus (cols + 4) columns of 17 modules of 300, plus one more module at the
    // right end. The vertical size has no padding term because PaddingY is 0.
    EXPECT_EQ(pdf->GetBarCodeWidth(), 2 * 3000 + (pdf->GetCols() + 4) * 17 * 300 + 300);
    EXPECT_EQ(pdf->GetBarCodeHeight(), pdf->GetRows() * 600);

    auto* dm = doc.CreateItem<HostDataMatrix>();
    EXPECT_EQ(dm->GetCode(), "DMatrix");
    EXPECT_EQ(dm->GetRows(), 14);
    EXPECT_EQ(dm->GetCols(), 14);
    // "DMatrix" fits a 14 × 14 symbol: 14 × 300 + 2 × 2000 = 8200.
    EXPECT_EQ(dm->GetBarCodeWidth(), 8200);
    EXPECT_EQ(dm->GetDMSize(), TECC200Size::ecc200_Autosize);
    EXPECT_EQ(dm->GetDMShape(), TECC200Shape::ecc200_Square);
}

// Point 2 follows the symbol, so the item's box is always the symbol's size.
TEST(BarcodeDefaults, SecondPointIsFirstPlusSymbolSize) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    // SetBase puts point 1 at (5000, 7000). UpdatePoints derives point 2 from it and the symbol
    // size.
    qr->SetBase(1, 5000, 7000);
    qr->UpdatePoints();
    EXPECT_EQ(qr->GetPoint(2), Kel::Types::TKELPto(5000 + 10300, 7000 + 10300));
    // No UpdatePoints follows this call, so SetCode itself must move point 2 when the symbol
    // grows.
    qr->SetCode("a longer text that needs a larger version");
    EXPECT_EQ(qr->GetPoint(2).bX - 5000, qr->GetBarCodeWidth());
    EXPECT_GT(qr->GetBarCodeWidth(), 10300);
}

TEST(LinearBarcode, RatioIsKeptInsideTheSymbologyRange) {
    struct Case {
        TKELBarType type;
        float asked;
        float stored;
    };
    // Each symbology has its own ratio range. Code 39 caps 10 at 3 and Code 128B caps it at 6.
    // Matrix 2 of 5 raises 1 to 2.25, Interleaved 2 of 5 raises 1.5 to 2, and Codabar raises 0.5
    // to 1. Code 11 keeps 4.5, which lies inside its range.
    const Case cases[] = {
        {TKELBarType::btCODE39, 10.0f, 3.0f},     {TKELBarType::btCODE128B, 10.0f, 6.0f},
        {TKELBarType::btMATRIX_25, 1.0f, 2.25f},  {TKELBarType::btINTER_25, 1.5f, 2.0f},
        {TKELBarType::btCODABAR, 0.5f, 1.0f},     {TKELBarType::btCODE11, 4.5f, 4.5f},
    };
    for (const auto& c : cases) {
        HostDocument doc;
        auto* bar = doc.CreateItem<HostBarcode>();
        bar->SetCodeType(c.type);
        bar->SetFactor(c.asked);
        // The type is printed as an int so that a failing case can be found in the list.
        EXPECT_FLOAT_EQ(bar->GetFactor(), c.stored) << static_cast<int>(c.type);
    }
}

TEST(LinearBarcode, ChangingTheSymbologyBringsTheRatioIntoItsRange) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCodeType(TKELBarType::btCODE128B);
    // 5 is inside the Code 128B range, so it is stored as given. The later switch to Code 39 must
    // clamp it down to that range's top of 3.
    bar->SetFactor(5.0f);
    bar->SetCodeType(TKELBarType::btCODE39);
    EXPECT_FLOAT_EQ(bar->GetFactor(), 3.0f);
}

TEST(LinearBarcode, LengthsAreClamped) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    // 0.1 would be 100 base units, which is below the floor of 120.
    bar->SetBarWidth(0.1);
    EXPECT_EQ(bar->GetBaseBarWidth(), 120);
    bar->SetBarHeight(1.0);
    EXPECT_EQ(bar->GetBaseBarHeight(), 2000);
    bar->SetFontHeight(0.5);
    EXPECT_EQ(bar->GetBaseFontHeight(), 1000);
    // The X padding has no upper clamp tested here, but a negative value becomes 0.
    bar->SetPaddingX(-4.0);
    EXPECT_EQ(bar->GetBasePaddingX(), 0);
}

TEST(LinearBarcode, HeightWithoutTextIsBarsAndPaddings) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCode("ABC");
    // 1.5 becomes 1500 above and 1500 below the bars, which is the 3000 in the sum.
    bar->SetPaddingY(1.5);
    EXPECT_EQ(bar->GetBarCodeHeight(), 10000 + 3000 + 2716 + 636);
    bar->SetShowNumber(false);
    EXPECT_EQ(bar->GetBarCodeHeight(), 10000 + 3000);
    // With the number hidden, BarCodeHeight() and GetBarCodeHeight() agree on 10000 + 3000.
    EXPECT_EQ(bar->BarCodeHeight(), 13000);
}

TEST(LinearBarcode, Ean13CheckDigitCompletesTwelveDigits) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCodeType(TKELBarType::btEAN13);
    // Twelve digits alone are not a valid EAN-13. With CheckSum on, the item computes the
    // thirteenth digit.
    bar->SetCode("400638133393");
    EXPECT_FALSE(bar->GetIsValid());
    bar->SetCheckSum(true);
    ASSERT_TRUE(bar->GetIsValid());
    // Weights 1 and 3 from the left over twelve digits.
    int sum = 0;
    // For 400638133393 the weighted sum is 4+0+0+18+3+24+1+9+3+9+9+9 = 89, so the check digit is
    // (10 − 9) % 10 = 1, giving 4006381333931.
    for (int i = 0; i < 12; ++i) sum += ("400638133393"[i] - '0') * (i % 2 ? 3 : 1);
    // The outer % 10 turns a sum ending in 0 into check digit 0 instead of 10.
    const std::string expected = std::string("400638133393") + static_cast<char>('0' + (10 - sum % 10) % 10);
    EXPECT_EQ(bar->GetCCode(), expected);
}

TEST(LinearBarcode, InvalidTextFallsBackToSixtyModules) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCode("abc");
    EXPECT_TRUE(bar->GetIsValid());  // Code 39 takes lower case
    bar->SetCodeType(TKELBarType::btCODE93);
    // Code 93 rejects lower case. An invalid item draws nothing (DrCode is empty), but it still
    // reserves 60 modules plus both X paddings: 18000 + 6000 = 24000.
    EXPECT_FALSE(bar->GetIsValid());
    EXPECT_EQ(bar->GetBarCodeWidth(), 60 * 300 + 2 * 3000);
    EXPECT_TRUE(bar->GetDrCode().empty());
}

TEST(LinearBarcode, WidthIsPatternPlusQuietZones) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCodeType(TKELBarType::btCODE128B);
    bar->SetCode("Hello");
    // The pattern has 90 modules, so the width is 90 × 300 + 2 × 3000 = 33000.
    ASSERT_TRUE(bar->GetIsValid());
    // Code 128: start, 5 data, check, stop = 7 x 11 modules + 13 for the stop.
    EXPECT_EQ(bar->GetBarCodeWidth(), (6 * 11 + 13 + 11) * 300 + 2 * 3000);
}

TEST(LinearBarcode, AutomaticCode128PlanFollowsTheDigits) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    // The automatic Code 128 type picks its plan from the text. The test only pins two cases: six
    // digits choose 128C, and three digits choose 128A.
    bar->SetCodeType(TKELBarType::btEAN128AUTO);
    bar->SetCode("123456");
    EXPECT_EQ(bar->GetE128Auto(), Kel::Types::TKEL128AutoType::at128c);
    bar->SetCode("123");
    EXPECT_EQ(bar->GetE128Auto(), Kel::Types::TKEL128AutoType::at128a);
}

TEST(QRCodeItem, FactorDerivesTheModuleHeight) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    // The factor scales the module height from the module width of 300: 2.0 gives 600.
    qr->SetFactor(2.0f);
    EXPECT_EQ(qr->GetBaseBarHeight(), 600);
    // 0.5 would give 150, but 190 is stored, so a minimum module height applies.
    qr->SetFactor(0.5f);
    EXPECT_EQ(qr->GetBaseBarHeight(), 190);
    // A negative factor is stored as 0 rather than being rejected.
    qr->SetFactor(-1.0f);
    EXPECT_FLOAT_EQ(qr->GetFactor(), 0.0f);
    qr->SetFactor(2.0f);
    // The module height follows a later width change: 400 × 2 = 800. The height becomes 21 × 800 +
    // 2 × 2000.
    qr->SetBarWidth(0.4);
    EXPECT_EQ(qr->GetBaseBarHeight(), 800);
    EXPECT_EQ(qr->GetBarCodeHeight(), 21 * 800 + 4000);
}

TEST(QRCodeItem, AccentedVowelsArePlainOthersStay) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    // SetCode replaces the accented ó and É with plain o and E, while ñ is kept as it is.
    qr->SetCode("Canci\xC3\xB3n \xC3\x89" "l a\xC3\xB1o");
    EXPECT_EQ(qr->GetCode(), "Cancion El a\xC3\xB1o");
}

TEST(QRCodeItem, PaddingsAreNeverNegative) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    // Negative paddings become 0, so the size is the bare 21 × 300 = 6300 in both directions.
    qr->SetPaddingX(-1);
    qr->SetPaddingY(-1);
    EXPECT_EQ(qr->GetBarCodeWidth(), 21 * 300);
    EXPECT_EQ(qr->GetBarCodeHeight(), 21 * 300);
}

TEST(QRCodeItem, TooLongTextLeavesNoModules) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    // 8000 digits exceed what a QR symbol holds. The item keeps no modules, and only the 2 × 2000
    // padding remains as width.
    qr->SetCode(std::string(8000, '7'));
    EXPECT_EQ(qr->GetRows(), 0);
    EXPECT_TRUE(qr->GetDataQR().empty());
    EXPECT_EQ(qr->GetBarCodeWidth(), 4000);
}

TEST(PDF417Item, RequestsAreClamped) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    // Column requests are capped at 30 and row requests at 90, and a negative row request becomes
    // 0 (automatic).
    pdf->SetCols(35);
    EXPECT_EQ(pdf->GetReqCols(), 30);
    pdf->SetRows(100);
    EXPECT_EQ(pdf->GetReqRows(), 90);
    pdf->SetRows(-3);
    EXPECT_EQ(pdf->GetReqRows(), 0);
}

TEST(PDF417Item, TruncatedWidthDropsTheRightIndicatorAndStop) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    pdf->SetCols(3);
    // A truncated symbol keeps the start column, left indicator and 3 data columns (5 × 17
    // modules) plus one closing module. The width is 25800 + 6000.
    pdf->SetTruncated(true);
    ASSERT_EQ(pdf->GetCols(), 3);
    EXPECT_EQ(pdf->GetBarCodeWidth(), 5 * 17 * 300 + 300 + 2 * 3000);
    // The module matrix agrees with the width: 5 × 17 + 1 = 86 modules.
    EXPECT_EQ(pdf->GetMatrix().fWidth, 5 * 17 + 1);
}

TEST(PDF417Item, ColumnsFixedRowsGrowUntilTheDataFit) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    // With the column count fixed, the row count is the smallest one whose capacity of 2 × rows
    // codewords, minus the error codewords, exceeds the used data codewords. One row fewer must
    // not be enough.
    pdf->SetCols(2);
    pdf->SetCode("A text of some length for two columns");
    const int rows = pdf->GetRows();
    const int e = pdf->GetNumErrorCWords();
    const int d = pdf->GetUsedCWords();
    EXPECT_GT(2 * rows - e, d);
    EXPECT_LE(2 * (rows - 1) - e, d);
    EXPECT_EQ(pdf->GetBarCodeHeight(), rows * 600);
}

TEST(PDF417Item, FactorAndRowHeightMinimum) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    // As for QR, the row height is factor × module width (3 × 300 = 900).
    pdf->SetFactor(3.0f);
    EXPECT_EQ(pdf->GetBaseBarHeight(), 900);
    // 0.5 would give 150, but 260 is stored as the PDF417 floor.
    pdf->SetFactor(0.5f);
    EXPECT_EQ(pdf->GetBaseBarHeight(), 260);
}

TEST(PDF417Item, EmptyTextKeepsTheSmallestSize) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    // Empty text is invalid, yet the item keeps the smallest symbol: one data column (1 + 4
    // columns of 17) and three rows of 600.
    pdf->SetCode("");
    EXPECT_FALSE(pdf->ValidCode());
    EXPECT_EQ(pdf->GetBarCodeWidth(), 2 * 3000 + 5 * 17 * 300 + 300);
    EXPECT_EQ(pdf->GetBarCodeHeight(), 3 * 600);
}

TEST(DataMatrixItem, StoredSizeAndShapeDoNotChooseTheSymbol) {
    HostDocument doc;
    auto* dm = doc.CreateItem<HostDataMatrix>();
    // The modules are copied so they can be compared after the size and shape change.
    const auto before = dm->GetDataM();
    dm->SetDMShape(TECC200Shape::ecc200_Rectangle);
    // Size and shape are only stored. The encoder still picks the square 14 × 14 symbol, so the
    // modules stay unchanged.
    dm->SetDMSize(TECC200Size::ecc200_16x48);
    EXPECT_EQ(dm->GetDataM(), before);
    EXPECT_EQ(dm->GetRows(), 14);
}

TEST(DataMatrixItem, DigitsPackInPairs) {
    HostDocument doc;
    auto* dm = doc.CreateItem<HostDataMatrix>();
    // Six digits pack into three codewords, which fit the 10 × 10 symbol: 3000 + 4000.
    dm->SetCode("123456");
    EXPECT_EQ(dm->GetRows(), 10);
    EXPECT_EQ(dm->GetBarCodeWidth(), 10 * 300 + 4000);
}

TEST(DataMatrixItem, TooLongTextLeavesNoModulesAndSaysWhy) {
    HostDocument doc;
    auto* dm = doc.CreateItem<HostDataMatrix>();
    // 1600 letters overflow every Data Matrix size. The encoder's error text is kept, and the item
    // falls back to padding only.
    dm->SetCode(std::string(1600, 'x'));
    EXPECT_EQ(dm->GetRows(), 0);
    EXPECT_TRUE(dm->GetDataM().empty());
    EXPECT_EQ(dm->GetEncodeError(), "MakeCodeword Error");
    EXPECT_EQ(dm->GetBarCodeWidth(), 4000);
    // A text that fits clears the stored error and rebuilds the symbol.
    dm->SetCode("ok");
    EXPECT_EQ(dm->GetEncodeError(), "");
    EXPECT_EQ(dm->GetRows(), 10);
}

// ------------------------------------------------------------------ placement

TEST(BarcodePlacement, AlignmentAnchorsTheTurnedBox) {
    struct Case {
        TKELHorzAlign h;
        TKELVertAlign v;
        TKELAngle angle;
        std::int64_t left, top;
    };
    // 10300 x 10300 QR at (20000, 30000); the box is square so only the anchor moves.
    const Case cases[] = {
        {TKELHorzAlign::haLeft, TKELVertAlign::vaTop, TKELAngle::ag0, 20000, 30000},
        {TKELHorzAlign::haCenter, TKELVertAlign::vaCenter, TKELAngle::ag0, 20000 - 5150, 30000 - 5150},
        {TKELHorzAlign::haRight, TKELVertAlign::vaBottom, TKELAngle::ag90, 20000 - 10300, 30000 - 10300},
    };
    for (const auto& c : cases) {
        HostDocument doc;
        auto* qr = doc.CreateItem<HostQRCode>();
        qr->SetBase(1, 20000, 30000);
        qr->SetHorzAlign(c.h);
        qr->SetVertAlign(c.v);
        qr->SetAngle(c.angle);
        qr->UpdatePoints();
        const auto& b = qr->BoundsRect();
        EXPECT_EQ(b.Left, c.left);
        EXPECT_EQ(b.Top, c.top);
        EXPECT_EQ(b.Right - b.Left, 10300);
        const auto centre = qr->CenterPoint();
        // The centre is always the box's left and top plus half its side, whatever the alignment.
        EXPECT_EQ(centre.X, c.left + 5150);
        EXPECT_EQ(centre.Y, c.top + 5150);
    }
}

TEST(BarcodePlacement, QuarterTurnSwapsTheBoxOfALinearSymbol) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCode("TURN");
    bar->SetBase(1, 10000, 10000);
    bar->UpdatePoints();
    const auto w = bar->GetBarCodeWidth();
    const auto h = bar->GetBarCodeHeight();
    // No UpdatePoints follows, so SetAngle itself must refresh the bounds, with width and height
    // swapped.
    bar->SetAngle(TKELAngle::ag90);
    const auto& b = bar->BoundsRect();
    EXPECT_EQ(b.Right - b.Left, h);
    EXPECT_EQ(b.Bottom - b.Top, w);
}

TEST(BarcodePlacement, PickIsTheBoxTest) {
    HostDocument doc;
    auto* dm = doc.CreateItem<HostDataMatrix>();
    dm->SetBase(1, 1000, 1000);
    dm->UpdatePoints();
    // The 8200 box at 1000 covers 1000 to 9199. Its right edge, 9200, lies outside, and so does
    // 999 to the left.
    EXPECT_TRUE(dm->Pick(1000, 1000, 0, false));
    EXPECT_TRUE(dm->Pick(9199, 9199, 0, false));
    EXPECT_FALSE(dm->Pick(9200, 5000, 0, false));
    EXPECT_FALSE(dm->Pick(999, 5000, 0, false));
}

TEST(BarcodePlacement, FourTurnsEitherWayRestoreTheItem) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCode("ROTATE");
    bar->SetBase(1, 12000, 15000);
    // Centred alignment makes the turns move the box around the anchor, which the test must undo
    // exactly.
    bar->SetHorzAlign(TKELHorzAlign::haCenter);
    bar->UpdatePoints();
    const auto bounds = bar->BoundsRect();
    const auto points = bar->Points();
    for (int i = 0; i < 4; ++i) {
        bar->RotateLeft();
        // The visible box keeps its size through every turn.
        const auto& b = bar->BoundsRect();
        // After turn 1 and turn 3 (i = 0 and i = 2), the item lies sideways, so the box width is
        // the symbol height.
        const bool quarter = i % 2 == 0;
        EXPECT_EQ(b.Right - b.Left, quarter ? bar->GetBarCodeHeight() : bar->GetBarCodeWidth());
    }
    EXPECT_EQ(bar->GetAngle(), TKELAngle::ag0);
    EXPECT_EQ(bar->BoundsRect(), bounds);
    EXPECT_EQ(bar->Points(), points);
    // Four right turns must also bring the item back to the same place.
    for (int i = 0; i < 4; ++i) bar->RotateRight();
    EXPECT_EQ(bar->BoundsRect(), bounds);
}

// ---------------------------------------------------------------- data binding

TEST(BarcodeData, PromptAnswerReplacesTheText) {
    HostDocument doc;
    Kel::Base::TKEAskField ask;
    ask.fName = "serial";
    ask.fAnsText = "4711";
    doc.Data().fListAsk.push_back(ask);
    auto* qr = doc.CreateItem<HostQRCode>();
    auto* dm = doc.CreateItem<HostDataMatrix>();
    // The same data binding is run through the common TLVXBarcodeBox interface for a 2-D QR item
    // and a Data Matrix item.
    for (TLVXBarcodeBox* item : {static_cast<TLVXBarcodeBox*>(qr), static_cast<TLVXBarcodeBox*>(dm)}) {
        EXPECT_FALSE(item->GetIsData());
        // ftAsk links the item to the prompt named "serial". FillData then copies that prompt's
        // answer into the code.
        item->SetData("serial", "", TKELFillType::ftAsk);
        EXPECT_TRUE(item->GetIsData());
        item->FillData(true);
        EXPECT_EQ(item->GetCode(), "4711");
    }
    // The new text rebuilds the symbol: four digits fit the 10 × 10 Data Matrix.
    EXPECT_EQ(dm->GetRows(), 10);
}

TEST(BarcodeData, ValueListAnswerIsConvertedToEightBitsForLinearSymbols) {
    HostDocument doc;
    Kel::Base::TKEValList list;
    list.fName = "city";
    // The list answer is UTF-8 "Málaga". A linear item stores it as Latin-1, so á becomes the
    // single byte E1.
    list.fAnsText = "M\xC3\xA1laga";
    doc.Data().fListVal.push_back(list);
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCodeType(TKELBarType::btCODE128B);
    bar->SetData("city", "", TKELFillType::ftList);
    bar->FillData(true);
    EXPECT_EQ(bar->GetCode(), "M\xE1laga");
}

TEST(BarcodeData, WithoutAnAnswerTheTextStays) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    // No prompt named "nowhere" exists, so FillData leaves the default text in place.
    pdf->SetData("nowhere", "", TKELFillType::ftAsk);
    pdf->FillData(true);
    EXPECT_EQ(pdf->GetCode(), "PdfCode");
    // An empty field name unbinds the item.
    pdf->SetData("", "", TKELFillType::ftAsk);
    EXPECT_FALSE(pdf->GetIsData());
}

}  // namespace
}  // namespace Kel::Testing::BarcodeItems
