#pragma once

// A minimal host for the barcode item tests: concrete item classes that do
// not paint, and a document that rebuilds them from binary records.

#include "document/base_label.h"
#include "items/barcodes/barcode_item.h"
#include "items/barcodes/datamatrix_item.h"
#include "items/barcodes/pdf417_item.h"
#include "items/barcodes/qrcode_item.h"
#include "persistence/binary_stream.h"

namespace BarcodeItemsTest {

using namespace Kel;
using namespace Kel::Base;
using Kel::Types::TKELItemType;
using Kel::Datamatrix::TECC200Shape;
using Kel::Datamatrix::TECC200Size;
using Kel::Pdf417::TKELPdf417CorrectionLevel;
using Kel::Qrcode::TQRCodeEncoding;
using Kel::Types::TKELAngle;
using Kel::Types::TKELBarType;
using Kel::Types::TKELCheckType;
using Kel::Types::TKELHorzAlign;
using Kel::Types::TKELVertAlign;
using Kel::Types::TKELExportSVG;

template <class Base>
class Unpainted : public Base {
public:
    using Base::Base;

protected:
    void Paint(const Types::TLVXBaseDraw&) override {}
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

using HostBarcode = Unpainted<TLVXBaseBarcode>;
using HostQRCode = Unpainted<TLVXBaseQRCode>;
using HostPDF417 = Unpainted<TLVXBasePDF417>;
using HostDataMatrix = Unpainted<TLVXBaseDataMatrix>;

class HostDocument : public TLVXBaseLabel {
public:
    std::vector<TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                       Types::TKELReadType readType, std::size_t count) override {
        std::vector<TLVXBaseItem*> items;
        for (std::size_t i = 0; i < count; ++i) {
            TLVXBaseItem* item = nullptr;
            switch (static_cast<TKELItemType>(reader.ReadInt32())) {
                case TKELItemType::itBarcode: item = CreateItem<HostBarcode>(); break;
                case TKELItemType::itQRCode: item = CreateItem<HostQRCode>(); break;
                case TKELItemType::itPDF417: item = CreateItem<HostPDF417>(); break;
                case TKELItemType::itDataMatrix: item = CreateItem<HostDataMatrix>(); break;
                default: throw EKELError("unknown kind");
            }
            item->ReadData(version, reader, readType);
            items.push_back(item);
        }
        return items;
    }
    void PasteSelection() override {}
    void Print() override {}
    void ExportDoc(Types::TKELExport, const std::string&, std::int32_t, float, std::int32_t, bool, bool,
                   bool) override {}
    bool LoadFromFile(const std::string&) override { return false; }
    bool SaveToFile(const std::string&, Types::TKELExt) override { return false; }
    void SetPrinterIndex(std::int32_t) override {}
};

}  // namespace BarcodeItemsTest
