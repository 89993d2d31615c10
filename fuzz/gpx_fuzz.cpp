// libFuzzer entry point for the GPX reader and the GPX import.
//
// Any input must be read or refused with EKELConvertError, never crash or
// hang; what is read must hold: paths of at least two points, coordinates on
// the globe, all inside the box. An accepted text is then imported onto the
// reference host's document, which may refuse it only with an EKELError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "geodata/geo_errors.h"
#include "geodata/geo_import.h"
#include "geodata/gpx_parser.h"
#include "host/host_document.h"

namespace {

using Kel::Gpx::TKELGPXData;
using Kel::Gpx::TKELGPXPoint;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckPoint(const TKELGPXData& data, const TKELGPXPoint& p) {
    Check(p.fLatitude >= -90 && p.fLatitude <= 90 && p.fLongitude >= -180 && p.fLongitude <= 180);
    Check(data.fHasBounds && p.fLatitude >= data.fMinLat && p.fLatitude <= data.fMaxLat &&
          p.fLongitude >= data.fMinLon && p.fLongitude <= data.fMaxLon);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TKELGPXData gpx;
    try {
        Kel::Gpx::TLVXGPXParser::ParseText(text, gpx);
    } catch (const Kel::Geodata::EKELConvertError&) {
        return 0;
    }
    Check(!gpx.fPaths.empty() || !gpx.fWaypoints.empty());
    for (const auto& path : gpx.fPaths) {
        Check(path.fPoints.size() >= 2);
        for (const auto& p : path.fPoints) CheckPoint(gpx, p);
    }
    for (const auto& p : gpx.fWaypoints) CheckPoint(gpx, p);
    try {
        Kel::Host::THostLabel document;
        Kel::Gpx::LoadFromGPXText(document, text, 0, Kel::Base::TKELMapProvider::mpOpenStreetMap,
                                  Kel::Base::TKELGMLMapTarget::gmtLayerBackground);
        Check(!document.IsComposingMap());
    } catch (const Kel::EKELError&) {
    }
    return 0;
}
