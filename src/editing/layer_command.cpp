#include "editing/layer_command.h"

#include <memory>

#include "document/base_item.h"
#include "document/base_label.h"

namespace Kel::Base {

void TLVXLayerCmd::SetLayer(TLVXBaseItem* item, TLVXLayer* layer) {
    if (!item || !layer || item->GetLayer() == layer) return;
    if (Recording(item))
        Push(std::unique_ptr<TLVXCmd>(new TLVXLayerCmd(item, item->Owner()->LayerIdx(item->GetLayer()))));
    item->SetLayer(layer);
    item->StateUpdate();
}

void TLVXLayerCmd::RestoreState() {
    // A layer deleted since falls back to the base layer, as the items on
    // it did.
    SetLayer(fReceiver, fDocument->GetLayer(fLayerIndex + 1));
}

}  // namespace Kel::Base
