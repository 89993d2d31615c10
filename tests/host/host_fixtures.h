#pragma once

// Small drawings the host tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "document/layer.h"
#include "core/errors.h"
#include "host/host_document.h"
#include "host/host_symbols.h"
#include "persistence/binary_stream.h"
#include "picture_files.h"
#include "items/barcodes/barcode_box.h"
#include "items/flow/base_flow.h"
#include "items/links/base_link.h"
#include "items/lines/base_polyline.h"
#include "items/shapes/base_bezier.h"
#include "items/shapes/base_image.h"
#include "items/shapes/base_rectangle.h"
#include "items/text/base_rich_text.h"
#include "items/text/base_text.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "items/symbols/library/lib_symbol.h"

namespace Kel::Testing::HostDocument {

using Kel::Host::THostLabel;

// Binary bytes a fresh document refuses with an error whose text holds
// `message`, taking no item in.
inline void ExpectRefused(const std::vector<std::uint8_t>& bytes, const std::string& what,
                          const std::string& message = "") {
    THostLabel doc;
    try {
        doc.ReadBinary(bytes);
        ADD_FAILURE() << what << ": accepted";
    } catch (const Kel::EKELError& e) {
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << what << ": " << e.what();
    }
    EXPECT_EQ(doc.GetItemsCount(), 0) << what;
}

// Drawing mode in centimetres, two layers (the second hidden), a line, a
// polyline with both terminators, a point and a line on the hidden layer.
inline std::unique_ptr<THostLabel> MakeSample() {
    using namespace Kel;
    auto doc = std::make_unique<THostLabel>();
    doc->SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc->SetUnits(Types::TKELUnits::unCM);
    auto* red = doc->NewLine(10'000, 10'000, 50'000, 10'000);
    red->SetColor(0xFFFF0000u);
    red->SetPenWidth(1.0f);  // wide enough to cover whole pixels at 1 px/mm
    const std::int64_t zigzag[] = {10'000, 20'000, 30'000, 30'000, 50'000, 20'000};
    auto* poly = static_cast<Base::TLVXBasePolyLine*>(doc->NewPolyLine(zigzag, 5));
    poly->SetToType(Types::TKELTermType::ttFillArrow);
    poly->SetFromType(Types::TKELTermType::ttCircle);
    poly->SetPenWidth(0.5f);
    doc->NewPoint(5'000, 30'000);
    Base::TLVXLayer* hidden = doc->AddLayer();
    hidden->SetName("Hidden");
    auto options = hidden->GetOptions();
    options.Set(Types::TKELayerOp::lopVisible, false);
    hidden->SetOptions(options);
    doc->SetActiveLayer(2);
    doc->NewLine(0, 0, 60'000, 35'000)->SetColor(0xFF0000FFu);
    doc->SetActiveLayer(1);
    return doc;
}

// A 2-D item with a visible fill and a border thick enough to cover pixels.
inline Kel::Base::TLVXBaseItem* Filled(Kel::Base::TLVXBaseItem* item) {
    auto* shape = dynamic_cast<Kel::Base::TLVX2DItem*>(item);
    shape->SetFilled(true);
    shape->SetBackColor(0xFF80C0FFu);
    shape->SetPenWidth(0.5f);
    return item;
}

// A barcode with the module (bar) width in millimetres.
inline Kel::Base::TLVXBaseItem* Module(Kel::Base::TLVXBaseItem* item, double mm) {
    dynamic_cast<Kel::Base::TLVXBarcodeBox*>(item)->SetBarWidth(mm);
    return item;
}

// One item kind of the host: how to create one and what it paints.
struct KindCase {
    const char* name;  // as the drawing summary counts it
    Kel::Types::TKELItemType kind;
    // Creates the item on the active layer inside the box (10, 10) ... (40, 30) mm.
    std::function<Kel::Base::TLVXBaseItem*(THostLabel&)> make;
    const char* element;  // the start of the element its fragment paints first
};

inline std::vector<KindCase> KindCases() {
    using namespace Kel;
    using Types::TKELItemType;
    return {
        {"FlowDiagram", TKELItemType::itFlow,
         [](THostLabel& doc) {
             auto* flow = static_cast<Base::TLVXBaseFlow*>(doc.NewFlow(10'000, 10'000, 30'000, 20'000, F2d::TKELFlowType::ftDecision));
             flow->SetText("Ready?");
             flow->SetBold(true);
             flow->SetFilled(true);
             flow->SetBackColor(0xFFFFE080u);
             flow->SetPenWidth(0.8f);
             flow->SetTextPoints({{1, 6, 18'000, 21'000}});
             return flow;
         },
         "<polygon"},
        {"Rectangle", TKELItemType::itRectangle,
         [](THostLabel& doc) {
             auto* rect = static_cast<Base::TLVXBaseRectangle*>(doc.NewRectangle(12'000, 12'000, 26'000, 16'000));
             rect->SetBaseRadio(3'000);
             rect->SetLineType(Types::TKELineType::ii21);
             return Filled(rect);
         },
         "<rect"},
        {"Polygon", TKELItemType::itPolygon,
         [](THostLabel& doc) {
             const std::int64_t xy[] = {15'000, 28'000, 25'000, 12'000, 38'000, 28'000};
             return Filled(doc.NewPolygon(xy, 5));
         },
         "<polygon"},
        {"Circle", TKELItemType::itCircle, [](THostLabel& doc) { return Filled(doc.NewCircle(25'000, 20'000, 8'000)); },
         "<circle"},
        {"Ellipse", TKELItemType::itEllipse,
         [](THostLabel& doc) { return Filled(doc.NewEllipse(25'000, 20'000, 13'000, 8'000)); }, "<ellipse"},
        {"Sector", TKELItemType::itSector,
         [](THostLabel& doc) { return Filled(doc.NewSector(25'000, 20'000, 9'000, 30.0f, 240.0f)); }, "<path"},
        {"Bezier", TKELItemType::itBezier,
         [](THostLabel& doc) {
             const std::int64_t xy[] = {12'000, 28'000, 15'000, 10'000, 35'000, 10'000, 38'000, 28'000};
             auto* curve = static_cast<Base::TLVXBaseBezier*>(doc.NewBezier(xy, 7));
             curve->SetFromType(Types::TKELTermType::ttCircle);
             curve->SetPenWidth(0.5f);
             return curve;
         },
         "<path"},
        {"Link", TKELItemType::itLink,
         [](THostLabel& doc) {
             // Between two small flow shapes, from the middle of the right
             // side of the first to the middle of the top of the second.
             const auto* from = doc.NewFlow(10'000, 10'000, 8'000, 6'000, F2d::TKELFlowType::ftProcess);
             const auto* to = doc.NewFlow(30'000, 22'000, 10'000, 8'000, F2d::TKELFlowType::ftProcess);
             auto* link = static_cast<F2d::TLVXBaseLink*>(
                 doc.NewLink(from->GetInID(), to->GetInID(), 7, 3, Types::TKELinkType::ltLeftRightTopBottom));
             link->SetToType(Types::TKELTermType::ttFillArrow);
             link->SetPenWidth(0.5f);
             return link;
         },
         "<polyline"},
        {"Barcode", TKELItemType::itBarcode,
         [](THostLabel& doc) {
             return Module(doc.NewBarcode(12'000, 12'000, "LVX-1", Types::TKELBarType::btCODE128AUTO), 0.25);
         },
         "<g"},
        {"PDF417", TKELItemType::itPDF417, [](THostLabel& doc) { return Module(doc.NewPDF417(12'000, 12'000, "PDF417"), 0.2); },
         "<g"},
        {"DataMatrix", TKELItemType::itDataMatrix,
         [](THostLabel& doc) { return Module(doc.NewDataMatrix(12'000, 12'000, "Lavix DM"), 0.5); }, "<g"},
        {"QRCode", TKELItemType::itQRCode, [](THostLabel& doc) { return Module(doc.NewQRCode(12'000, 12'000, "Lavix QR"), 0.5); },
         "<g"},
        {"Arc", TKELItemType::itArc,
         [](THostLabel& doc) {
             auto* arc = static_cast<Line::TLVXBaseArc*>(doc.NewArc(12'000, 25'000, 25'000, 12'000, 38'000, 25'000));
             arc->SetToType(Types::TKELTermType::ttFillArrow);
             arc->SetPenWidth(0.5f);
             return arc;
         },
         "<path"},
        {"ArrowLine", TKELItemType::itArrowLine,
         [](THostLabel& doc) {
             auto* line = static_cast<Line::TLVXBaseArrowLine*>(doc.NewArrowLine(12'000, 27'000, 38'000, 17'000));
             line->SetFromType(Types::TKELTermType::ttFillCircle);
             line->SetToType(Types::TKELTermType::ttFillArrow);
             line->SetText("Note");
             return line;
         },
         "<line"},
        {"Dimension", TKELItemType::itDim,
         [](THostLabel& doc) { return doc.NewDim(12'000, 28'000, 38'000, 28'000, 20'000, 19'000); }, "<g"},
        // Texts measured as the host measures them, with a frame to show.
        {"Text", TKELItemType::itText,
         [](THostLabel& doc) {
             doc.SetTextLayout(Kel::Host::TextLayoutWith(Kel::Host::DefaultTextMeasurer()));
             auto* text = static_cast<Kel::Text::TLVXBaseText*>(doc.NewText(25'000, 20'000));
             text->SetHorzAlign(Types::TKELHorzAlign::haCenter);
             text->SetVertAlign(Types::TKELVertAlign::vaCenter);
             text->SetFontHeight(6.0f);
             text->SetFilled(true);
             text->SetBackColor(0xFF80C0FFu);
             text->SetText("Lavix");
             doc.CalcPending();
             return text;
         },
         "<g"},
        {"Paragraph", TKELItemType::itPara,
         [](THostLabel& doc) {
             doc.SetTextLayout(Kel::Host::TextLayoutWith(Kel::Host::DefaultTextMeasurer()));
             auto* para = static_cast<Kel::Text::TLVXBasePara*>(doc.NewParagraph(10'000, 10'000, 30'000, 20'000));
             para->SetFontHeight(4.0f);
             para->SetText("Words that wrap in the box");
             doc.CalcPending();
             return Filled(para);
         },
         "<g"},
        {"RichText", TKELItemType::itRichText,
         [](THostLabel& doc) {
             doc.SetTextLayout(Kel::Host::TextLayoutWith(Kel::Host::DefaultTextMeasurer()));
             auto* rich = static_cast<Kel::Text::TLVXBaseRichText*>(doc.NewRichText(10'000, 10'000, 30'000, 20'000));
             rich->SetFontHeight(4.0f);
             rich->SetText("<B>Rich</B> <FC:FF0000>text</FC><BR><I>lines</I>");
             doc.CalcPending();
             return Filled(rich);
         },
         "<g"},
        {"Image", TKELItemType::itImage,
         [](THostLabel& doc) {
             auto* image = static_cast<F2d::TLVXBaseImage*>(doc.NewImage(10'000, 10'000, 30'000, 18'000, false, false));
             image->LoadStream(MakePng(30, 18, [](int x, int) { return x < 15 ? TRgb{255, 0, 0} : TRgb{0, 0, 255}; }));
             image->SetFrame(F2d::TKELFrame::pfRectangle);
             image->SetRadio(2);
             image->SetPadding(1);
             return image;
         },
         "<image"},
        {"Symbol", TKELItemType::itSymbol,
         [](THostLabel& doc) {
             Symbol::TLVXLibSymbol pump;
             pump.SetName("Pump");
             pump.LineWidth(0.5);
             pump.BackColor(0xFF80C0FFu);
             pump.Circle(0, 0, 7);
             pump.Line(-7, 0, 7, 0);
             pump.AddNewLink(-7, 0);
             return Host::PlaceSymbol(doc, pump, 25'000, 20'000, 1.25, 15);
         },
         "<g"},
    };
}

// A drawing (on its default 60 mm x 35 mm label) holding one item of the kind.
inline std::unique_ptr<THostLabel> MakeOneOf(const KindCase& c) {
    auto doc = std::make_unique<THostLabel>();
    doc->SetEditorMode(Kel::Types::TKELEditorMode::emDrawing);
    c.make(*doc);
    return doc;
}

// Each format read back into a fresh document writes the same bytes again,
// and a trip through the other format changes nothing either. Returns the
// copy read from the binary form.
inline std::unique_ptr<THostLabel> ExpectLosslessTrips(const THostLabel& doc) {
    const std::string json = doc.ToJsonText(false);
    const std::vector<std::uint8_t> binary = doc.ToBinary();
    THostLabel fromJson;
    fromJson.ReadJsonText(json);
    EXPECT_EQ(fromJson.ToJsonText(false), json);
    EXPECT_EQ(fromJson.ToBinary(), binary);
    auto fromBinary = std::make_unique<THostLabel>();
    fromBinary->ReadBinary(binary);
    EXPECT_EQ(fromBinary->ToBinary(), binary);
    EXPECT_EQ(fromBinary->ToJsonText(false), json);
    return fromBinary;
}

// The bytes the item records take at the end of the binary form.
inline std::size_t ItemRecordBytes(const THostLabel& doc) {
    std::size_t records = 0;
    for (const auto& item : doc.Items()) {
        Kel::Persistence::TKELWriter w;
        item->WriteData(w);
        records += w.Size();
    }
    return records;
}

// Every byte from `first` on set to each value in turn: the drawing either
// reads or is refused with the document left empty, never worse (the
// sanitizers watch for that).
inline void ExpectByteDamageIsHarmless(const std::vector<std::uint8_t>& good, std::size_t first,
                                       std::initializer_list<std::uint8_t> values) {
    for (std::size_t i = first; i < good.size(); ++i) {
        for (const std::uint8_t value : values) {
            auto bytes = good;
            bytes[i] = value;
            THostLabel doc;
            try {
                doc.ReadBinary(bytes);
            } catch (const Kel::EKELError&) {
                EXPECT_EQ(doc.GetItemsCount(), 0) << "byte " << i;
            }
        }
    }
}

}  // namespace Kel::Testing::HostDocument
