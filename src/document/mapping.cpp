/*
 * Copies mapping state between documents and records selected map providers, keeping the used set
 * and the current choice together.
 */
#include "document/mapping.h"

namespace Kel::Base {

void TLVXMapping::Assign(const TLVXMapping& other) {
    fProviders = other.fProviders;
    fProvider = other.fProvider;
    fZoom = other.fZoom;
    fLatitude = other.fLatitude;
    fLongitude = other.fLongitude;
    fBusy = other.fBusy;
}

void TLVXMapping::UseProvider(TKELMapProvider provider) {
    fProviders.Include(provider);
    fProvider = provider;
}

}  // namespace Kel::Base
