#pragma once

// GML coordinates to latitude and longitude: CRS84, the geographic EPSG
// codes, spherical Web Mercator and the UTM zones of ETRS89, NAD83, GDA94,
// GDA2020 and WGS84, after the host's own transform when it installed one.

#include <cstdint>

#include "core/export.h"
#include "document/mapping.h"

namespace Kel::Gml {

struct TLatLon {
    double fLatitude = 0;
    double fLongitude = 0;
};

// Raises Geodata::EKELConvertError for an unsupported code, an invalid UTM
// zone and a result off the globe (the messages name the code).
LAVIX_API TLatLon ToLatLon(std::int32_t epsg, double x, double y,
                           const Base::TKELGMLCoordinateTransform& custom = {});

// Whether the code names a projected system in metres (UTM or Web
// Mercator), whose coordinates are real-world lengths already.
LAVIX_API bool IsMetricProjected(std::int32_t epsg);

// Whether ToLatLon converts the code without a custom transform.
LAVIX_API bool HasBuiltInConversion(std::int32_t epsg);

}  // namespace Kel::Gml
