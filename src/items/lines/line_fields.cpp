#include "items/lines/line_fields.h"

#include "document/base_label.h"

namespace Kel::Base::LineFields {

void FinishRead(TLVXBaseItem& item, Types::TKELReadType readType) {
    if (readType == Types::TKELReadType::rdPaste) {
        const auto inc = item.Owner()->BaseMoveInc();
        item.BaseMove(inc, inc, 0, 0, Types::TKELMoveOpt::moAll, false);
        item.Owner()->SelectItem(&item);
    }
    item.UpdateBounds();
}

}  // namespace Kel::Base::LineFields
