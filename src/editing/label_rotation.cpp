// Turning the whole label a quarter, items and all.
#include <utility>

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "editing/move_bracket.h"

namespace Kel::Base {

void TLVXBaseLabel::TurnLabel(bool left) {
    if (fEditorMode != Types::TKELEditorMode::emLabelling) return;
    {
        TOwnUpdateBracket step(*this);
        fAngle = static_cast<Types::TKELAngle>((static_cast<int>(fAngle) + (left ? 1 : 3)) % 4);
        // Items turn within the new sheet: their rule reads its new height
        // (turning left) or width (turning right).
        std::swap(fMeasure->fWidth, fMeasure->fHeight);
        for (std::int32_t i = 1; i <= GetItemsCount(); ++i) {
            TLVXBaseItem* item = GetItem(i);
            if (left) item->RotateLeft();
            else item->RotateRight();
        }
        if (!fSelection.empty()) FillSelPoints();
    }
    ChangeValue(Types::TKEChange::chMeasure);
    if (fOnLabelRotate) fOnLabelRotate(*this);
}

void TLVXBaseLabel::RotateLeft() { TurnLabel(true); }
void TLVXBaseLabel::RotateRight() { TurnLabel(false); }

}  // namespace Kel::Base
