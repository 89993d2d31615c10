// Background maps: the mapping object and the end of a geodata import, which
// the host reaches once the map picture it composed is ready or has failed.
#include <algorithm>

#include "core/errors.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/layer.h"
#include "document/measure.h"

namespace Kel::Base {

using Types::TKELayerOp;

void TLVXBaseLabel::ComposeImage(const std::string&, const std::string&, std::int32_t, std::int32_t, std::int32_t) {
    throw EKELNotAvailable("Map composition is not implemented by this Lavix class");
}

void TLVXBaseLabel::SetMapping(const TLVXMapping* value) {
    if (value) fMapping->Assign(*value);
}

namespace {

// The layer when it is still one of the document's: the composition may
// have taken long enough for someone to delete it.
TLVXLayer* Alive(TLVXBaseLabel& document, TLVXLayer* layer) {
    return layer != nullptr && document.LayerIdx(layer) >= 0 ? layer : nullptr;
}

}  // namespace

void TLVXBaseLabel::GMLMapImageReady(const std::string& imageFile) {
    if (!fMapComposition.fComposing) return;
    TKELMapComposition& c = fMapComposition;
    try {
        SetUnits(c.fUnits);
        fMeasure->SetDrawScale(c.fDrawScale);
        if (TLVXLayer* map = Alive(*this, c.fMapLayer)) {
            if (c.fTarget == TKELGMLMapTarget::gmtImageElement) {
                // Creation operations put the item on the active layer.
                fActiveLayer = LayerIdx(map);
                c.fImageFile = imageFile;
                NewImage(0, 0, c.fPageWidth, c.fPageHeight, false, false);
                c.fImageFile.clear();
            } else {
                Types::TKELayerOps options = map->GetOptions();
                options.Exclude(TKELayerOp::lopImage);
                options.Include(TKELayerOp::lopMap);
                map->SetOptions(options);
                map->SetFileImg(imageFile);
                map->fEmbeded = false;  // the picture stays a file in the image folder
                map->fMapProvider = fMapping->fProvider;
                map->fZoom = fMapping->fZoom;
                map->fLatitude = fMapping->fLatitude;
                map->fLongitude = fMapping->fLongitude;
            }
            map->SetOptions(map->GetOptions().Include(TKELayerOp::lopVisible));
        }
        c.fFailure.clear();
    } catch (const EKELError& e) {
        // The data is in place; only the picture is missing.
        c.fImageFile.clear();
        c.fFailure = e.what();
    }
    FinishMapComposition();
}

void TLVXBaseLabel::GMLMapImageFailed(const std::string& reason) {
    if (!fMapComposition.fComposing) return;
    fMapComposition.fFailure = reason.empty() ? std::string("The map image could not be composed") : reason;
    try {
        SetUnits(fMapComposition.fUnits);
        fMeasure->SetDrawScale(fMapComposition.fDrawScale);
    } catch (const EKELError&) {
        // The paper changed meanwhile so that the scale no longer fits: keep
        // the one the document has.
    }
    FinishMapComposition();
}

void TLVXBaseLabel::FinishMapComposition() {
    TKELMapComposition& c = fMapComposition;
    if (TLVXLayer* data = Alive(*this, c.fDataLayer)) {
        data->SetOptions(data->GetOptions().Include(TKELayerOp::lopVisible));
        fActiveLayer = LayerIdx(data);
    }
    CheckBackLayer();
    c.fComposing = false;
    c.fMapLayer = nullptr;
    c.fDataLayer = nullptr;
    fMapping->fBusy = false;
    if (HasState(Types::TLavixState::lsUpdating)) EndUpdate();
    Refresh();
}

}  // namespace Kel::Base
