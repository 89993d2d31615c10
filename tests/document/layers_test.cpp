/*
 * Checks the layer rules of a test document: the base layer cannot be deleted or moved, deleting a
 * layer moves its items and the active layer, names, options and margins are checked, the
 * background layer is chosen by a fixed rule, image files go into the document's image folder,
 * style pushes repaint a set number of times, and a layer survives a JSON round trip. Each test
 * builds its own TestDocument, so no state passes between tests. Layer indices in the document
 * calls count from 1, with the base layer at 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/layer.h"
#include "document/measure.h"
#include "json/json.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;
using Types::TKELayerOp;
using Types::TKELayerOps;

TEST(Layers, BaseLayerCannotBeDeletedOrMoved) {
    TestDocument doc;
    // Index 1 is the base layer, so deleting it returns false rather than throwing.
    EXPECT_FALSE(doc.DeleteLayer(1));
    doc.AddLayer();
    doc.AddLayer();
    // After two AddLayer calls there are three layers. Swapping with the base is refused, but
    // swapping layers 2 and 3 succeeds.
    EXPECT_FALSE(doc.ExchangeLayers(1, 2));
    EXPECT_TRUE(doc.ExchangeLayers(2, 3));
    // Index 4 is past the last layer, yet ExchangeLayers only returns false. DeleteLayer with an
    // out-of-range index throws EKELIndexError instead.
    EXPECT_FALSE(doc.ExchangeLayers(2, 4));
    EXPECT_THROW(doc.DeleteLayer(9), EKELIndexError);
    EXPECT_FALSE(doc.SetActiveLayer(1));  // already active
    EXPECT_TRUE(doc.SetActiveLayer(3));
    EXPECT_FALSE(doc.SetActiveLayer(4));
}

TEST(Layers, DeletingALayerKeepsItsItemsOnTheBaseLayer) {
    TestDocument doc;
    TLVXLayer* second = doc.AddLayer();
    auto* line = doc.CreateItem<TestLine>();
    // The line is put on layer 2 and that layer is made active, so deleting it must rehome the
    // item and also reset the active layer.
    line->SetLayer(second);
    ASSERT_TRUE(doc.SetActiveLayer(2));
    // The item count stays at 1: the item moves to the base layer rather than being deleted, the
    // active layer falls back to the base, and the document is flagged modified.
    EXPECT_TRUE(doc.DeleteLayer(2));
    EXPECT_EQ(doc.GetItemsCount(), 1);
    EXPECT_EQ(line->GetLayer(), doc.GetBaseLayer());
    EXPECT_EQ(doc.GetActiveLayer(), doc.GetBaseLayer());
    EXPECT_TRUE(doc.GetModified());
}

TEST(Layers, NameAndOptionRules) {
    TestDocument doc;
    TLVXLayer* layer = doc.GetBaseLayer();
    const std::string before = layer->GetName();
    // An empty name throws and leaves the previous name untouched.
    EXPECT_THROW(layer->SetName(""), EKELError);
    EXPECT_EQ(layer->GetName(), before);
    try {
        // lopImage and lopMap exclude each other, and the exact message text is part of the
        // contract.
        layer->SetOptions({TKELayerOp::lopImage, TKELayerOp::lopMap});
        FAIL();
    } catch (const EKELInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "You cannot select lopImage and lopMap simultaneously");
    }
    // The rejected SetOptions leaves lopVisible set on the base layer.
    EXPECT_TRUE(layer->HasOption(TKELayerOp::lopVisible));
}

TEST(Layers, MarginsAreClampedToTheLabel) {
    TestDocument doc;  // 60 x 35 mm label
    TLVXLayer* layer = doc.GetBaseLayer();
    // Margin setters take millimetres and store thousandths of a millimetre, clamped to half the
    // label. For example, 1000 mm gives 30000, which is half the 60 mm width; the top margin gives
    // 17500, half the 35 mm height.
    layer->SetImgMarLeft(1000.0f);
    EXPECT_EQ(layer->fImgMarLeft, 30000);
    layer->SetImgMarTop(1000.0f);
    EXPECT_EQ(layer->fImgMarTop, 17500);
    // A negative margin clamps to 0, and an in-range 2.5 mm reads back unchanged through the
    // getter.
    layer->SetImgMarRight(-5.0f);
    EXPECT_EQ(layer->fImgMarRight, 0);
    layer->SetImgMarBottom(2.5f);
    EXPECT_FLOAT_EQ(layer->GetImgMarBottom(), 2.5f);
}

TEST(Layers, BackgroundLayerIsTheHighestVisibleWithAPicture) {
    TestDocument doc;
    TLVXLayer* two = doc.AddLayer();
    TLVXLayer* three = doc.AddLayer();
    // -1 means no layer qualifies, since neither added layer has a picture option yet.
    EXPECT_EQ(doc.BackLayerIndex(), -1);
    two->SetOptions({TKELayerOp::lopVisible, TKELayerOp::lopImage});
    three->SetOptions({TKELayerOp::lopVisible, TKELayerOp::lopMap});
    // Both layers are visible and have a picture, so the higher index wins and gives 3.
    EXPECT_EQ(doc.BackLayerIndex(), 3);
    // Dropping lopVisible hides layer 3, so the choice falls back to layer 2.
    three->SetOptions({TKELayerOp::lopMap});  // hidden
    EXPECT_EQ(doc.BackLayerIndex(), 2);
    // HasBackMargins looks at the background layer's margins. All zero gives false, and a 1 mm
    // left margin gives true.
    EXPECT_FALSE(doc.HasBackMargins());
    two->SetImgMarLeft(1.0f);
    EXPECT_TRUE(doc.HasBackMargins());
}

TEST(Layers, ImageFilesStayInsideTheImageFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "lavix_layer_images";
    // Clears anything left from an earlier run, so the existence checks below start from an empty
    // tree.
    fs::remove_all(root);
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "elsewhere" / "Logo.PNG") << "png";
    TestDocument doc;
    // The images folder is not created here, so setting an image file must create it before
    // copying into it.
    doc.SetImageFolder((root / "images").string());
    TLVXLayer* layer = doc.GetBaseLayer();

    // A file outside the image folder is copied into it, and only its bare name is stored on the
    // layer.
    layer->SetFileImg((root / "elsewhere" / "Logo.PNG").string());
    EXPECT_EQ(layer->GetFileImg(), "Logo.PNG");  // a bare name only
    EXPECT_EQ(layer->GetImageType(), TKELImgType::itJpeg);  // upper-case extension counts as other
    EXPECT_TRUE(fs::exists(root / "images" / "Logo.PNG"));

    // A name that climbs out of the folder is reduced to its file name.
    std::ofstream(root / "elsewhere" / "map.gif") << "gif";
    layer->SetFileImg((root / "images" / ".." / "elsewhere" / "map.gif").string());
    EXPECT_EQ(layer->GetFileImg(), "map.gif");
    // A lower-case .gif extension maps to itGif, and this file is copied into the folder too.
    EXPECT_EQ(layer->GetImageType(), TKELImgType::itGif);
    EXPECT_TRUE(fs::exists(root / "images" / "map.gif"));
    // root/.. names a directory rather than a file, so SetFileImg throws.
    EXPECT_THROW(layer->SetFileImg((root / "..").string()), EKELError);
    fs::remove_all(root);
}

TEST(Layers, StylePushRepaintsOnceAtTheEndOfItsBracket) {
    TestDocument doc;
    RecordingObserver editor(Types::TKEDestUpdate::duEditor);
    auto* a = doc.CreateItem<TestLine>();
    auto* b = doc.CreateItem<TestRect>();
    // The observer is attached after the items exist and its record is cleared, so only the two
    // style calls below are counted.
    doc.Attach(&editor);
    editor.heard.clear();
    // Passing true pushes the colour onto each item of the layer. Each call repaints once, so two
    // calls give two chPaint even though two items change each time.
    doc.GetBaseLayer()->SetColor(0xFF00FF00u, true);
    doc.GetBaseLayer()->SetBackColor(0xFF0000FFu, true);
    EXPECT_EQ(a->GetColor(), 0xFF00FF00u);
    EXPECT_EQ(b->GetColor(), 0xFF00FF00u);
    EXPECT_EQ(b->GetBackColor(), 0xFF0000FFu);
    EXPECT_EQ(editor.Count(Types::TKEChange::chPaint), 2);
    // The observer is a local, so it is detached before it goes out of scope.
    doc.Detach(&editor);
}

TEST(Layers, JsonRoundTripWithMapAndImage) {
    TestDocument doc;
    TLVXLayer* layer = doc.AddLayer();
    layer->SetName("Map");
    layer->SetOptions({TKELayerOp::lopVisible, TKELayerOp::lopMap, TKELayerOp::lopPrintBack});
    layer->fLatitude = 40.416775123;
    layer->fLongitude = -3.70379;
    layer->fZoom = 12;
    layer->fMapProvider = TKELMapProvider::mpCartoDark;
    layer->fArrayB = {1, 2, 3, 250};
    layer->SetImgMarTop(2.0f);
    layer->SetPenWidth(0.35f);
    layer->SetFontHeight(3.5f);
    const auto json = layer->WriteJson();
    // Latitude is written rounded to eight decimals, so 40.416775123 comes out as 40.41677512.
    EXPECT_DOUBLE_EQ(json.GetObject("Mapping").GetFloat("Latitude"), 40.41677512);
    TestDocument other;
    TLVXLayer* copy = other.AddLayer();
    // Reading into a layer of a second document shows that every value below comes from the JSON
    // alone.
    copy->ReadJson(3200, json);
    EXPECT_EQ(copy->GetName(), "Map");
    EXPECT_EQ(copy->GetOptions(), layer->GetOptions());
    EXPECT_EQ(copy->fArrayB, layer->fArrayB);
    EXPECT_EQ(copy->fMapProvider, TKELMapProvider::mpCartoDark);
    // Millimetre values come back in thousandths: 2.0 becomes 2000, 0.35 becomes 350 and 3.5
    // becomes 3500.
    EXPECT_EQ(copy->fImgMarTop, 2000);
    EXPECT_EQ(copy->fPenWidth, 350);
    EXPECT_EQ(copy->fFontHeight, 3500);
    // Writing the copy gives an identical string, so reading drops nothing that writing put in.
    EXPECT_EQ(copy->WriteJson().ToString(), json.ToString());
}

TEST(Layers, OrdinalsOutsideTheirTablesReadAsTheFirstValue) {
    // Read from JSON as they are, such values came back as the first value
    // from the binary file the drawing was saved to (found by fuzzing).
    // clang-format off
    const struct { const char* json; Types::TKELineType line; TKELMapProvider provider; TKELImgType image; } cases[] = {
        {R"({"LineType":20})",                                                   Types::TKELineType(0), TKELMapProvider(0), TKELImgType(0)},
        {R"({"LineType":-1})",                                                   Types::TKELineType(0), TKELMapProvider(0), TKELImgType(0)},
        {R"({"LineType":11})",                                                   Types::TKELineType(11), TKELMapProvider(0), TKELImgType(0)},
        {R"({"Options":{"Map":true},"Mapping":{"Provider":14,"ImageType":4}})", Types::TKELineType(0), TKELMapProvider(0), TKELImgType(0)},
        {R"({"Options":{"Map":true},"Mapping":{"Provider":13,"ImageType":3}})", Types::TKELineType(0), TKELMapProvider(13), TKELImgType(3)},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the JSON text to any failure message raised inside the loop.
        SCOPED_TRACE(c.json);
        TestDocument doc;
        TLVXLayer* layer = doc.AddLayer();
        // The cases show that 20 and -1 fall outside the line-type table while 11 is kept.
        // Provider 14 and image type 4 likewise read as 0, while 13 and 3 are kept as they are.
        layer->ReadJson(3200, Json::TJsonObject::Parse(c.json));
        EXPECT_EQ(layer->GetLineType(), c.line);
        EXPECT_EQ(layer->fMapProvider, c.provider);
        EXPECT_EQ(layer->fImageType, c.image);
    }
}

}  // namespace
