// Creation at the end of a drawing action: the buffered points handed to
// the document's creation operation of the action's kind.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/errors.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/brackets.h"
#include "editing/actions.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELEdAction;
using Types::TKELItemType;
using Utils::TAct;

namespace {

// Kinds whose outline can cross others: the cross snap needs them.
bool CrossesOthers(TKELEdAction a) {
    // Only these kinds trigger the intersection check after creation; text, symbols, codes,
    // dimensions and links do not.
    switch (a) {
        case TKELEdAction::eaLine: case TKELEdAction::eaArrowLine: case TKELEdAction::eaRectangle:
        case TKELEdAction::eaArc: case TKELEdAction::eaCirclePR: case TKELEdAction::eaCircle2P:
        case TKELEdAction::eaCircle3P: case TKELEdAction::eaEllipse: case TKELEdAction::eaPolyline:
        case TKELEdAction::eaPolygon: case TKELEdAction::eaBezier:
            return true;
        default:
            return false;
    }
}

// btCODE39, the symbology a new barcode starts with. The barcode module
// sits above the document; the ordinal is stored in files and fixed.
constexpr auto kCode39 = static_cast<Types::TKELBarType>(4);

// Shorthands for the buffered action points, by index in press order.
std::int64_t X(std::int32_t i) { return TAct::GetPointX(i); }
std::int64_t Y(std::int32_t i) { return TAct::GetPointY(i); }

}  // namespace

// Maps the current action to one New* call on the buffered points and returns the new item; an
// action that creates nothing throws.
TLVXBaseItem* TLVXBaseLabel::CreateOfAction(bool ctrl) {
    using A = TKELEdAction;
    const A action = TAct::CurAction();
    // Corners were ordered on the last press: width and height are >= 0.
    const std::int64_t w = X(1) - X(0);
    const std::int64_t h = Y(1) - Y(0);
    // Copies every buffered point into the member aPoints as x,y pairs and returns the last index:
    // 3 points give 6 values and return 5. The pointer passed on stays valid until the next flat
    // call.
    auto flat = [this] {
        aPoints.clear();
        for (const auto& p : TAct::Points()) aPoints.push_back(p.x), aPoints.push_back(p.y);
        return static_cast<std::int32_t>(aPoints.size()) - 1;
    };
    // Direction in radians, via atan2, from base point 1 (the circle found by the press) to press
    // point 0; it orients the radius or diameter dimension.
    auto angle = [] {
        return std::atan2(static_cast<double>(Y(0) - TAct::GetBaseY(1)), static_cast<double>(X(0) - TAct::GetBaseX(1)));
    };
    switch (action) {
        case A::eaPoint: return NewPoint(X(0), Y(0));
        case A::eaText: return NewText(X(0), Y(0));
        // A new barcode starts with fixed sample data and Code 39; the 2D codes start with their
        // own kind name as content.
        case A::eaBarcode: return NewBarcode(X(0), Y(0), "123456", kCode39);
        case A::eaPDF417: return NewPDF417(X(0), Y(0), "PDF417");
        case A::eaDataMatrix: return NewDataMatrix(X(0), Y(0), "DataMatrix");
        case A::eaQRCode: return NewQRCode(X(0), Y(0), "QRCode");
        case A::eaPolyText: return NewPolyText(X(0), Y(0));
        case A::eaSymbol: return NewSymbol(X(0), Y(0));
        case A::eaLine: return NewLine(X(0), Y(0), X(1), Y(1));
        case A::eaArrowLine: return NewArrowLine(X(0), Y(0), X(1), Y(1));
        case A::eaDim: return NewDim(X(0), Y(0), X(1), Y(1), X(2), Y(2));
        case A::eaRectangle: return NewRectangle(X(0), Y(0), w, h);
        case A::eaParagraph: return NewParagraph(X(0), Y(0), w, h);
        case A::eaRichText: return NewRichText(X(0), Y(0), w, h);
        case A::eaImage: return NewImage(X(0), Y(0), w, h, ctrl, false);
        case A::eaTable: return NewTable(X(0), Y(0), w, h);
        case A::eaRank: return NewRank(X(0), Y(0), w, h);
        case A::eaNutriScore: return NewNutriScore(X(0), Y(0), w, h);
        case A::eaPackage: return NewPackage(X(0), Y(0), w, h);
        case A::eaFlow: return NewFlow(X(0), Y(0), w, h, TAct::FlowType());
        case A::eaCircle2P: return NewCircle2P(X(0), Y(0), X(1), Y(1));
        case A::eaSector2P: return NewSector2P(X(0), Y(0), X(1), Y(1));
        case A::eaArc: return NewArc(X(0), Y(0), X(1), Y(1), X(2), Y(2));
        case A::eaCircle3P: return NewCircle3P(X(0), Y(0), X(1), Y(1), X(2), Y(2));
        case A::eaSector3P: return NewSector3P(X(0), Y(0), X(1), Y(1), X(2), Y(2));
        // Centre at the first press, radius the distance to the second; the sector variant spans
        // the full 0 to 360 degrees.
        case A::eaCirclePR: return NewCircle(X(0), Y(0), TAct::Distance(0, 1));
        case A::eaLevel: return NewLevel(X(0), Y(0), TAct::Distance(0, 1));
        case A::eaSectorPR: return NewSector(X(0), Y(0), TAct::Distance(0, 1), 0.0f, 360.0f);
        // The horizontal extent is measured from the first to the second point and the vertical
        // extent from the first to the third, each as an absolute value.
        case A::eaEllipse: return NewEllipse(X(0), Y(0), std::llabs(X(1) - X(0)), std::llabs(Y(2) - Y(0)));
        case A::eaPolyline: {
            const std::int32_t last = flat();
            return NewPolyLine(aPoints.data(), last);
        }
        case A::eaPolygon: {
            const std::int32_t last = flat();
            return NewPolygon(aPoints.data(), last);
        }
        case A::eaBezier: {
            const std::int32_t last = flat();
            return NewBezier(aPoints.data(), last);
        }
        case A::eaLink:
            // Both ends come from AddLink; the routed variant adds the route points flattened by
            // flat.
            return NewLink(TAct::ID1(), TAct::ID2(), TAct::Pos1(), TAct::Pos2(), TAct::LinkType());
        case A::eaPolyLink: {
            const std::int32_t last = flat();
            return NewPolyLink(TAct::ID1(), TAct::ID2(), TAct::Pos1(), TAct::Pos2(), TAct::LinkType(),
                               aPoints.data(), last);
        }
        // Base point 1 and GetIntX(1) come from the circle the press found; only the angle varies
        // with the press point.
        case A::eaDimRad1: return NewDimRad1(TAct::GetBaseX(1), TAct::GetBaseY(1), TAct::GetIntX(1), angle());
        case A::eaDimRad2: return NewDimRad2(TAct::GetBaseX(1), TAct::GetBaseY(1), TAct::GetIntX(1), angle());
        case A::eaDimDia1: return NewDimDia1(TAct::GetBaseX(1), TAct::GetBaseY(1), TAct::GetIntX(1), angle());
        case A::eaDimDia2: return NewDimDia2(TAct::GetBaseX(1), TAct::GetBaseY(1), TAct::GetIntX(1), angle());
        default:
            throw EKELInvalidOperation(std::string("the action ") + TAct::CaptionKey(action) + " creates no item");
    }
}

void TLVXBaseLabel::CreateFromActionPoints(bool ctrl) {
    const TKELEdAction action = TAct::CurAction();
    TLVXBaseItem* item = nullptr;
    // Creation and selection share one update bracket. Any exception resets the action, so the
    // editor is ready for a new figure, and is then rethrown.
    try {
        TUpdateBracket step(*this);
        item = CreateOfAction(ctrl);
        SetSelection(item, Types::TKELItemState::isSelected);
    } catch (...) {
        // A refused figure leaves the drawing as it was and the editor ready
        // for the next one, not stuck at its end.
        fInfo = TAct::Reset();
        ChangeValue(TKEChange::chCursor);
        FireInfoEvent(false);
        throw;
    }
    // After the bracket closes, the new outline is checked against others, but only for kinds that
    // can cross them.
    if (CrossesOthers(action)) CheckIntersetions();
    // Text moves TAct on to its next step; every other kind resets the action and refreshes the
    // cursor.
    if (action == TKELEdAction::eaText) {
        fInfo = TAct::NextStep(false);
    } else {
        fInfo = TAct::Reset();
        ChangeValue(TKEChange::chCursor);
    }
    FireInfoEvent(false);
    // Runs last, so an inspector edit opens only after the creation has been reported.
    FinishCreation(item);
}

// An angle between two segments: of two reference items, the segment of
// each under its press; of one polyline or polygon, two adjacent segments
// under the two presses.
void TLVXBaseLabel::CreateAngleDimension() {
    Types::TKELPto a1, a2, b1, b2;
    std::int32_t ia = 0, ib = 0;
    // DrawScale() times 1000, and never below 1.
    const std::int64_t gap = std::max<std::int64_t>(1, DrawScale() * 1000);  // one paper millimetre
    bool found = false;
    // With two selected references, the first press picks the segment of the first item and the
    // second press the segment of the second.
    if (fSelection.size() == 2) {
        found = GetItemLineSegment(*fSelection[0], X(0), Y(0), gap, a1, a2, ia) &&
                GetItemLineSegment(*fSelection[1], X(1), Y(1), gap, b1, b2, ib);
    } else if (fSelection.size() == 1) {
        const TLVXBaseItem& only = *fSelection.front();
        const bool closed = only.GetItemType() == TKELItemType::itPolygon;
        const bool multi = closed || only.GetItemType() == TKELItemType::itPolyLine;
        if (multi && GetItemLineSegment(only, X(0), Y(0), gap, a1, a2, ia) &&
            GetItemLineSegment(only, X(1), Y(1), gap, b1, b2, ib)) {
            // A polygon has as many segments as points, because of the closing segment; a polyline
            // has one fewer. Adjacent means indices that differ by 1 or, on a polygon, the last
            // and first segments: with 5 points, ia 0 and ib 4 differ by 4 = 5-1 and count.
            const std::int32_t segments = only.NumPoints() - (closed ? 0 : 1);
            found = std::abs(ia - ib) == 1 || (closed && std::abs(ia - ib) == segments - 1);
        }
    }
    if (!found) {
        // Nothing to measure: the presses start over.
        fInfo = TAct::Reset();
        ClearSelection(true);
        ChangeValue(TKEChange::chCursor);
        FireInfoEvent(false);
        return;
    }
    TLVXBaseItem* item = nullptr;
    try {
        TUpdateBracket step(*this);
        // The third press, X(2),Y(2), places the dimension on its side.
        item = NewDimAng(a1.bX, a1.bY, a2.bX, a2.bY, b1.bX, b1.bY, b2.bX, b2.bY, X(2), Y(2));
        SetSelection(item, Types::TKELItemState::isSelected);
    } catch (...) {
        // A refused dimension resets the action and clears the selection before the exception is
        // rethrown.
        fInfo = TAct::Reset();
        ClearSelection(true);
        ChangeValue(TKEChange::chCursor);
        throw;
    }
    fInfo = TAct::Reset();
    ChangeValue(TKEChange::chCursor);
    FireInfoEvent(false);
}

}  // namespace Kel::Base
