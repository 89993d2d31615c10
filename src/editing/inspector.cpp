// The document's side of the property inspector: the panel description of
// the selection, and edited values applied to every selected item.
#include "core/errors.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "editing/commands.h"
#include "editing/move_bracket.h"
#include "json/json.h"

namespace Kel::Base {

void TLVXBaseLabel::ReadSelection(Types::TKELInsTypesBase base, Types::TKELInsTypes props,
                                  Json::TJsonArray& rows) const {
    for (const auto* item : fSelection) {
        Types::TKELInsTypesBase itemBase = base;
        Types::TKELInsTypes itemProps = props;
        item->CheckProp(itemBase, itemProps);
        item->JsonInspector(itemBase, itemProps, rows);
    }
}

Json::TJsonArray TLVXBaseLabel::JsonInspector() const {
    Json::TJsonArray rows;
    ReadSelection(Types::kAllInsTypesBase, Types::kAllInsTypes, rows);
    return rows;
}

void TLVXBaseLabel::UpdateProp(Types::TKELInsProp prop, std::int32_t kind, std::int32_t type, std::int32_t pos,
                               const Json::TJsonObject& value) {
    if (fSelection.empty()) throw EKELInvalidOperation("Nothing is selected");
    const bool identifier = kind == 1 && type == static_cast<std::int32_t>(Types::TKELInsTypeBase::iyID);
    const std::size_t undoBefore = fUndo.size();
    bool applied = false;
    try {
        TOwnUpdateBracket step(*this);
        for (auto* item : fSelection) {
            Types::TKELInsTypesBase base = Types::kAllInsTypesBase;
            Types::TKELInsTypes props = Types::kAllInsTypes;
            item->CheckProp(base, props);
            const bool has = kind == 1 ? base.Contains(static_cast<Types::TKELInsTypeBase>(type))
                                       : props.Contains(static_cast<Types::TKELInsType>(type));
            if (has && item->UpdateProp(prop, kind, type, pos, value)) applied = true;
            // Identifiers are unique: only the primary item takes one.
            if (identifier && applied) break;
        }
    } catch (...) {
        // A later item refused what an earlier one took: the earlier
        // changes go back, so that a refused edit changes nothing.
        if (fUndo.size() > undoBefore) {
            Undo();
            fRedo.clear();
            if (fOnUndoRedoEvent) fOnUndoRedoEvent(*this, fUndo.empty(), fRedo.empty());
        }
        throw;
    }
    if (!applied)
        throw EKELArgumentOutOfRange("No selected item has the property " + std::to_string(kind) + "/" +
                                     std::to_string(type) + "/" + std::to_string(pos));
    ChangeValue(Types::TKEChange::chPropItem);
}

void TLVXBaseLabel::EditInspector(Types::TKELInsProp prop, std::int32_t pos) {
    fChangeVal = TKEChangeValue{};
    fChangeVal.fInt1 = static_cast<std::int64_t>(prop);
    fChangeVal.fInt2 = pos;
    fChangeVal.fBool = true;
    ChangeValue(Types::TKEChange::chEditInspect);
}

}  // namespace Kel::Base
