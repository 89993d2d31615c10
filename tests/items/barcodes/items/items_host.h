#pragma once

// A minimal host for the barcode item tests: concrete item classes whose
// painting only counts, and a document that rebuilds them from binary records.

#include "document/base_label.h"
#include "items/barcodes/barcode_item.h"
#include "items/barcodes/datamatrix_item.h"
#include "items/barcodes/pdf417_item.h"
#include "items/barcodes/qrcode_item.h"
#include "support/host_document.h"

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

using HostBarcode = LavixTestSupport::Counted<TLVXBaseBarcode>;
using HostQRCode = LavixTestSupport::Counted<TLVXBaseQRCode>;
using HostPDF417 = LavixTestSupport::Counted<TLVXBasePDF417>;
using HostDataMatrix = LavixTestSupport::Counted<TLVXBaseDataMatrix>;

class HostDocument : public LavixTestSupport::HostDocumentBase {
protected:
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        switch (kind) {
            case TKELItemType::itBarcode: return CreateItem<HostBarcode>();
            case TKELItemType::itQRCode: return CreateItem<HostQRCode>();
            case TKELItemType::itPDF417: return CreateItem<HostPDF417>();
            case TKELItemType::itDataMatrix: return CreateItem<HostDataMatrix>();
            default: return nullptr;
        }
    }
};

}  // namespace BarcodeItemsTest
