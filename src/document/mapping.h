#pragma once

// The document's mapping object: which map services the drawing has used,
// which one is selected and the view it asked for. The host reads it when it
// composes a background map (tile or WMS requests are its business); a map
// layer keeps a copy of the view once its image is in place.

#include <cstdint>
#include <functional>
#include <string>

#include "core/enum_set.h"
#include "core/export.h"
#include "core/units.h"
#include "document/layer.h"

namespace Kel::Base {

class TLVXBaseLabel;

using TKELMapProviders = Types::TEnumSet<TKELMapProvider>;

// Where a composed map image goes. Stored by ordinal: append only.
enum class TKELGMLMapTarget : std::uint8_t {
    gmtLayerBackground,  // the map layer's background
    gmtImageElement      // an image item on the map layer
};

class LAVIX_API TLVXMapping {
public:
    explicit TLVXMapping(TLVXBaseLabel* owner) : fOwner(owner) {}
    // Copies everything but the owner.
    void Assign(const TLVXMapping& other);
    // Adds the provider to the set used and selects it.
    void UseProvider(TKELMapProvider provider);

    TLVXBaseLabel* fOwner;
    TKELMapProviders fProviders;
    TKELMapProvider fProvider = TKELMapProvider::mpOpenStreetMap;
    std::int16_t fZoom = 0;
    double fLatitude = 0;
    double fLongitude = 0;
    // A composition has been asked for and not yet completed.
    bool fBusy = false;
};

// A conversion of GML coordinates the host installs before the built-in
// ones: it returns false for a code it does not handle, true with the
// latitude and longitude (degrees) otherwise.
using TKELGMLCoordinateTransform =
    std::function<bool(std::int32_t epsg, double x, double y, double& latitude, double& longitude)>;

// What the document remembers while a map image is being composed, so that
// the host's completion call can finish the import.
struct TKELMapComposition {
    bool fComposing = false;
    TKELGMLMapTarget fTarget = TKELGMLMapTarget::gmtLayerBackground;
    TLVXLayer* fMapLayer = nullptr;
    TLVXLayer* fDataLayer = nullptr;
    std::int64_t fDrawScale = 1;
    std::int64_t fPageWidth = 0;   // model units: paper width x scale
    std::int64_t fPageHeight = 0;
    Types::TKELUnits fUnits = Types::TKELUnits::unMM;
    // The composed image while the image item is being created (a host's
    // NewImage reads it), then empty again.
    std::string fImageFile;
    // Why the last composition failed; empty after a success.
    std::string fFailure;
};

}  // namespace Kel::Base
