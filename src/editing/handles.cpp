// The document's handle list and alignment guides, rebuilt after every
// selection change, move and resize.
#include <cstdlib>

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/layer.h"

namespace Kel::Base {

void TLVXBaseLabel::FillSelPoints() {
    fSelPoint.clear();
    if (fEditorMode == Types::TKELEditorMode::emInteractive) return;
    const bool single = fSelection.size() == 1;
    for (const auto* item : fSelection) item->FillHandles(fSelPoint, single);
}

// Reference items (picked for trim, extend, join and equidistance) sit in
// the selection with state isRef and get the same handles.
void TLVXBaseLabel::FillRefPoints() {
    fSelPoint.clear();
    const bool single = fSelection.size() == 1;
    for (const auto* item : fSelection) item->FillHandles(fSelPoint, single);
}

void TLVXBaseLabel::ResetRefLines() {
    fNumRefLines = 0;
    for (auto& line : fRefLines) line.Reset();
}

const Types::TKELRefLine& TLVXBaseLabel::GetRefLine(std::int32_t index) const {
    static const Types::TKELRefLine kNone{};
    return (index >= 1 && index <= fNumRefLines) ? fRefLines[index - 1] : kNone;
}

void TLVXBaseLabel::FillRefLines() {
    ResetRefLines();
    if (fSelection.size() != 1) return;
    const TLVXBaseItem& dragged = *fSelection.front();
    auto visible = [](const TLVXBaseItem& item) {
        return item.GetOptions().Contains(Types::TKELayerOp::lopVisible) &&
               (!item.GetLayer() || item.GetLayer()->HasOption(Types::TKELayerOp::lopVisible));
    };
    // A guide runs from the dragged item's point to the other item's point;
    // a guide already on the same line that reaches further than the new
    // point is shortened to end there.
    auto addGuide = [&](const Types::TKELBase& from, const Types::TKELBase& to, bool vertical) {
        for (std::int32_t k = 0; k < fNumRefLines; ++k) {
            auto& line = fRefLines[k];
            const bool sameLine = vertical ? (line.bX1 == line.bX2 && line.bX1 == to.X)
                                           : (line.bY1 == line.bY2 && line.bY1 == to.Y);
            if (!sameLine) continue;
            const std::int64_t length = vertical ? std::llabs(line.bY2 - line.bY1) : std::llabs(line.bX2 - line.bX1);
            const std::int64_t reach = vertical ? std::llabs(to.Y - line.bY1) : std::llabs(to.X - line.bX1);
            if (length > reach) line.SetBase2(to.X, to.Y);
        }
        auto& line = fRefLines[fNumRefLines++];
        line.SetBase1(from.X, from.Y);
        line.SetBase2(to.X, to.Y);
    };
    const std::int32_t own = dragged.GetNumRefPoints();
    for (std::int32_t i = 1; i <= own; ++i) {
        const Types::TKELBase from = dragged.GetRefPoint(i);
        for (const auto& other : fItems) {
            if (other.get() == &dragged || !visible(*other)) continue;
            const std::int32_t count = other->GetNumRefPoints();
            for (std::int32_t j = 1; j <= count; ++j) {
                const Types::TKELBase to = other->GetRefPoint(j);
                if (from.X == to.X) {
                    addGuide(from, to, true);
                } else if (from.Y == to.Y) {
                    addGuide(from, to, false);
                } else {
                    continue;
                }
                if (fNumRefLines == 4) return;
            }
        }
    }
}

}  // namespace Kel::Base
