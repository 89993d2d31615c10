/*
 * Imports GPX tracks and waypoints, or GML rings, into a document as a map layer, a data layer and
 * drawn items, then starts composing a map picture. Each public loader refuses a document that is
 * already composing, parses the file or text, and has PlanGPX or PlanGML work out placement, zoom
 * and shapes without touching the document. Apply opens one update bracket, snapshots the document
 * in TUndoImport and builds. If building throws, the snapshot is given back, the bracket is closed
 * and the error is rethrown. On success the bracket stays open and the mapping stays marked busy
 * for the host's completion call.
 */
#include "geodata/geo_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "core/colors.h"
#include "core/errors.h"
#include "core/rounding.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/measure.h"
#include "geodata/geo_placement.h"
#include "geodata/gml_crs.h"
#include "geodata/gml_parser.h"
#include "geodata/gpx_parser.h"
#include "geodata/web_mercator.h"
#include "items/lines/base_polyline.h"

namespace Kel::Geodata {

using Base::TKELGMLMapTarget;
using Base::TKELMapProvider;
using Base::TLVXBaseItem;
using Base::TLVXBaseLabel;
using Base::TLVXLayer;
using Types::TAlphaColor;
using Types::TKELayerOp;

namespace {

constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kBlue = 0xFF0000FF;
constexpr TAlphaColor kYellow = 0xFFFFFF00;

enum class TShapeKind : std::uint8_t { skPolyLine, skPolygon, skCircle };

// One item to create. Coordinates are interleaved x and y in base units, and a circle uses the
// first pair as its centre with fRadius.
struct TShape {
    TShapeKind fKind = TShapeKind::skPolyLine;
    TAlphaColor fColor = kRed;
    float fPenWidth = 0.5f;
    std::vector<std::int64_t> fCoordinates;  // x0, y0, x1, y1, ...
    std::int64_t fRadius = 0;                // circles
};

// Everything an import adds, worked out before the document changes.
struct TImportPlan {
    const char* fMapLayerName = "";
    const char* fDataLayerName = "";
    TAlphaColor fDataColor = kRed;
    float fDataPenWidth = 0.35f;
    TGeoPlacement fPlacement;
    TKELMapProvider fProvider = TKELMapProvider::mpOpenStreetMap;
    TKELGMLMapTarget fTarget = TKELGMLMapTarget::gmtLayerBackground;
    std::string fSourceFolder;
    std::vector<TShape> fShapes;
};

// Called before parsing, so a busy document is refused without reading the file.
void CheckNotComposing(const TLVXBaseLabel& document, const char* message) {
    if (document.IsComposingMap()) throw EKELInvalidOperation(message);
}

// to_chars writes the shortest form that reads back to the same double, with a point whatever the
// locale, so 48.5 reaches ComposeImage as 48.5.
std::string InvariantNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "%.3n": three decimals and thousands separated by commas.
std::string GroupedNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string digits(buffer, result.ptr);
    const bool negative = !digits.empty() && digits[0] == '-';
    std::size_t point = digits.find('.');
    if (point == std::string::npos) point = digits.size();
    // Commas go in leftwards from the decimal point, three digits at a time, so earlier insert
    // positions stay valid: 1234567.891 becomes 1,234,567.891. A leading minus is skipped, so
    // -1234.500 becomes -1,234.500.
    for (std::size_t i = point; i > (negative ? 4u : 3u); i -= 3) digits.insert(i - 3, ",");
    return digits;
}

// Appends to the document's layer list, which owns the layer; the pointer returned stays owned
// there and is kept by the composition state.
TLVXLayer* AddLayer(TLVXBaseLabel& document, const char* name) {
    auto& layers = document.LayerList();
    layers.push_back(std::make_unique<TLVXLayer>(&document, name, Types::kOpaqueBlack, Types::kOpaqueWhite));
    return layers.back().get();
}

TLVXBaseItem* CreateShape(TLVXBaseLabel& document, const TShape& shape) {
    // The highest index of the flat array: three points make six values, so 5.
    const auto last = static_cast<std::int32_t>(shape.fCoordinates.size()) - 1;
    TLVXBaseItem* item = nullptr;
    switch (shape.fKind) {
        case TShapeKind::skPolyLine: item = document.NewPolyLine(shape.fCoordinates.data(), last); break;
        case TShapeKind::skPolygon: item = document.NewPolygon(shape.fCoordinates.data(), last); break;
        case TShapeKind::skCircle:
            item = document.NewCircle(shape.fCoordinates[0], shape.fCoordinates[1], shape.fRadius);
            break;
    }
    // A null item throws, and Apply answers that by giving back everything built so far.
    if (item == nullptr) throw EKELNotAvailable("The host created no item for the imported geometry");
    item->SetColor(shape.fColor);
    item->SetPenWidth(shape.fPenWidth);
    // Only circles are filled, with yellow; any other item that casts to TLVX2DItem is set to
    // unfilled.
    if (auto* closed = dynamic_cast<Base::TLVX2DItem*>(item)) {
        const bool filled = shape.fKind == TShapeKind::skCircle;
        if (filled) closed->SetBackColor(kYellow);
        closed->SetFilled(filled);
    }
    return item;
}

// What the import may have to give back when creating its items fails.
class TUndoImport {
public:
    // Snapshots the settings the build changes. The active layer is kept one-based, the form
    // SetActiveLayer takes, since the build passes the layer count to make the last layer active.
    explicit TUndoImport(TLVXBaseLabel& document)
        : fDocument(document), fMode(document.GetEditorMode()), fUnits(document.GetUnits()),
          fScale(document.Measure().fDrawScale), fContinuous(document.Measure().fContinousPaper),
          fLabelName(document.Measure().fLabelName), fLayers(document.GetLayersCount()),
          fActive(document.LayerIdx(document.GetActiveLayer()) + 1), fFolder(document.ImageFolder()) {}

    void Created(TLVXBaseItem* item) { fItems.push_back(item); }

    // Deletes created items newest first, drops layers beyond the snapshot count (the import
    // appended its layers at the end) and restores the settings. Any exception is swallowed so
    // that Apply rethrows the build's own failure.
    void Restore() noexcept {
        try {
            for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) fDocument.DeleteItem(*it, true);
            auto& layers = fDocument.LayerList();
            while (static_cast<std::int32_t>(layers.size()) > fLayers) layers.pop_back();
            fDocument.SetEditorMode(fMode);
            fDocument.Measure().fDrawScale = fScale;
            fDocument.Measure().fContinousPaper = fContinuous;
            fDocument.Measure().fLabelName = fLabelName;
            fDocument.SetUnits(fUnits);
            fDocument.SetActiveLayer(fActive);
            fDocument.SetImageFolder(fFolder);
            fDocument.CheckBackLayer();
        } catch (...) {
            // Giving back is best effort: the original failure is what the caller hears.
        }
        // Cleared outside the try, so the document is no longer marked composing or busy even when
        // restoring fails part way.
        auto& composition = fDocument.MapComposition();
        composition.fComposing = false;
        composition.fMapLayer = composition.fDataLayer = nullptr;
        fDocument.Mapping().fBusy = false;
    }

private:
    TLVXBaseLabel& fDocument;
    Types::TKELEditorMode fMode;
    Types::TKELUnits fUnits;
    std::int64_t fScale;
    bool fContinuous;
    std::string fLabelName;
    std::int32_t fLayers;
    std::int32_t fActive;
    std::string fFolder;
    std::vector<TLVXBaseItem*> fItems;
};

void BuildLayersAndItems(TLVXBaseLabel& document, const TImportPlan& plan, TUndoImport& undo) {
    const TGeoPlacement& p = plan.fPlacement;
    // Any mode other than drawing or interactive is switched to drawing; Restore puts the old mode
    // back.
    if (document.GetEditorMode() != Types::TKELEditorMode::emDrawing &&
        document.GetEditorMode() != Types::TKELEditorMode::emInteractive)
        document.SetEditorMode(Types::TKELEditorMode::emDrawing);
    document.SetUnits(p.fUnits);
    document.Measure().SetDrawScale(p.fScale);

    TLVXLayer* map = AddLayer(document, plan.fMapLayerName);
    // The map layer is printed and exported but not given lopVisible or lopSelectable; it is
    // exported as background only for the background target.
    Types::TKELayerOps mapOptions{TKELayerOp::lopPrint, TKELayerOp::lopExport};
    if (plan.fTarget == TKELGMLMapTarget::gmtLayerBackground) mapOptions.Include(TKELayerOp::lopExportBack);
    map->SetOptions(mapOptions);
    map->fMapProvider = plan.fProvider;
    map->fZoom = static_cast<std::int16_t>(p.fZoom);
    map->fLatitude = p.fCenterLat;
    map->fLongitude = p.fCenterLon;
    map->fShowMapCenter = false;

    TLVXLayer* data = AddLayer(document, plan.fDataLayerName);
    data->SetOptions({TKELayerOp::lopVisible, TKELayerOp::lopPrint, TKELayerOp::lopSelectable, TKELayerOp::lopExport});
    data->SetColor(plan.fDataColor);
    data->SetBackColor(0);
    data->SetFill(false);
    data->SetPenWidth(plan.fDataPenWidth);
    // The data layer, added last, becomes the active layer before the shapes are created.
    document.SetActiveLayer(document.GetLayersCount());
    document.CheckBackLayer();

    // Each item is recorded as soon as it exists, so a failure part way deletes just the items
    // already made.
    for (const TShape& shape : plan.fShapes) undo.Created(CreateShape(document, shape));

    auto& c = document.MapComposition();
    c.fComposing = true;
    c.fTarget = plan.fTarget;
    c.fMapLayer = map;
    c.fDataLayer = data;
    c.fDrawScale = p.fScale;
    // The paper size is converted to Int64 before multiplying; a paper width of 210 at scale 1000
    // gives 210000.
    c.fPageWidth = static_cast<std::int64_t>(document.Measure().fPaperWidth) * p.fScale;
    c.fPageHeight = static_cast<std::int64_t>(document.Measure().fPaperHeight) * p.fScale;
    c.fUnits = p.fUnits;
    c.fImageFile.clear();
    c.fFailure.clear();
    auto& mapping = document.Mapping();
    mapping.UseProvider(plan.fProvider);
    mapping.fZoom = static_cast<std::int16_t>(p.fZoom);
    mapping.fLatitude = p.fCenterLat;
    mapping.fLongitude = p.fCenterLon;
    // Busy stays set after success; within this file only Restore clears it.
    mapping.fBusy = true;
    // A folder already set wins. Text imports pass no folder, so they leave it alone.
    if (document.ImageFolder().empty() && !plan.fSourceFolder.empty()) document.SetImageFolder(plan.fSourceFolder);
}

// Steps that change the document: one bracket, which the host's completion
// call ends (now, or once its map picture is ready).
bool Apply(TLVXBaseLabel& document, const TImportPlan& plan) {
    // The snapshot is taken before BeginUpdate, so it holds the state the caller had.
    TUndoImport undo(document);
    document.BeginUpdate();
    try {
        BuildLayersAndItems(document, plan, undo);
    } catch (...) {
        undo.Restore();
        document.EndUpdate();
        throw;
    }
    const TGeoPlacement& p = plan.fPlacement;
    try {
        document.ComposeImage(InvariantNumber(p.fCenterLat), InvariantNumber(p.fCenterLon), p.fZoom, p.fWidthPx,
                              p.fHeightPx);
    } catch (const std::exception& e) {
        document.GMLMapImageFailed(e.what());
    }
    return true;
}

// The parent folder of the absolute path, or empty when the path cannot be made absolute.
std::string FolderOf(const std::string& fileName) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(fileName, ec);
    return ec ? std::string() : absolute.parent_path().string();
}

void PlanGPX(TLVXBaseLabel& document, const Gpx::TKELGPXData& data, std::int32_t zoom, TImportPlan& plan) {
    // Zero asks for an automatic zoom; any other value must lie in the allowed range.
    if (zoom != 0 && (zoom < Gpx::kMinZoom || zoom > Gpx::kMaxZoom))
        throw EKELArgumentOutOfRange("Zoom must be zero (automatic) or between " + std::to_string(Gpx::kMinZoom) +
                                     " and " + std::to_string(Gpx::kMaxZoom));
    const auto& measure = document.Measure();
    TGeoPlacement& p = plan.fPlacement;
    PaperPixels(measure.fPaperWidth, measure.fPaperHeight, p);
    p.fCenterLat = (data.fMinLat + data.fMaxLat) / 2;
    p.fCenterLon = (data.fMinLon + data.fMaxLon) / 2;
    p.fZoom = zoom;
    // For an automatic zoom, the box corners are projected and the zoom is fitted to their pixel
    // width and height. The centre becomes the projected midpoint turned back into degrees, rather
    // than the midpoint of the degrees.
    if (zoom == 0) {
        const double x1 = LonToPixelX(data.fMinLon, 256), x2 = LonToPixelX(data.fMaxLon, 256);
        const double y1 = LatToPixelY(data.fMaxLat, 256), y2 = LatToPixelY(data.fMinLat, 256);
        p.fZoom = FitZoom(std::abs(x2 - x1), std::abs(y2 - y1), p);
        p.fCenterLon = PixelXToLon((x1 + x2) / 2, 256);
        p.fCenterLat = PixelYToLat((y1 + y2) / 2, 256);
    }
    // GPX passes -1 as the extent; GML passes a metric extent when it has one.
    Place(measure.fPaperWidth, measure.fPaperHeight, measure.MaxDrawScale(), "GPX", -1, p);

    plan.fMapLayerName = "GPX map";
    plan.fDataLayerName = "GPX tracks";
    plan.fDataColor = kBlue;
    plan.fDataPenWidth = 0.5f;
    // A polyline holds a bounded number of vertices (its record counts them
    // in 16 bits); a longer path continues in the next one from its last vertex.
    constexpr std::size_t kMax = Base::TLVXBasePolyLine::kMaxVertices;
    for (const auto& path : data.fPaths) {
        // Routes are drawn in red and other paths in blue.
        const TAlphaColor color = path.fKind == Gpx::TKELGPXPathKind::gpkRoute ? kRed : kBlue;
        // Chunks step by one less than the limit, so each chunk starts on the last vertex of the
        // one before: with a limit of 4, ten points give 0 to 3, 3 to 6 and 6 to 9. A path of
        // fewer than two points makes no shape.
        for (std::size_t first = 0; first + 1 < path.fPoints.size(); first += kMax - 1) {
            const std::size_t end = std::min(path.fPoints.size(), first + kMax);
            TShape shape{TShapeKind::skPolyLine, color, 0.5f, {}, 0};
            shape.fCoordinates.reserve((end - first) * 2);
            for (std::size_t i = first; i < end; ++i) {
                shape.fCoordinates.push_back(p.ModelX(path.fPoints[i].fLongitude));
                shape.fCoordinates.push_back(p.ModelY(path.fPoints[i].fLatitude));
            }
            plan.fShapes.push_back(std::move(shape));
        }
    }
    // Waypoint circles grow with the scale: a scale of 2 gives a radius of 3000.
    const std::int64_t radius = Utils::Round(static_cast<double>(p.fScale) * 1500.0);
    for (const auto& point : data.fWaypoints)
        plan.fShapes.push_back(
            TShape{TShapeKind::skCircle, kRed, 0.35f, {p.ModelX(point.fLongitude), p.ModelY(point.fLatitude)}, radius});
}

void PlanGML(TLVXBaseLabel& document, const Gml::TKELGMLData& data, std::int32_t zoom, TImportPlan& plan) {
    // Unlike GPX there is no automatic zoom: the value is required and caps the fitted one.
    if (zoom < Gpx::kMinZoom || zoom > Gpx::kMaxZoom)
        throw EKELArgumentOutOfRange("Zoom must be between " + std::to_string(Gpx::kMinZoom) + " and " +
                                     std::to_string(Gpx::kMaxZoom));
    const auto& measure = document.Measure();
    TGeoPlacement& p = plan.fPlacement;
    PaperPixels(measure.fPaperWidth, measure.fPaperHeight, p);

    // Rings over the vertex limit fail the whole import before any conversion, naming the ring
    // counted from 1; GML rings are not split as GPX paths are.
    for (std::size_t i = 0; i < data.fRings.size(); ++i)
        if (data.fRings[i].size() > static_cast<std::size_t>(Base::TLVXBasePolyLine::kMaxVertices))
            throw EKELError("GML ring " + std::to_string(i + 1) + " has " + std::to_string(data.fRings[i].size()) +
                            " points; a polygon holds at most " +
                            std::to_string(Base::TLVXBasePolyLine::kMaxVertices));
    std::vector<std::vector<Gml::TLatLon>> rings;
    rings.reserve(data.fRings.size());
    // Starts inverted so that the first converted point sets all four sides.
    TGeoBox box{90, -90, 180, -180};
    for (const auto& ring : data.fRings) {
        auto& converted = rings.emplace_back();
        converted.reserve(ring.size());
        for (const auto& point : ring) {
            // The EPSG code and the document's transform callback turn each point into latitude
            // and longitude.
            const auto ll = Gml::ToLatLon(data.fEPSG, point.fX, point.fY, document.fOnGMLCoordinateTransform);
            box.fMinLat = std::min(box.fMinLat, ll.fLatitude);
            box.fMaxLat = std::max(box.fMaxLat, ll.fLatitude);
            box.fMinLon = std::min(box.fMinLon, ll.fLongitude);
            box.fMaxLon = std::max(box.fMaxLon, ll.fLongitude);
            converted.push_back(ll);
        }
    }
    p.fCenterLat = (box.fMinLat + box.fMaxLat) / 2;
    p.fCenterLon = (box.fMinLon + box.fMaxLon) / 2;
    const double cx = LonToPixelX(p.fCenterLon, 256), cy = LatToPixelY(p.fCenterLat, 256);
    double dx = 0, dy = 0;
    // dx and dy are the largest pixel distances from the centre; they are doubled for the fit so
    // that the zoom covers both sides.
    for (const auto& ring : rings)
        for (const auto& ll : ring) {
            dx = std::max(dx, std::abs(LonToPixelX(ll.fLongitude, 256) - cx));
            dy = std::max(dy, std::abs(LatToPixelY(ll.fLatitude, 256) - cy));
        }
    p.fZoom = std::min(zoom, FitZoom(2 * dx, 2 * dy, p));
    // Only metric projected sources give an extent, the larger of their width and height in source
    // units; all others give -1.
    const double extent = Gml::IsMetricProjected(data.fEPSG)
                              ? std::max(data.fMaxX - data.fMinX, data.fMaxY - data.fMinY)
                              : -1;
    Place(measure.fPaperWidth, measure.fPaperHeight, measure.MaxDrawScale(), "GML", extent, p);

    double largest = 0;
    for (const auto& ring : rings)
        for (const auto& ll : ring)
            largest = std::max({largest, std::abs(p.OffsetX(ll.fLongitude)), std::abs(p.OffsetY(ll.fLatitude))});
    // room is how far Int64 still reaches above the larger origin, and an offset at or past it
    // fails the import. The message divides by a million because, at 1000 points per millimetre, a
    // metre is a million points.
    const double room = static_cast<double>(std::numeric_limits<std::int64_t>::max() -
                                            std::max(p.fOriginX, p.fOriginY));
    if (largest >= room)
        throw EKELError("The GML coordinates require more than the Int64 base range (1000 points = 1 mm). "
                        "Maximum offset is " + GroupedNumber(room / 1e6) + " m; the file was not loaded.");

    plan.fMapLayerName = "GML map";
    plan.fDataLayerName = "GML parcels";
    plan.fDataColor = kRed;
    plan.fDataPenWidth = 0.35f;
    // One red polygon per ring, in source order.
    for (const auto& ring : rings) {
        TShape shape{TShapeKind::skPolygon, kRed, 0.35f, {}, 0};
        shape.fCoordinates.reserve(ring.size() * 2);
        for (const auto& ll : ring) {
            shape.fCoordinates.push_back(p.ModelX(ll.fLongitude));
            shape.fCoordinates.push_back(p.ModelY(ll.fLatitude));
        }
        plan.fShapes.push_back(std::move(shape));
    }
}

}  // namespace

}  // namespace Kel::Geodata

namespace Kel::Gpx {

namespace {

constexpr const char* kGpxBusy = "A map image is already being composed";

// Planning can throw before the document changes; only Apply touches the document.
bool Load(Base::TLVXBaseLabel& document, const TKELGPXData& data, std::int32_t zoom, Base::TKELMapProvider provider,
          Base::TKELGMLMapTarget target, std::string folder) {
    Geodata::TImportPlan plan;
    plan.fProvider = provider;
    plan.fTarget = target;
    plan.fSourceFolder = std::move(folder);
    Geodata::PlanGPX(document, data, zoom, plan);
    return Geodata::Apply(document, plan);
}

}  // namespace

// The file's folder becomes the image folder when the document has none.
bool LoadFromGPX(Base::TLVXBaseLabel& document, const std::string& fileName, std::int32_t zoom,
                 Base::TKELMapProvider provider, Base::TKELGMLMapTarget target) {
    Geodata::CheckNotComposing(document, kGpxBusy);
    TKELGPXData data;
    TLVXGPXParser::ParseFile(fileName, data);
    return Load(document, data, zoom, provider, target, Geodata::FolderOf(fileName));
}

// Text has no folder, so the image folder is left as it is.
bool LoadFromGPXText(Base::TLVXBaseLabel& document, std::string_view text, std::int32_t zoom,
                     Base::TKELMapProvider provider, Base::TKELGMLMapTarget target) {
    Geodata::CheckNotComposing(document, kGpxBusy);
    TKELGPXData data;
    TLVXGPXParser::ParseText(text, data);
    return Load(document, data, zoom, provider, target, {});
}

}  // namespace Kel::Gpx

namespace Kel::Gml {

namespace {

constexpr const char* kGmlBusy = "A GML map image is already being composed";

// The same steps as the GPX Load, with GML planning.
bool Load(Base::TLVXBaseLabel& document, const TKELGMLData& data, std::int32_t zoom, Base::TKELMapProvider provider,
          Base::TKELGMLMapTarget target, std::string folder) {
    Geodata::TImportPlan plan;
    plan.fProvider = provider;
    plan.fTarget = target;
    plan.fSourceFolder = std::move(folder);
    Geodata::PlanGML(document, data, zoom, plan);
    return Geodata::Apply(document, plan);
}

}  // namespace

bool LoadFromGML(Base::TLVXBaseLabel& document, const std::string& fileName, std::int32_t zoom,
                 Base::TKELMapProvider provider, Base::TKELGMLMapTarget target) {
    Geodata::CheckNotComposing(document, kGmlBusy);
    TKELGMLData data;
    TLVXGMLParser::ParseFile(fileName, data);
    return Load(document, data, zoom, provider, target, Geodata::FolderOf(fileName));
}

bool LoadFromGMLText(Base::TLVXBaseLabel& document, std::string_view text, std::int32_t zoom,
                     Base::TKELMapProvider provider, Base::TKELGMLMapTarget target) {
    Geodata::CheckNotComposing(document, kGmlBusy);
    TKELGMLData data;
    TLVXGMLParser::ParseText(text, data);
    return Load(document, data, zoom, provider, target, {});
}

}  // namespace Kel::Gml
