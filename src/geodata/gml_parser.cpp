/*
 * Reads GML text into rings of coordinates plus their bounding box. ParseText makes two passes
 * with the tag scanner. The first, ExtractEPSG, finds the coordinate system from srsName
 * attributes. The second cuts out each posList start/end pair, splits it into blank-separated
 * values with ReadRing and widens the box through Extend. Results are built in a local TKELGMLData
 * and moved into aData only after every check has passed, so a call that raises leaves aData as it
 * was.
 */
#include "geodata/gml_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "geodata/file_text.h"
#include "geodata/geo_errors.h"
#include "geodata/xml_scan.h"

namespace Kel::Gml {

using Diagramparsers::detail::TRegex;
using Diagramparsers::detail::TRegexMatch;
using Geodata::EKELConvertError;
using Geodata::TXmlTag;

namespace {

constexpr unsigned kOptions = TRegex::IgnoreCase | TRegex::DotAll;

// The code of an srsName value: the digits after the last ':' or '/' that
// follows "EPSG" ("EPSG:25830", "urn:ogc:def:crs:EPSG::25830",
// ".../def/crs/EPSG/0/25830"); 0 for none, kCRS84 for a CRS84 name.
std::int32_t CodeOf(std::string_view value, bool& isCrs84) {
    // The greedy .* makes the group the digits after the last ':' or '/'. Both patterns require
    // the name to end there, apart from trailing blanks.
    static const TRegex kEpsg(R"(EPSG[:/](?:.*[:/])?(\d+)\s*$)", kOptions);
    static const TRegex kCrs84(R"(CRS:?84\s*$)", kOptions);
    TRegexMatch match;
    if (kEpsg.Search(value, &match)) {
        const std::string_view digits = match.Group(1);
        std::int32_t code = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
        // A code that overflows, is zero or has trailing characters is not taken; the value is
        // then tried as a CRS84 name.
        if (ec == std::errc() && end == digits.data() + digits.size() && code > 0) return code;
    }
    // isCrs84 only ever turns true, so a CRS84 name seen in any earlier srsName is remembered.
    isCrs84 = isCrs84 || kCrs84.IsMatch(value);
    return 0;
}

// Every byte up to space, control characters included, separates values; bytes above 127 count as
// value characters.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Calls aTake(value) for each run of non-blank characters, in order.
template <class Take>
void ForEachValue(std::string_view text, Take&& aTake) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !IsBlank(text[pos])) ++pos;
        // A false return from aTake stops the walk.
        if (pos > start && !aTake(text.substr(start, pos - start))) return;
    }
}

std::int32_t DimensionOf(std::string_view attributes) {
    static const TRegex kSrsDimension(Geodata::AttributePattern("srsDimension"), kOptions);
    static const TRegex kDimension(Geodata::AttributePattern("dimension"), kOptions);
    std::string value;
    // srsDimension wins over dimension. With neither, or with a value that is not a whole number,
    // dimension 2 is assumed; a parsed value below 2 makes ReadRing drop the list.
    if (!Geodata::FindAttribute(kSrsDimension, attributes, value) &&
        !Geodata::FindAttribute(kDimension, attributes, value))
        return 2;
    std::int32_t dimension = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dimension);
    return (ec == std::errc() && end == value.data() + value.size()) ? dimension : 2;
}

// One posList's ring, or an empty one when the list is to be ignored.
TKELGMLRing ReadRing(std::string_view attributes, std::string_view content) {
    const std::int32_t dimension = DimensionOf(attributes);
    if (dimension < 2) return {};
    std::size_t count = 0;
    // The first pass only counts values, so the ring can be sized before any parsing.
    ForEachValue(content, [&count](std::string_view) {
        ++count;
        return true;
    });
    // Trailing values that do not fill a whole point are dropped: dimension 3 with 10 values gives
    // 3 points, and the tenth value is never read.
    const std::size_t points = count / static_cast<std::size_t>(dimension);
    if (points < 3) return {};
    TKELGMLRing ring(points);
    std::size_t index = 0;
    ForEachValue(content, [&](std::string_view value) {
        const std::size_t point = index / static_cast<std::size_t>(dimension);
        const std::size_t axis = index % static_cast<std::size_t>(dimension);
        ++index;
        if (point >= points) return false;
        // Only the first two axes are parsed; a third, such as a height, is skipped without being
        // checked.
        if (axis < 2) {
            double v = 0;
            if (!Geodata::ParseInvariantDouble(value, v))
                throw EKELConvertError("Invalid coordinate in GML posList at point " + std::to_string(point + 1));
            (axis == 0 ? ring[point].fX : ring[point].fY) = v;
        }
        return true;
    });
    // A closing point that repeats the first within 1e-8 is removed only when the ring has more
    // than three points. A closed triangle of four points thus becomes three, and no ring drops
    // below three.
    if (ring.size() > 3 && std::abs(ring.back().fX - ring.front().fX) <= 1e-8 &&
        std::abs(ring.back().fY - ring.front().fY) <= 1e-8)
        ring.pop_back();
    return ring;
}

void Extend(TKELGMLData& data, const TKELGMLRing& ring, bool first) {
    for (const auto& p : ring) {
        // first seeds the box from the first point of the first ring kept; later rings only widen
        // it.
        if (first) {
            data.fMinX = data.fMaxX = p.fX;
            data.fMinY = data.fMaxY = p.fY;
            first = false;
            continue;
        }
        data.fMinX = std::min(data.fMinX, p.fX);
        data.fMaxX = std::max(data.fMaxX, p.fX);
        data.fMinY = std::min(data.fMinY, p.fY);
        data.fMaxY = std::max(data.fMaxY, p.fY);
    }
}

}  // namespace

std::int32_t TLVXGMLParser::ExtractEPSG(std::string_view text) {
    static const TRegex kSrsName(Geodata::AttributePattern("srsName"), kOptions);
    Geodata::TXmlTagScanner scanner(text);
    TXmlTag tag;
    std::string value;
    bool crs84 = false;
    while (scanner.Next(tag)) {
        if (!tag.IsOpen() || !Geodata::FindAttribute(kSrsName, tag.fAttributes, value)) continue;
        // The first srsName naming an EPSG code wins. CRS84 is reported only when no EPSG code
        // appears anywhere, even if the CRS84 name came first.
        if (const std::int32_t code = CodeOf(value, crs84); code != 0) return code;
    }
    return crs84 ? kCRS84 : 0;
}

bool TLVXGMLParser::ParseFile(const std::string& fileName, TKELGMLData& aData) {
    Geodata::TFileText file;
    if (!file.Open(fileName)) throw EKELConvertError("GML file not found: " + fileName);
    return ParseText(file.Text(), aData);
}

bool TLVXGMLParser::ParseText(std::string_view text, TKELGMLData& aData) {
    TKELGMLData data;
    data.fEPSG = ExtractEPSG(text);
    // The code is needed before the rings, as every ring is read in that one system.
    if (data.fEPSG == 0) throw EKELConvertError("The GML does not declare an EPSG coordinate system");

    Geodata::TXmlTagScanner scanner(text);
    TXmlTag tag;
    bool open = false;  // a posList start tag waits for its end
    TXmlTag start;
    while (scanner.Next(tag)) {
        if (!tag.Is("posList")) continue;
        if (tag.fKind == TXmlTag::TKind::tkClose) {
            if (!open) continue;
            open = false;
            // The value list is the content between the start tag's end and the end tag's start.
            TKELGMLRing ring = ReadRing(start.fAttributes, text.substr(start.fEnd, tag.fStart - start.fEnd));
            // Lists with fewer than three points or a dimension below 2 are skipped without error.
            if (ring.empty()) continue;
            Extend(data, ring, data.fRings.empty());
            data.fRings.push_back(std::move(ring));
        } else {
            // A posList never closed is dropped when the next one starts.
            open = tag.fKind == TXmlTag::TKind::tkOpen;
            // An empty-element posList sets open to false, so it yields no ring.
            start = tag;
        }
    }
    // Raises when no list survived.
    if (data.fRings.empty()) throw EKELConvertError("The GML does not contain polygon posList coordinates");
    aData = std::move(data);
    return true;
}

}  // namespace Kel::Gml
