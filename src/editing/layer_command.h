#pragma once

// Undo of moving an item to another layer. The item's layer setter records
// nothing (layers are document objects, not item values); the inspector and
// the tools change layers through this command so that the change is one
// step of the history like any other edit.

#include <cstdint>

#include "core/export.h"
#include "editing/commands.h"

namespace Kel::Base {

class TLVXLayer;

class LAVIX_API TLVXLayerCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 13;
    // Records the item's current layer, then puts it on `layer`.
    static void SetLayer(TLVXBaseItem* item, TLVXLayer* layer);

private:
    TLVXLayerCmd(TLVXBaseItem* r, std::int32_t layerIndex) : TLVXCmd(kKind, r, 0), fLayerIndex(layerIndex) {}
    void RestoreState() override;
    std::int32_t fLayerIndex;  // 0-based position in the document's layers
};

}  // namespace Kel::Base
