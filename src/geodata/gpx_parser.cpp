/*
 * Reads GPX text into waypoints, routes, track segments and the bounding box of every point.
 * ParseText locates the first gpx start tag and the last gpx end tag, and TGpxReader walks the
 * tags between them once. The reader keeps one pending point, route, segment and text field at a
 * time, and finishes each when its end tag, a sibling, its parent's end or the end of the range
 * arrives. Finish then puts routes before tracks in fPaths. Everything is built in a local
 * TKELGPXData that replaces aData only on success, so a call that raises leaves aData unchanged.
 */
#include "geodata/gpx_parser.h"

#include <algorithm>
#include <optional>

#include "geodata/file_text.h"
#include "geodata/geo_errors.h"
#include "geodata/xml_scan.h"

namespace Kel::Gpx {

using Diagramparsers::detail::TRegex;
using Geodata::EKELConvertError;
using Geodata::TXmlTag;

namespace {

enum class TPointKind : std::uint8_t { pkWaypoint, pkRoute, pkTrack };

// Names the element in coordinate error messages.
std::string_view ElementName(TPointKind kind) {
    switch (kind) {
        case TPointKind::pkWaypoint: return "wpt";
        case TPointKind::pkRoute: return "rtept";
        case TPointKind::pkTrack: return "trkpt";
    }
    return "";
}

// Which text an open "ele", "name" or "time" element is being read into.
enum class TField : std::uint8_t { fdNone, fdElevation, fdPointName, fdTime, fdRouteName, fdTrackName };

// Walks the tags inside the gpx element once. An element left open is
// closed by the next one of its kind or by the end of its parent, never
// by reading ahead: that keeps the walk linear on unclosed elements.
class TGpxReader {
public:
    TGpxReader(std::string_view text, TKELGPXData& data) : fText(text), fData(data) {}

    // The three End calls close whatever is still pending at the end of the range, so unclosed
    // points, routes and tracks are kept.
    void Read(std::size_t from, std::size_t to) {
        Geodata::TXmlTagScanner scanner(fText, from, to);
        TXmlTag tag;
        while (scanner.Next(tag)) Take(tag);
        EndPoint();
        EndRoute();
        EndTrack();
    }

    void Finish() {
        // All routes come before all tracks, whatever their order in the file. Finish must follow
        // Read, as it moves the collected paths out.
        fData.fPaths = std::move(fRoutes);
        fData.fPaths.insert(fData.fPaths.end(), std::make_move_iterator(fTracks.begin()),
                            std::make_move_iterator(fTracks.end()));
    }

private:
    void Take(const TXmlTag& tag) {
        // While a field is open, only an end tag with the field's local name stores the text found
        // between the field's start tag and that end tag.
        if (fField != TField::fdNone) {
            if (!tag.IsOpen() && tag.Is(fFieldElement)) {
                Store(Geodata::ElementText(fText.substr(fFieldStart, tag.fStart - fFieldStart)));
                fField = TField::fdNone;
                return;
            }
            // Markup inside the text is part of it, unless it ends or starts
            // what holds the text: then the text was never closed.
            if (!EndsOrStartsContainer(tag)) return;
            fField = TField::fdNone;
        }
        // A waypoint may start anywhere, but route points count only inside rte and track points
        // only inside trkseg.
        if (tag.Is("wpt")) {
            OnPoint(tag, TPointKind::pkWaypoint);
        } else if (tag.Is("rtept")) {
            if (fInRoute) OnPoint(tag, TPointKind::pkRoute);
        } else if (tag.Is("trkpt")) {
            if (fInSegment) OnPoint(tag, TPointKind::pkTrack);
        } else if (tag.Is("rte")) {
            // Both a start and an end tag of rte finish the pending point and route. A start tag
            // then opens a fresh route, so an unclosed route ends at the next one.
            EndPoint();
            EndRoute();
            if (tag.fKind == TXmlTag::TKind::tkOpen) {
                fInRoute = true;
                fRoute = TKELGPXPath{TKELGPXPathKind::gpkRoute, {}, {}};
            }
        } else if (tag.Is("trk")) {
            EndPoint();
            EndTrack();
            if (tag.fKind == TXmlTag::TKind::tkOpen) {
                fInTrack = true;
                fTrackName.reset();
                // Remembers where this track's segments begin in fTracks, so a name read later can
                // reach them.
                fTrackFirstPath = fTracks.size();
            }
        } else if (tag.Is("trkseg")) {
            // A trkseg outside any trk is ignored.
            if (!fInTrack) return;
            EndPoint();
            EndSegment();
            if (tag.fKind == TXmlTag::TKind::tkOpen) {
                fInSegment = true;
                fSegment.clear();
            }
        } else if (tag.fKind == TXmlTag::TKind::tkOpen) {
            StartField(tag);
        }
    }

    bool EndsOrStartsContainer(const TXmlTag& tag) const {
        return tag.Is("wpt") || tag.Is("rtept") || tag.Is("trkpt") || tag.Is("rte") || tag.Is("trk") ||
               tag.Is("trkseg");
    }

    void StartField(const TXmlTag& tag) {
        TField field = TField::fdNone;
        if (fPoint) {
            // Within a point, each of ele, name and time is read only at its first occurrence.
            if (tag.Is("ele") && !fElevationText) field = TField::fdElevation;
            else if (tag.Is("name") && !fPointNameSet) field = TField::fdPointName;
            else if (tag.Is("time") && !fPointTimeSet) field = TField::fdTime;
        } else if (tag.Is("name")) {
            // A name outside points names the route, or the track when it lies outside any
            // segment; only the first occurrence counts.
            if (fInRoute && !fRouteNameSet) field = TField::fdRouteName;
            else if (fInTrack && !fInSegment && !fTrackName) field = TField::fdTrackName;
        }
        if (field == TField::fdNone) return;
        fField = field;
        fFieldElement = tag.fLocalName;
        // The field's text starts right after its start tag.
        fFieldStart = tag.fEnd;
    }

    void Store(std::string text) {
        switch (fField) {
            case TField::fdElevation: fElevationText = std::move(text); break;
            case TField::fdPointName:
                fPoint->fName = std::move(text);
                fPointNameSet = true;
                break;
            case TField::fdTime:
                fPoint->fTime = std::move(text);
                fPointTimeSet = true;
                break;
            case TField::fdRouteName:
                fRoute.fName = std::move(text);
                fRouteNameSet = true;
                break;
            case TField::fdTrackName:
                // Segments read before the name take it too.
                for (std::size_t i = fTrackFirstPath; i < fTracks.size(); ++i) fTracks[i].fName = text;
                fTrackName = std::move(text);
                break;
            case TField::fdNone: break;
        }
    }

    void OnPoint(const TXmlTag& tag, TPointKind kind) {
        // An end tag finishes the pending point only when it is of the same kind, so a stray
        // </rtept> leaves an open wpt alone.
        if (!tag.IsOpen()) {
            if (fPoint && fPointKind == kind) EndPoint();
            return;
        }
        // A new start tag ends any previous point left open.
        EndPoint();
        fPoint = ReadCoordinates(tag, kind);
        fPointKind = kind;
        // An empty-element point such as <wpt .../> is complete at once.
        if (tag.fKind == TXmlTag::TKind::tkEmpty) EndPoint();
    }

    static TKELGPXPoint ReadCoordinates(const TXmlTag& tag, TPointKind kind) {
        static const TRegex kLat(Geodata::AttributePattern("lat"), TRegex::IgnoreCase | TRegex::DotAll);
        static const TRegex kLon(Geodata::AttributePattern("lon"), TRegex::IgnoreCase | TRegex::DotAll);
        std::string latText;
        std::string lonText;
        TKELGPXPoint point;
        // A missing or unparseable lat or lon raises, as does a value outside -90..90 or
        // -180..180; the range message quotes the attribute text.
        if (!Geodata::FindAttribute(kLat, tag.fAttributes, latText) ||
            !Geodata::FindAttribute(kLon, tag.fAttributes, lonText) ||
            !Geodata::ParseInvariantDouble(latText, point.fLatitude) ||
            !Geodata::ParseInvariantDouble(lonText, point.fLongitude)) {
            throw EKELConvertError(kind == TPointKind::pkWaypoint
                                       ? std::string("Invalid coordinate in GPX waypoint")
                                       : "Invalid coordinate in GPX " + std::string(ElementName(kind)));
        }
        if (point.fLatitude < -90 || point.fLatitude > 90 || point.fLongitude < -180 || point.fLongitude > 180)
            throw EKELConvertError("Invalid GPX coordinate: latitude=" + latText + " longitude=" + lonText);
        return point;
    }

    void EndPoint() {
        fField = TField::fdNone;
        if (!fPoint) return;
        TKELGPXPoint point = std::move(*fPoint);
        fPoint.reset();
        // Elevation stays as text until the point ends; text that does not parse leaves
        // fHasElevation false without an error.
        if (fElevationText && Geodata::ParseInvariantDouble(*fElevationText, point.fElevation))
            point.fHasElevation = true;
        fElevationText.reset();
        fPointNameSet = false;
        fPointTimeSet = false;
        // The bounds take every point when it ends, including the points of routes and segments
        // later dropped for having fewer than two points.
        Extend(point);
        switch (fPointKind) {
            case TPointKind::pkWaypoint: fData.fWaypoints.push_back(std::move(point)); break;
            case TPointKind::pkRoute: fRoute.fPoints.push_back(std::move(point)); break;
            case TPointKind::pkTrack: fSegment.push_back(std::move(point)); break;
        }
    }

    void Extend(const TKELGPXPoint& p) {
        if (!fData.fHasBounds) {
            fData.fMinLat = fData.fMaxLat = p.fLatitude;
            fData.fMinLon = fData.fMaxLon = p.fLongitude;
            fData.fHasBounds = true;
            return;
        }
        fData.fMinLat = std::min(fData.fMinLat, p.fLatitude);
        fData.fMaxLat = std::max(fData.fMaxLat, p.fLatitude);
        fData.fMinLon = std::min(fData.fMinLon, p.fLongitude);
        fData.fMaxLon = std::max(fData.fMaxLon, p.fLongitude);
    }

    void EndRoute() {
        if (!fInRoute) return;
        EndPoint();
        fInRoute = false;
        fRouteNameSet = false;
        // A route needs at least two points to be kept; fRoute is reset either way.
        if (fRoute.fPoints.size() >= 2) fRoutes.push_back(std::move(fRoute));
        fRoute = {};
    }

    void EndSegment() {
        if (!fInSegment) return;
        EndPoint();
        fInSegment = false;
        if (fSegment.size() >= 2)
            fTracks.push_back(TKELGPXPath{TKELGPXPathKind::gpkTrack, fTrackName.value_or(""), std::move(fSegment)});
        fSegment.clear();
    }

    void EndTrack() {
        if (!fInTrack) return;
        // Ending a track ends its open segment first.
        EndSegment();
        fInTrack = false;
    }

    std::string_view fText;
    TKELGPXData& fData;
    std::vector<TKELGPXPath> fRoutes;
    std::vector<TKELGPXPath> fTracks;

    // The point being read; empty between points.
    std::optional<TKELGPXPoint> fPoint;
    TPointKind fPointKind = TPointKind::pkWaypoint;
    // Kept as text until EndPoint parses it.
    std::optional<std::string> fElevationText;
    bool fPointNameSet = false;
    bool fPointTimeSet = false;

    bool fInRoute = false;
    TKELGPXPath fRoute;
    bool fRouteNameSet = false;

    bool fInTrack = false;
    bool fInSegment = false;
    std::optional<std::string> fTrackName;
    // Index in fTracks of the current track's first segment.
    std::size_t fTrackFirstPath = 0;
    std::vector<TKELGPXPoint> fSegment;

    TField fField = TField::fdNone;
    // Local name of the element whose text is being read; its end tag closes the field.
    std::string_view fFieldElement;
    std::size_t fFieldStart = 0;
};

}  // namespace

bool TLVXGPXParser::ParseFile(const std::string& fileName, TKELGPXData& aData) {
    Geodata::TFileText file;
    if (!file.Open(fileName)) throw EKELConvertError("GPX file not found: " + fileName);
    return ParseText(file.Text(), aData);
}

bool TLVXGPXParser::ParseText(std::string_view text, TKELGPXData& aData) {
    // The gpx element: its first start tag and its last end tag.
    Geodata::TXmlTagScanner scanner(text);
    TXmlTag root;
    bool found = false;
    while (!found && scanner.Next(root)) found = root.fKind == TXmlTag::TKind::tkOpen && root.Is("gpx");
    // The end tag is sought from just after the root start tag; without one the text is rejected.
    const std::size_t end = found ? Geodata::FindLastCloseTag(text, "gpx", root.fEnd) : std::string_view::npos;
    if (end == std::string_view::npos) throw EKELConvertError("The file does not contain a GPX document");

    TKELGPXData data;
    TGpxReader reader(text, data);
    reader.Read(root.fEnd, end);
    reader.Finish();
    // A file with no waypoints, whose every route and segment had fewer than two points, raises
    // here.
    if (data.fPaths.empty() && data.fWaypoints.empty())
        throw EKELConvertError("The GPX does not contain tracks, routes or waypoints");
    aData = std::move(data);
    return true;
}

}  // namespace Kel::Gpx
