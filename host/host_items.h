#pragma once

// The host's item classes. Painting an item appends its SVG fragment to the
// canvas its document is painting on; that is how the host draws.

#include <cstdint>
#include <string>
#include <vector>

#include "document/base_item.h"
#include "items/barcodes/barcode_item.h"
#include "items/barcodes/datamatrix_item.h"
#include "items/barcodes/pdf417_item.h"
#include "items/barcodes/qrcode_item.h"
#include "items/flow/base_flow.h"
#include "items/lines/base_arc.h"
#include "items/lines/base_arrow_line.h"
#include "items/lines/base_dim.h"
#include "items/lines/base_line.h"
#include "items/lines/base_polyline.h"
#include "items/links/base_link.h"
#include "items/shapes/base_bezier.h"
#include "items/shapes/base_circle.h"
#include "items/shapes/base_ellipse.h"
#include "items/shapes/base_image.h"
#include "items/shapes/base_polygon.h"
#include "items/shapes/base_rectangle.h"
#include "items/shapes/base_sector.h"
#include "items/text/base_para.h"
#include "items/text/base_rich_text.h"
#include "items/text/base_text.h"
#include "items/symbols/base_symbol.h"

namespace Kel::Host {

// What one painting pass collects: shared definitions and the elements in
// paint order.
struct TSvgCanvas {
    std::vector<std::string> defs;
    std::vector<std::string> body;
};

// The canvas of the pass the item's document is painting, or nullptr.
TSvgCanvas* CanvasOf(const Base::TLVXBaseItem& item);
// Whether an identifier can be written into an id attribute as it is; one
// that XML would misread is left out rather than breaking the document.
bool IdIsXmlSafe(const std::string& id);

// Painting an item of any kind hands the canvas to its SVG writer, in paper
// millimetres (the assembled document's view box counts in them).
template <class Item>
class THostPainted : public Item {
public:
    using Item::Item;

protected:
    void Paint(const Types::TLVXBaseDraw&) override {
        if (auto* canvas = CanvasOf(*this))
            this->WriteSVG(canvas->defs, canvas->body, Types::TKELExportSVG::svFactorPx, 1.0,
                           IdIsXmlSafe(this->GetID()));
    }
    void PrintItem(const Types::TLVXBaseDraw& drw) override { Paint(drw); }
};

// The engine leaves the point's look to the host.
class THostPoint : public THostPainted<Base::TLVXBasePoint> {
public:
    explicit THostPoint(Base::TLVXBaseLabel* owner);
    // A dot of the pen's width (at least 0.5 mm) centred on the point.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;
};

using THostLine = THostPainted<Base::TLVXBaseLine>;
using THostPolyLine = THostPainted<Base::TLVXBasePolyLine>;

using THostRectangle = THostPainted<Base::TLVXBaseRectangle>;
using THostPolygon = THostPainted<Base::TLVXBasePolygon>;
using THostCircle = THostPainted<Base::TLVXBaseCircle>;
using THostEllipse = THostPainted<Base::TLVXBaseEllipse>;
using THostSector = THostPainted<Base::TLVXBaseSector>;
using THostBezier = THostPainted<Base::TLVXBaseBezier>;

using THostBarcode = THostPainted<Base::TLVXBaseBarcode>;
using THostQRCode = THostPainted<Base::TLVXBaseQRCode>;
using THostPDF417 = THostPainted<Base::TLVXBasePDF417>;
using THostDataMatrix = THostPainted<Base::TLVXBaseDataMatrix>;

using THostLink = THostPainted<F2d::TLVXBaseLink>;
using THostSymbol = THostPainted<Base::TLVXBaseSymbol>;

// A picture. Its bytes come from the drawing or from the image folder and
// are checked by the picture readers before painting (host_pictures.h); the
// SVG embeds them, or refers to the file when the document links pictures.
class THostImage : public THostPainted<F2d::TLVXBaseImage> {
public:
    using THostPainted::THostPainted;
    std::string ImageHref() const override;
};

// A flowchart shape. Its text placements come from the document's text
// layout, run whenever a change asks the shape to be recalculated.
class THostFlow : public THostPainted<Base::TLVXBaseFlow> {
public:
    using THostPainted::THostPainted;
    void CalcValues(std::int16_t mode) override;
};

// Arcs draw from their geometry alone; arrow lines and dimensions have their
// captions measured by the document's text layout whenever they are
// recalculated.
using THostArc = THostPainted<Line::TLVXBaseArc>;
class THostArrowLine : public THostPainted<Line::TLVXBaseArrowLine> {
public:
    using THostPainted::THostPainted;
    void CalcValues(std::int16_t mode) override;
};
class THostDim : public THostPainted<Line::TLVXBaseDim> {
public:
    using THostPainted::THostPainted;
    void CalcValues(std::int16_t mode) override;
};
// The text kinds: measured and laid out by the document's text layout
// whenever a change asks them to be recalculated.
void LayOutWithDocument(Base::TLVXBaseItem& item);
template <class Item>
class THostLaidOut : public THostPainted<Item> {
public:
    using THostPainted<Item>::THostPainted;
    void CalcValues(std::int16_t mode) override {
        Item::CalcValues(mode);
        LayOutWithDocument(*this);
    }
};
using THostText = THostLaidOut<Text::TLVXBaseText>;
using THostPara = THostLaidOut<Text::TLVXBasePara>;
using THostRichText = THostLaidOut<Text::TLVXBaseRichText>;

}  // namespace Kel::Host
