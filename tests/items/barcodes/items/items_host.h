/*
 * Binds the four barcode item classes to Counted wrappers under short Host names, and gives
 * HostDocument an override that turns an item kind into a new wrapper of the matching class, made
 * with the same CreateItem the tests call. The using-declarations let the tests name the item
 * enums and enum values without qualifying them.
 */
#pragma once

// A minimal host for the barcode item tests: concrete item classes whose
// painting only counts, and a document that rebuilds them from binary records.

#include "document/base_label.h"
#include "items/barcodes/barcode_item.h"
#include "items/barcodes/datamatrix_item.h"
#include "items/barcodes/pdf417_item.h"
#include "items/barcodes/qrcode_item.h"
#include "support/host_document.h"

namespace Kel::Testing::BarcodeItems {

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

using HostBarcode = Kel::Testing::Counted<TLVXBaseBarcode>;
using HostQRCode = Kel::Testing::Counted<TLVXBaseQRCode>;
using HostPDF417 = Kel::Testing::Counted<TLVXBasePDF417>;
using HostDataMatrix = Kel::Testing::Counted<TLVXBaseDataMatrix>;

class HostDocument : public Kel::Testing::HostDocumentBase {
protected:
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        switch (kind) {
            case TKELItemType::itBarcode: return CreateItem<HostBarcode>();
            case TKELItemType::itQRCode: return CreateItem<HostQRCode>();
            case TKELItemType::itPDF417: return CreateItem<HostPDF417>();
            case TKELItemType::itDataMatrix: return CreateItem<HostDataMatrix>();
            // Any kind other than the four barcode kinds yields nullptr rather than an item.
            default: return nullptr;
        }
    }
};

}  // namespace Kel::Testing::BarcodeItems
