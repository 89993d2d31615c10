// GPX and GML imported onto the reference host's document: zoom, scale,
// units, layers and every vertex against the independent placement; the
// composition state and both completion calls; refusals that leave the
// document exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/measure.h"
#include "geodata/geo_errors.h"
#include "geodata/geo_import.h"
#include "geodata/gml_crs.h"
#include "geodata/gml_parser.h"
#include "host/host_document.h"
#include "items/shapes/base_circle.h"
#include "items/shapes/base_image.h"
#include "independent_placement.h"

namespace Kel::Testing {
namespace {

using Base::TKELGMLMapTarget;
using Base::TKELMapProvider;
using Types::TKELayerOp;
using namespace Kel::Testing::Geodata;

// The reference host with a map composer the test steers.
class TMapHost : public Host::THostLabel {
public:
    // Hold leaves the map composition pending so a test completes or fails it by hand, Ready calls
    // GMLMapImageReady(fImage) from inside ComposeImage before it returns, and Raise throws after
    // the arguments are recorded, which the tests expect to end as the composition's failure text.
    enum class TMode { Hold, Ready, Raise };
    TMode fMode = TMode::Hold;
    std::string fImage;
    // Counts ComposeImage calls; the refusal table expects zero, showing that a rejected import
    // never reached the composer.
    int fCalls = 0;
    std::string fLatitude, fLongitude;
    // fZoom starts at -1, which no accepted zoom (0 to 20) equals, so a composer that was never
    // called stays distinguishable.
    int fZoom = -1, fWidth = 0, fHeight = 0;
    // Makes NewCircle throw; the waypoint circle is created after the route and track polylines,
    // so the refusal table uses this to fail an import partway through item creation.
    bool fFailCircles = false;

    // Records every argument before acting on fMode, so even a composition that completes or
    // throws inside this call leaves the request readable for the test.
    void ComposeImage(const std::string& latitude, const std::string& longitude, std::int32_t zoom,
                      std::int32_t widthPx, std::int32_t heightPx) override {
        ++fCalls;
        fLatitude = latitude;
        fLongitude = longitude;
        fZoom = zoom;
        fWidth = widthPx;
        fHeight = heightPx;
        // Completing here, while the import is still inside ComposeImage, checks that the import
        // tolerates a completion that arrives before the request returns.
        if (fMode == TMode::Ready) GMLMapImageReady(fImage);
        if (fMode == TMode::Raise) throw EKELError("no network");
    }
    Base::TLVXBaseItem* NewCircle(std::int64_t x, std::int64_t y, std::int64_t r) override {
        if (fFailCircles) throw EKELNotAvailable("no circles today");
        return THostLabel::NewCircle(x, y, r);
    }
};

// One waypoint, a two-point route and a three-point track; the track's first and last points span
// the whole box (latitude 40.4100 to 40.4250, longitude -3.7200 to -3.6900), which the first test
// passes to ExpectedForBox.
const char* kTrack = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="40.4168" lon="-3.7038"><name>Sol</name></wpt>
  <rte><name>Walk</name><rtept lat="40.4150" lon="-3.7100"/><rtept lat="40.4190" lon="-3.7000"/></rte>
  <trk><name>Ride</name><trkseg>
    <trkpt lat="40.4100" lon="-3.7200"><ele>650</ele></trkpt>
    <trkpt lat="40.4200" lon="-3.6950"><ele>660</ele></trkpt>
    <trkpt lat="40.4250" lon="-3.6900"><ele>655</ele></trkpt>
  </trkseg></trk>
</gpx>)";

struct TLatLonPoint {
    double fLat, fLon;
};

// Builds the expected placement from the helpers alone: the box corners go to Mercator,
// FittingZoom gets the two spans against the w by h page, the centre is taken, and CompleteScale
// fills the scale and origin from that.
TExpectedPlacement ExpectedForBox(double minLat, double maxLat, double minLon, double maxLon, std::int64_t w,
                                  std::int64_t h) {
    TExpectedPlacement e;
    const auto sw = ToMercator(minLat, minLon), ne = ToMercator(maxLat, maxLon);
    e.fZoom = FittingZoom(ne.fX - sw.fX, ne.fY - sw.fY, w, h);
    e.fCenterLon = (minLon + maxLon) / 2;
    // The centre latitude is the inverse of the Mercator Y midpoint, not the mean of the two
    // latitudes, so it sits slightly off the arithmetic middle.
    e.fCenterLat = FromMercatorY((sw.fY + ne.fY) / 2);
    CompleteScale(e, w, h);
    return e;
}

// The ASSERT on the count returns before the loop when sizes differ, so the indexing stays in
// range; SCOPED_TRACE tags each failure with the vertex index.
void ExpectVertices(const Base::TLVXBaseItem& item, const std::vector<TLatLonPoint>& points,
                    const TExpectedPlacement& e, double tolerance) {
    ASSERT_EQ(item.Points().size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(item.Points()[i].bX), e.X(points[i].fLon), tolerance);
        EXPECT_NEAR(static_cast<double>(item.Points()[i].bY), e.Y(points[i].fLat), tolerance);
    }
}

TEST(GpxImport, KnownTrackLandsWhereTheIndependentPlacementSays) {
    TMapHost doc;
    // A zoom of 0 asks for automatic zoom, as the refusal messages below state.
    ASSERT_TRUE(Gpx::LoadFromGPXText(doc, kTrack, 0, TKELMapProvider::mpOpenTopo, TKELGMLMapTarget::gmtLayerBackground));
    // These sizes match the page that the composition later reports as 210000 and 297000 times the
    // draw scale.
    const std::int64_t w = 210000, h = 297000;
    const auto e = ExpectedForBox(40.4100, 40.4250, -3.7200, -3.6900, w, h);

    EXPECT_EQ(doc.GetEditorMode(), Types::TKELEditorMode::emDrawing);
    EXPECT_EQ(doc.Measure().fDrawScale, e.fScale);
    // At 1 cm = 10000 base units, 297000 is 0.297 m of paper, so this is the ground length of the
    // long side; for example, a scale of 5000 gives 1485 m and therefore metres.
    const double extent = 0.297 * static_cast<double>(e.fScale);
    EXPECT_EQ(doc.GetUnits(), extent >= 10 ? Types::TKELUnits::unM : Types::TKELUnits::unDM);
    EXPECT_EQ(doc.fZoom, e.fZoom);
    // The composer is asked for the paper size converted by PaperPixels, not for the size in base
    // units.
    EXPECT_EQ(doc.fWidth, PaperPixels(w));
    EXPECT_EQ(doc.fHeight, PaperPixels(h));
    // The centre reaches the composer as strings; it is parsed back and compared to 1e-9 degrees.
    EXPECT_NEAR(std::stod(doc.fLatitude), e.fCenterLat, 1e-9);
    EXPECT_NEAR(std::stod(doc.fLongitude), e.fCenterLon, 1e-9);

    // Polylines are added before circles, so the waypoint comes last even though it is first in
    // the file.
    ASSERT_EQ(doc.GetItemsCount(), 3);  // route, track, then the waypoint
    const auto* route = doc.GetItem(1);
    const auto* track = doc.GetItem(2);
    EXPECT_EQ(route->GetColor(), 0xFFFF0000u);
    EXPECT_EQ(track->GetColor(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(track->GetPenWidth(), 0.5f);
    // A tolerance of 2 base units allows only rounding when projected positions become integer
    // coordinates.
    ExpectVertices(*route, {{40.4150, -3.7100}, {40.4190, -3.7000}}, e, 2);
    ExpectVertices(*track, {{40.4100, -3.7200}, {40.4200, -3.6950}, {40.4250, -3.6900}}, e, 2);

    const auto* sol = dynamic_cast<const Base::TLVXBaseCircle*>(doc.GetItem(3));
    ASSERT_NE(sol, nullptr);
    // The radius is a fixed 1500 paper units times the draw scale, rounded, so the waypoint keeps
    // the same printed size at every scale.
    EXPECT_EQ(sol->GetBaseRadio(), std::llround(e.fScale * 1500.0));
    EXPECT_NEAR(static_cast<double>(sol->GetBaseCenterX()), e.X(-3.7038), 2);
    EXPECT_NEAR(static_cast<double>(sol->GetBaseCenterY()), e.Y(40.4168), 2);
    EXPECT_EQ(sol->GetBackColor(), 0xFFFFFF00u);
    EXPECT_TRUE(sol->GetFilled());

    // The page's middle is the centre of the data's box.
    EXPECT_EQ(e.fOriginX, w * e.fScale / 2);
}

// Zoom 15 is given explicitly so the map layer and the mapping record carry it unchanged.
TEST(GpxImport, LayersAndCompositionStateUntilTheHostCompletes) {
    TMapHost doc;
    Gpx::LoadFromGPXText(doc, kTrack, 15, TKELMapProvider::mpCartoDB, TKELGMLMapTarget::gmtLayerBackground);
    // The document's own layer stays first; the import appends the map layer at index 2 and the
    // data layer at index 3.
    ASSERT_EQ(doc.GetLayersCount(), 3);
    const auto* map = doc.GetLayer(2);
    const auto* data = doc.GetLayer(3);
    EXPECT_EQ(map->GetName(), "GPX map");
    EXPECT_EQ(data->GetName(), "GPX tracks");
    // The map layer starts without lopVisible and lopMap; both are added only when the image
    // arrives, further on in this test.
    EXPECT_EQ(map->GetOptions(), (Types::TKELayerOps{TKELayerOp::lopPrint, TKELayerOp::lopExport, TKELayerOp::lopExportBack}));
    EXPECT_EQ(map->fZoom, 15);
    EXPECT_EQ(map->fMapProvider, TKELMapProvider::mpCartoDB);
    EXPECT_FALSE(map->fShowMapCenter);
    EXPECT_EQ(data->GetOptions(), (Types::TKELayerOps{TKELayerOp::lopVisible, TKELayerOp::lopPrint,
                                                      TKELayerOp::lopSelectable, TKELayerOp::lopExport}));
    EXPECT_EQ(data->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(data->GetBackColor(), 0u);
    EXPECT_FALSE(data->GetFill());
    EXPECT_FLOAT_EQ(data->GetPenWidth(), 0.5f);
    // The data layer is made active, not the map layer, so later drawing lands on the tracks.
    EXPECT_EQ(doc.GetActiveLayer(), data);

    EXPECT_TRUE(doc.IsComposingMap());
    // lsUpdating stays set for as long as composition is pending and is cleared by either
    // completion call.
    EXPECT_TRUE(doc.HasState(Types::TLavixState::lsUpdating));  // the import's bracket waits for the map
    EXPECT_TRUE(doc.Mapping().fBusy);
    EXPECT_EQ(doc.Mapping().fProvider, TKELMapProvider::mpCartoDB);
    EXPECT_TRUE(doc.Mapping().fProviders.Contains(TKELMapProvider::mpCartoDB));
    const auto scale = doc.Measure().fDrawScale;
    // The page that the composition describes is the paper size times the draw scale, in drawing
    // units.
    EXPECT_EQ(doc.MapComposition().fPageWidth, 210000 * scale);
    EXPECT_EQ(doc.MapComposition().fPageHeight, 297000 * scale);

    // A second import waits for the first.
    const std::string before = doc.GetJsonString(true);
    try {
        Gpx::LoadFromGPXText(doc, kTrack, 0, TKELMapProvider::mpESRI, TKELGMLMapTarget::gmtLayerBackground);
        FAIL();
    } catch (const EKELInvalidOperation& e) {
        EXPECT_EQ(std::string(e.what()), "A map image is already being composed");
    }
    // A GML import meets the same refusal with its own message while the GPX map is still pending.
    try {
        Gml::LoadFromGMLText(doc, "<a srsName='EPSG:3857'><posList>0 0 1 0 1 1</posList></a>", 20,
                             TKELMapProvider::mpESRI, TKELGMLMapTarget::gmtLayerBackground);
        FAIL();
    } catch (const EKELInvalidOperation& e) {
        EXPECT_EQ(std::string(e.what()), "A GML map image is already being composed");
    }
    EXPECT_EQ(doc.GetJsonString(true), before);

    // The map arrives: the layer carries it and becomes the background.
    const auto folder = std::filesystem::temp_directory_path() / "lavix_geodata_ready";
    std::filesystem::create_directories(folder);
    doc.SetImageFolder(folder.string());
    // The completion is given a file that exists; its content is only a few bytes of text.
    std::ofstream(folder / "map.png") << "png";
    // In Hold mode nothing has completed yet, so the test delivers the image itself.
    doc.GMLMapImageReady((folder / "map.png").string());
    EXPECT_FALSE(doc.IsComposingMap());
    EXPECT_FALSE(doc.HasState(Types::TLavixState::lsUpdating));
    EXPECT_FALSE(doc.Mapping().fBusy);
    EXPECT_TRUE(map->HasOption(TKELayerOp::lopMap));
    EXPECT_TRUE(map->HasOption(TKELayerOp::lopVisible));
    EXPECT_EQ(map->GetFileImg(), "map.png");
    EXPECT_EQ(map->GetImageType(), Base::TKELImgType::itPng);
    // The map layer becomes the background while the data layer stays active.
    EXPECT_EQ(doc.BackLayerIndex(), 2);
    EXPECT_EQ(doc.GetActiveLayer(), data);
    EXPECT_EQ(doc.Measure().fDrawScale, scale);
    // The map survives a save as the layer's mapping record.
    EXPECT_NE(doc.GetJsonString(true).find("\"Mapping\""), std::string::npos);
    // Later completions are ignored.
    doc.GMLMapImageFailed("late");
    EXPECT_TRUE(doc.MapComposition().fFailure.empty());
    std::filesystem::remove_all(folder);
}

// Covers both ways a map can fail: a later GMLMapImageFailed call (Hold), or ComposeImage throwing
// during the import (Raise); in each case the import itself returns and its three items stay.
TEST(GpxImport, FailedMapLeavesTheDataUsable) {
    for (const auto mode : {TMapHost::TMode::Hold, TMapHost::TMode::Raise}) {
        TMapHost doc;
        doc.fMode = mode;
        Gpx::LoadFromGPXText(doc, kTrack, 0, TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtLayerBackground);
        if (mode == TMapHost::TMode::Hold) doc.GMLMapImageFailed("404 Not Found");
        EXPECT_FALSE(doc.IsComposingMap());
        EXPECT_FALSE(doc.HasState(Types::TLavixState::lsUpdating));
        EXPECT_EQ(doc.MapComposition().fFailure, mode == TMapHost::TMode::Hold ? "404 Not Found" : "no network");
        // A failed map leaves its layer neither visible nor marked as a map, and BackLayerIndex
        // reports -1 for no background.
        EXPECT_FALSE(doc.GetLayer(2)->HasOption(TKELayerOp::lopVisible));
        EXPECT_FALSE(doc.GetLayer(2)->HasOption(TKELayerOp::lopMap));
        EXPECT_TRUE(doc.GetLayer(3)->HasOption(TKELayerOp::lopVisible));
        EXPECT_EQ(doc.GetActiveLayer(), doc.GetLayer(3));
        EXPECT_EQ(doc.BackLayerIndex(), -1);
        EXPECT_EQ(doc.GetItemsCount(), 3);
    }
}

// A plain host's ComposeImage refuses, yet the import still returns true and the composition ends
// at once with a failure text.
TEST(GpxImport, EngineWithoutMapsCompletesWithoutOne) {
    Host::THostLabel doc;  // no composer: the engine's ComposeImage refuses
    ASSERT_TRUE(Gpx::LoadFromGPXText(doc, kTrack, 0, TKELMapProvider::mpOpenStreetMap,
                                     TKELGMLMapTarget::gmtLayerBackground));
    EXPECT_FALSE(doc.IsComposingMap());
    EXPECT_FALSE(doc.MapComposition().fFailure.empty());
    EXPECT_EQ(doc.GetItemsCount(), 3);
}

TEST(GpxImport, ImageTargetPutsTheComposedMapInAnImageItemUnderTheData) {
    const auto folder = std::filesystem::temp_directory_path() / "lavix_geodata_image_target";
    // Removing the folder first keeps files left by an earlier run from affecting the result.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "map.png") << "png";
    TMapHost doc;
    doc.SetImageFolder(folder.string());
    // In Ready mode the image arrives while LoadFromGPXText is still running, so composition is
    // already over when it returns.
    doc.fMode = TMapHost::TMode::Ready;
    doc.fImage = (folder / "map.png").string();
    ASSERT_TRUE(Gpx::LoadFromGPXText(doc, kTrack, 0, TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtImageElement));
    EXPECT_FALSE(doc.IsComposingMap());
    EXPECT_EQ(doc.MapComposition().fFailure, "");
    // The image item is appended after the three data items; it lies under them because it sits on
    // layer 2, not because of its position in the list.
    ASSERT_EQ(doc.GetItemsCount(), 4);  // the data, then the map
    const auto* map = dynamic_cast<const F2d::TLVXBaseImage*>(doc.GetItem(4));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetFileName(), "map.png");
    EXPECT_EQ(map->GetLayer(), doc.GetLayer(2)) << "on the map layer, under the data";
    EXPECT_EQ(doc.GetItem(1)->GetLayer(), doc.GetLayer(3));
    EXPECT_EQ(map->BoundsRect().Left, 0);
    EXPECT_EQ(map->BoundsRect().Top, 0);
    EXPECT_GT(map->BoundsRect().Right, 0);
    EXPECT_EQ(doc.GetActiveLayer(), doc.GetLayer(3));
    // Once the image is placed in an item, the composition no longer keeps its file name.
    EXPECT_TRUE(doc.MapComposition().fImageFile.empty());
}

TEST(GpxImport, AMapNameThePictureItemRefusesLeavesTheDataWithoutAPicture) {
    // A host may hand over any name; one the picture item refuses (here a
    // control character) leaves no empty picture behind, only the data.
    const auto folder = std::filesystem::temp_directory_path() / "lavix_geodata_image_refused";
    std::filesystem::create_directories(folder);
    TMapHost doc;
    doc.SetImageFolder(folder.string());
    doc.fMode = TMapHost::TMode::Ready;
    // The name carries a control character, and no file by that name is ever written.
    doc.fImage = (folder / "map\x01.png").string();
    ASSERT_TRUE(Gpx::LoadFromGPXText(doc, kTrack, 0, TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtImageElement));
    EXPECT_FALSE(doc.IsComposingMap());
    // The refusal is recorded as the composition's failure and no image item is added.
    EXPECT_FALSE(doc.MapComposition().fFailure.empty());
    EXPECT_EQ(doc.GetItemsCount(), 3);
    EXPECT_EQ(doc.GetActiveLayer(), doc.GetLayer(3));
}

TEST(GpxImport, AutomaticZoomStopsAtTwenty) {
    TMapHost doc;
    // Two identical waypoints make a box with no extent, so the fitted zoom is capped at 20, both
    // in the composer call and on the map layer.
    Gpx::LoadFromGPXText(doc, "<gpx><wpt lat='40.41' lon='-3.70'/><wpt lat='40.41' lon='-3.70'/></gpx>", 0,
                         TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtLayerBackground);
    EXPECT_EQ(doc.fZoom, 20);
    EXPECT_EQ(doc.GetLayer(2)->fZoom, 20);
}

TEST(GpxImport, LongTrackContinuesInFurtherPolylines) {
    std::string text = "<gpx><trk><trkseg>";
    const int count = 70000;
    for (int i = 0; i < count; ++i)
        text += "<trkpt lat='" + std::to_string(40 + i * 1e-6) + "' lon='" + std::to_string(-3 + i * 1e-6) + "'/>";
    text += "</trkseg></trk></gpx>";
    TMapHost doc;
    Gpx::LoadFromGPXText(doc, text, 0, TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtLayerBackground);
    // Each polyline holds at most 32767 vertices, and each one after the first repeats the
    // previous one's last vertex: 32767 + 32766 = 65533 distinct points, and the remaining 4467
    // plus the shared one gives 4468, which is count - 2 * 32766.
    ASSERT_EQ(doc.GetItemsCount(), 3);  // 32767 + 32767 + 4468 vertices, each sharing its first with the one before
    EXPECT_EQ(doc.GetItem(1)->Points().size(), 32767u);
    EXPECT_EQ(doc.GetItem(2)->Points().size(), 32767u);
    EXPECT_EQ(doc.GetItem(3)->Points().size(), static_cast<std::size_t>(count - 2 * 32766));
    // The repeated vertex keeps the track continuous across the split.
    EXPECT_EQ(doc.GetItem(1)->Points().back().bX, doc.GetItem(2)->Points().front().bX);
}

// Each refusal leaves the document exactly as it was, drawing file and all.
struct TRefusal {
    const char* fName;
    // Optional; an empty std::function is skipped, so cases that need no preparation leave it as
    // {}.
    std::function<void(TMapHost&)> fSetUp;
    std::function<void(TMapHost&)> fImport;
    // Compared with what() in full, so each refusal must keep its exact wording.
    std::string fMessage;
};

class ImportRefused : public ::testing::TestWithParam<TRefusal> {};

TEST_P(ImportRefused, LeavesTheDocumentAsItWas) {
    TMapHost doc;
    // A line item gives the document content, so an import that wiped or replaced it would show up
    // in the JSON comparison.
    doc.NewLine(0, 0, 1000, 1000);
    if (GetParam().fSetUp) GetParam().fSetUp(doc);
    const std::string before = doc.GetJsonString(true);
    const auto mode = doc.GetEditorMode();
    try {
        GetParam().fImport(doc);
        // Reaching this line means the import returned normally instead of refusing.
        FAIL() << "accepted";
    } catch (const EKELError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().fMessage);
    }
    EXPECT_EQ(doc.GetJsonString(true), before);
    EXPECT_EQ(doc.GetEditorMode(), mode);
    EXPECT_EQ(doc.GetLayersCount(), 1);
    EXPECT_FALSE(doc.IsComposingMap());
    EXPECT_FALSE(doc.HasState(Types::TLavixState::lsUpdating));
    // The composer was never called, so each check happens before any map request.
    EXPECT_EQ(doc.fCalls, 0);
}

void GpxImportOf(TMapHost& doc, const std::string& text, int zoom) {
    Gpx::LoadFromGPXText(doc, text, zoom, TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtLayerBackground);
}

void GmlImportOf(TMapHost& doc, const std::string& text, int zoom) {
    Gml::LoadFromGMLText(doc, text, zoom, TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtLayerBackground);
}

// A closed ring of five positions (the last repeats the first) in EPSG:25830, a rectangle 50 by 40
// in that system's units.
const std::string kParcel = "<Polygon srsName='EPSG:25830'><posList>440000 4474000 440050 4474000 440050 4474040"
                            " 440000 4474040 440000 4474000</posList></Polygon>";

// The GPX zoom message accepts 0 as automatic while the GML one states only the range; the zone
// case carries the same text as the coordinate test, so the zone is checked before the document is
// touched.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportRefused,
    ::testing::Values(
        TRefusal{"gpx_zoom_21", {}, [](TMapHost& d) { GpxImportOf(d, kTrack, 21); },
                 "Zoom must be zero (automatic) or between 0 and 20"},
        TRefusal{"gpx_zoom_negative", {}, [](TMapHost& d) { GpxImportOf(d, kTrack, -1); },
                 "Zoom must be zero (automatic) or between 0 and 20"},
        TRefusal{"gml_zoom_21", {}, [](TMapHost& d) { GmlImportOf(d, kParcel, 21); }, "Zoom must be between 0 and 20"},
        TRefusal{"gpx_not_gpx", {}, [](TMapHost& d) { GpxImportOf(d, "<kml/>", 0); },
                 "The file does not contain a GPX document"},
        TRefusal{"gml_zone_61", {},
                 [](TMapHost& d) { GmlImportOf(d, "<a srsName='EPSG:25861'><posList>1 1 2 2 3 1</posList></a>", 20); },
                 "Invalid UTM zone in EPSG:25861"},
        TRefusal{"paper_width_zero", [](TMapHost& d) { d.Measure().fPaperWidth = 0; },
                 [](TMapHost& d) { GpxImportOf(d, kTrack, 0); }, "The document paper width must be greater than zero"},
        TRefusal{"paper_height_zero", [](TMapHost& d) { d.Measure().fPaperHeight = 0; },
                 [](TMapHost& d) { GmlImportOf(d, kParcel, 18); }, "The document paper height must be greater than zero"},
        TRefusal{"host_cannot_create_circles", [](TMapHost& d) { d.fFailCircles = true; },
                 [](TMapHost& d) { GpxImportOf(d, kTrack, 0); }, "no circles today"},
        TRefusal{"missing_file", {},
                 [](TMapHost& d) {
                     // Uses the path-based loader, whose message repeats the path it could not
                     // find.
                     Gpx::LoadFromGPX(d, "/nonexistent/a.gpx", 0, TKELMapProvider::mpOpenStreetMap,
                                      TKELGMLMapTarget::gmtLayerBackground);
                 },
                 "GPX file not found: /nonexistent/a.gpx"}),
    [](const auto& info) { return std::string(info.param.fName); });

// ------------------------------------------------------------------- GML

struct TGmlPlacementCase {
    const char* fName;
    std::int32_t fEpsg;
    // The last position repeats the first in the closed cases; the test drops that duplicate from
    // its expectations.
    std::vector<std::pair<double, double>> fRing;  // x, y in the file's system
    // An upper bound: the placement takes the smaller of this and the fitted zoom.
    int fRequestedZoom;
};

class GmlPlacement : public ::testing::TestWithParam<TGmlPlacementCase> {};

// latitude, longitude by PROJ's cs2cs.
std::pair<double, double> ProjLatLon(std::int32_t epsg, double x, double y) {
    // printf writes x and y with six decimals and cs2cs converts them to EPSG:4326, printing
    // latitude then longitude, the order in which fscanf reads them.
    const std::string command = "printf '%.6f %.6f\\n' " + std::to_string(x) + " " + std::to_string(y) +
                                " | cs2cs -f %.12f EPSG:" + std::to_string(epsg) + " EPSG:4326";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run cs2cs");
    double lat = 0, lon = 0;
    const int n = std::fscanf(pipe, "%lf %lf", &lat, &lon);
    pclose(pipe);
    // Any output other than two numbers, such as cs2cs being absent, stops the case with a message
    // naming the required program.
    if (n != 2) throw std::runtime_error("cs2cs (Debian package proj-bin) is needed");
    return {lat, lon};
}

TEST_P(GmlPlacement, VerticesWithinOneCentimetreOfProj) {
    const auto& c = GetParam();
    std::string posList;
    for (const auto& [x, y] : c.fRing) posList += std::to_string(x) + " " + std::to_string(y) + " ";
    TMapHost doc;
    // The srsName uses the URN form with a double colon, not the plain EPSG:code form used
    // elsewhere.
    GmlImportOf(doc, "<gml:Polygon srsName='urn:ogc:def:crs:EPSG::" + std::to_string(c.fEpsg) + "'><gml:posList>" +
                         posList + "</gml:posList></gml:Polygon>",
                c.fRequestedZoom);

    std::vector<TLatLonPoint> truth;
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const auto& [x, y] : c.fRing) {
        const auto [lat, lon] = ProjLatLon(c.fEpsg, x, y);
        truth.push_back({lat, lon});
        minLat = std::min(minLat, lat), maxLat = std::max(maxLat, lat);
        minLon = std::min(minLon, lon), maxLon = std::max(maxLon, lon);
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    TExpectedPlacement e;
    // Unlike ExpectedForBox, the GML centre is the plain mean of the latitude and longitude
    // extremes.
    e.fCenterLat = (minLat + maxLat) / 2;
    e.fCenterLon = (minLon + maxLon) / 2;
    // Twice the farthest vertex from the centre, as Mercator spans.
    const auto centre = ToMercator(e.fCenterLat, e.fCenterLon);
    double dx = 0, dy = 0;
    for (const auto& p : truth) {
        const auto m = ToMercator(p.fLat, p.fLon);
        dx = std::max(dx, std::abs(m.fX - centre.fX));
        dy = std::max(dy, std::abs(m.fY - centre.fY));
    }
    // In the lowered_zoom case the data spans about 22 by 21 km, so the fitted zoom falls below
    // the requested 20.
    e.fZoom = std::min(c.fRequestedZoom, FittingZoom(2 * dx, 2 * dy, 210000, 297000));
    CompleteScale(e, 210000, 297000);

    EXPECT_EQ(doc.fZoom, e.fZoom);
    EXPECT_EQ(doc.Measure().fDrawScale, e.fScale);
    // Units from the larger side of the data box, metres of the projected system.
    const double side = std::max(maxX - minX, maxY - minY);
    // Uses the projected extent: 10 or more gives metres, 1 or more decimetres, otherwise
    // centimetres; the parcel spans 440052.5 - 439998 = 54.5, which gives metres.
    EXPECT_EQ(doc.GetUnits(), side >= 10 ? Types::TKELUnits::unM : side >= 1 ? Types::TKELUnits::unDM : Types::TKELUnits::unCM);
    ASSERT_EQ(doc.GetItemsCount(), 1);
    const auto* polygon = doc.GetItem(1);
    EXPECT_EQ(polygon->GetColor(), 0xFFFF0000u);
    EXPECT_FALSE(dynamic_cast<const Base::TLVX2DItem*>(polygon)->GetFilled());
    EXPECT_EQ(doc.GetLayer(3)->GetName(), "GML parcels");
    EXPECT_EQ(doc.GetLayer(2)->GetName(), "GML map");
    // The closing vertex was dropped; 1 cm = 10000 base units.
    truth.pop_back();
    ExpectVertices(*polygon, truth, e, 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GmlPlacement,
    ::testing::Values(
        TGmlPlacementCase{"etrs89_utm30_parcel", 25830,
                          {{440000, 4474000}, {440052.5, 4474003}, {440049, 4474041.75}, {439998, 4474038}, {440000, 4474000}},
                          20},
        TGmlPlacementCase{"etrs89_utm30_lowered_zoom", 25830,
                          {{430000, 4460000}, {452000, 4460000}, {452000, 4481000}, {430000, 4460000}},
                          20},
        TGmlPlacementCase{"web_mercator_block", 3857,
                          {{-412000, 4926000}, {-411800, 4926000}, {-411800, 4926150}, {-412000, 4926150}, {-412000, 4926000}},
                          17},
        TGmlPlacementCase{"utm56_south_sydney", 32756,
                          {{334786, 6252080}, {334900, 6252080}, {334900, 6252200}, {334786, 6252080}},
                          19}),
    [](const auto& info) { return std::string(info.param.fName); });

TEST(GmlImport, CustomTransformOfTheDocumentIsUsed) {
    TMapHost doc;
    int calls = 0;
    // Declining every code but 2154 would let others fall through to the built-in conversions.
    doc.fOnGMLCoordinateTransform = [&calls](std::int32_t epsg, double x, double y, double& lat, double& lon) {
        ++calls;
        if (epsg != 2154) return false;
        lat = 48 + y / 1e6;
        lon = 2 + x / 1e6;
        return true;
    };
    GmlImportOf(doc, "<a srsName='EPSG:2154'><posList>0 0 100 0 100 100 0 0</posList></a>", 20);
    // Four positions give three calls, so the closing position that repeats the first is not
    // converted.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(doc.GetItemsCount(), 1);
}

}  // namespace
}  // namespace Kel::Testing
