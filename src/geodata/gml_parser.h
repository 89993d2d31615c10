#pragma once

// Land-parcel outlines read from GML text: every posList element is one
// ring, in the coordinate system the first srsName declares. Any namespace
// prefix and letter case is accepted and nothing is validated; the text is
// read in time linear in its length.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/export.h"

namespace Kel::Gml {

// The code that stands for the CRS84 longitude/latitude system.
inline constexpr std::int32_t kCRS84 = -84;

struct TKELGMLPoint {
    double fX = 0;  // in the file's coordinate system
    double fY = 0;
};

using TKELGMLRing = std::vector<TKELGMLPoint>;

struct TKELGMLData {
    std::int32_t fEPSG = 0;
    std::vector<TKELGMLRing> fRings;
    double fMinX = 0, fMaxX = 0, fMinY = 0, fMaxY = 0;  // box of every point kept
};

class LAVIX_API TLVXGMLParser {
public:
    // Both replace aData. No EPSG declaration, a coordinate that does not
    // convert and a text without any ring raise Geodata::EKELConvertError; a
    // missing file raises it with "GML file not found: <name>".
    static bool ParseFile(const std::string& fileName, TKELGMLData& aData);
    static bool ParseText(std::string_view text, TKELGMLData& aData);
    // The code of the first srsName naming an EPSG system, kCRS84 for a
    // CRS84 one, otherwise 0.
    static std::int32_t ExtractEPSG(std::string_view text);
};

}  // namespace Kel::Gml
