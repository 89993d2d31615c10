#pragma once

// GPS tracks, routes and waypoints read from GPX text. The reader accepts
// any namespace prefix and any letter case on element names and does not
// validate the document; it reads the text once, in time linear in its
// length and in memory proportional to the points it keeps.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/export.h"

namespace Kel::Gpx {

struct TKELGPXPoint {
    double fLatitude = 0;   // degrees
    double fLongitude = 0;  // degrees
    double fElevation = 0;  // metres, when fHasElevation
    bool fHasElevation = false;
    std::string fName;
    std::string fTime;  // as written in the file
};

// Stored by ordinal: append only.
enum class TKELGPXPathKind : std::uint8_t { gpkTrack, gpkRoute };

struct TKELGPXPath {
    TKELGPXPathKind fKind = TKELGPXPathKind::gpkTrack;
    std::string fName;
    std::vector<TKELGPXPoint> fPoints;
};

struct TKELGPXData {
    std::vector<TKELGPXPath> fPaths;  // routes first, then track segments, each in file order
    std::vector<TKELGPXPoint> fWaypoints;
    // Box of every point read (also those of segments too short to keep).
    double fMinLat = 0, fMaxLat = 0, fMinLon = 0, fMaxLon = 0;
    bool fHasBounds = false;
};

class LAVIX_API TLVXGPXParser {
public:
    // Both replace aData. A text that is no GPX, a coordinate that cannot
    // be read or lies outside the globe, and a file without any path of two
    // points or waypoint raise Geodata::EKELConvertError; a missing file
    // raises it with "GPX file not found: <name>". True otherwise.
    static bool ParseFile(const std::string& fileName, TKELGPXData& aData);
    static bool ParseText(std::string_view text, TKELGPXData& aData);
};

}  // namespace Kel::Gpx
