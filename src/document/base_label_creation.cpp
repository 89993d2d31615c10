// The document's creation operations as the engine has them: a host that
// does not create a kind leaves its operation here, and asking for that
// kind says so instead of failing somewhere later.
#include "core/errors.h"
#include "core/geometry/draw2d.h"
#include "core/item_kinds.h"
#include "document/base_label.h"

namespace Kel::Base {

using Types::TKELItemType;

namespace {

// Because the function is [[noreturn]], every stub below can end without a return statement; the
// message names the kind through Utils::NameItem.
[[noreturn]] void NotAvailable(TKELItemType kind) {
    throw EKELNotAvailable("item kind " + Utils::NameItem(kind) + " is not available: this host cannot create it");
}

}  // namespace

// Each stub ignores all of its arguments and throws EKELNotAvailable with the kind it stands for,
// here itText.
TLVXBaseItem* TLVXBaseLabel::NewText(std::int64_t, std::int64_t) { NotAvailable(TKELItemType::itText); }
// A paragraph reports itPara, which is not the kind that plain text reports.
TLVXBaseItem* TLVXBaseLabel::NewParagraph(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itPara);
}
// Rich text reports its own kind, itRichText.
TLVXBaseItem* TLVXBaseLabel::NewRichText(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itRichText);
}
// A single point reports itPoint.
TLVXBaseItem* TLVXBaseLabel::NewPoint(std::int64_t, std::int64_t) { NotAvailable(TKELItemType::itPoint); }
// Plain lines report itLine; FillBoxLayer relies on this operation and, through it, fails with
// this error when the host has no lines.
TLVXBaseItem* TLVXBaseLabel::NewLine(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itLine);
}
// Arrow lines report their own kind rather than itLine.
TLVXBaseItem* TLVXBaseLabel::NewArrowLine(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itArrowLine);
}
// The coordinate array and its count are not read before the throw; the same holds for beziers and
// polygons.
TLVXBaseItem* TLVXBaseLabel::NewPolyLine(const std::int64_t*, std::int32_t) { NotAvailable(TKELItemType::itPolyLine); }
TLVXBaseItem* TLVXBaseLabel::NewBezier(const std::int64_t*, std::int32_t) { NotAvailable(TKELItemType::itBezier); }
TLVXBaseItem* TLVXBaseLabel::NewArc(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                    std::int64_t) {
    NotAvailable(TKELItemType::itArc);
}
// FillBoxLayer also builds both of its frames through this operation.
TLVXBaseItem* TLVXBaseLabel::NewRectangle(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itRectangle);
}
TLVXBaseItem* TLVXBaseLabel::NewPackage(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itPackage);
}
TLVXBaseItem* TLVXBaseLabel::NewPolygon(const std::int64_t*, std::int32_t) { NotAvailable(TKELItemType::itPolygon); }
// The two- and three-point forms below end here, so a host without circles gets this error from
// them too.
TLVXBaseItem* TLVXBaseLabel::NewCircle(std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itCircle);
}
// A circle by two or three points is a circle: made through the centre
// form, which says itself whether the host has circles.
TLVXBaseItem* TLVXBaseLabel::NewCircle2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    // CircleTwoPoints receives the points as doubles and fills the centre and radius; the circle
    // itself is then made by NewCircle.
    std::int64_t cx = 0, cy = 0, r = 0;
    Utils::TDraw2D::CircleTwoPoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                                    static_cast<double>(y2), cx, cy, r);
    return NewCircle(cx, cy, r);
}
TLVXBaseItem* TLVXBaseLabel::NewCircle3P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                         std::int64_t x3, std::int64_t y3) {
    std::int64_t cx = 0, cy = 0, r = 0;
    // CircleThreePoints returns false for points on one line; that case throws
    // EKELArgumentOutOfRange before NewCircle is reached.
    if (!Utils::TDraw2D::CircleThreePoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                                           static_cast<double>(y2), static_cast<double>(x3), static_cast<double>(y3),
                                           cx, cy, r))
        throw EKELArgumentOutOfRange("no circle passes through three points on one line");
    return NewCircle(cx, cy, r);
}
TLVXBaseItem* TLVXBaseLabel::NewSector(std::int64_t, std::int64_t, std::int64_t, float, float) {
    NotAvailable(TKELItemType::itSector);
}
// Two points give a full sector from 0 to 360 degrees, which goes through the centre form
// NewSector.
TLVXBaseItem* TLVXBaseLabel::NewSector2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    std::int64_t cx = 0, cy = 0, r = 0;
    Utils::TDraw2D::CircleTwoPoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                                    static_cast<double>(y2), cx, cy, r);
    return NewSector(cx, cy, r, 0.0f, 360.0f);
}
// The three-point sector does not go through NewSector; it throws for itSector directly.
TLVXBaseItem* TLVXBaseLabel::NewSector3P(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                         std::int64_t) {
    NotAvailable(TKELItemType::itSector);
}
// A level reports itLevel.
TLVXBaseItem* TLVXBaseLabel::NewLevel(std::int64_t, std::int64_t, std::int64_t) { NotAvailable(TKELItemType::itLevel); }
TLVXBaseItem* TLVXBaseLabel::NewEllipse(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itEllipse);
}
// Barcodes, PDF417, DataMatrix and QR codes each report their own kind; the encoded text is not
// looked at.
TLVXBaseItem* TLVXBaseLabel::NewBarcode(std::int64_t, std::int64_t, const std::string&, Types::TKELBarType) {
    NotAvailable(TKELItemType::itBarcode);
}
TLVXBaseItem* TLVXBaseLabel::NewPDF417(std::int64_t, std::int64_t, const std::string&) {
    NotAvailable(TKELItemType::itPDF417);
}
TLVXBaseItem* TLVXBaseLabel::NewDataMatrix(std::int64_t, std::int64_t, const std::string&) {
    NotAvailable(TKELItemType::itDataMatrix);
}
TLVXBaseItem* TLVXBaseLabel::NewQRCode(std::int64_t, std::int64_t, const std::string&) {
    NotAvailable(TKELItemType::itQRCode);
}
// The two flags of an image are ignored here, along with its position and size.
TLVXBaseItem* TLVXBaseLabel::NewImage(std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool, bool) {
    NotAvailable(TKELItemType::itImage);
}
TLVXBaseItem* TLVXBaseLabel::NewFlow(std::int64_t, std::int64_t, std::int64_t, std::int64_t, F2d::TKELFlowType) {
    NotAvailable(TKELItemType::itFlow);
}
// Single and poly links both report itLink, so the error does not tell one form from the other.
TLVXBaseItem* TLVXBaseLabel::NewLink(std::int32_t, std::int32_t, std::int16_t, std::int16_t, Types::TKELinkType) {
    NotAvailable(TKELItemType::itLink);
}
TLVXBaseItem* TLVXBaseLabel::NewPolyLink(std::int32_t, std::int32_t, std::int16_t, std::int16_t, Types::TKELinkType,
                                         const std::int64_t*, std::int32_t) {
    NotAvailable(TKELItemType::itLink);
}
// Tables report itTable.
TLVXBaseItem* TLVXBaseLabel::NewTable(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itTable);
}
// Poly text, rank, NutriScore and symbols each report their own kind.
TLVXBaseItem* TLVXBaseLabel::NewPolyText(std::int64_t, std::int64_t) { NotAvailable(TKELItemType::itPolyText); }
TLVXBaseItem* TLVXBaseLabel::NewRank(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itRank);
}
TLVXBaseItem* TLVXBaseLabel::NewNutriScore(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itNutriScore);
}
TLVXBaseItem* TLVXBaseLabel::NewSymbol(std::int64_t, std::int64_t) { NotAvailable(TKELItemType::itSymbol); }
// Every dimension form, linear, angular, radial and diametric, reports the same kind itDim.
TLVXBaseItem* TLVXBaseLabel::NewDim(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                    std::int64_t) {
    NotAvailable(TKELItemType::itDim);
}
TLVXBaseItem* TLVXBaseLabel::NewDimAng(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                       std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    NotAvailable(TKELItemType::itDim);
}
TLVXBaseItem* TLVXBaseLabel::NewDimRad1(std::int64_t, std::int64_t, std::int64_t, double) {
    NotAvailable(TKELItemType::itDim);
}
TLVXBaseItem* TLVXBaseLabel::NewDimRad2(std::int64_t, std::int64_t, std::int64_t, double) {
    NotAvailable(TKELItemType::itDim);
}
TLVXBaseItem* TLVXBaseLabel::NewDimDia1(std::int64_t, std::int64_t, std::int64_t, double) {
    NotAvailable(TKELItemType::itDim);
}
TLVXBaseItem* TLVXBaseLabel::NewDimDia2(std::int64_t, std::int64_t, std::int64_t, double) {
    NotAvailable(TKELItemType::itDim);
}

}  // namespace Kel::Base
