// The reference host's document: creation, whole-file formats, clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/layer.h"
#include "host/drawing_summary.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/host_errors.h"
#include "host_fixtures.h"
#include "items/lines/base_line.h"

namespace {

using namespace Kel;
using Kel::Testing::HostDocument::MakeSample;
using Kel::Host::THostLabel;
namespace fs = std::filesystem;

// A scratch directory created on construction and removed with all its contents on destruction.
// Files a test writes do not outlive it, even when an ASSERT returns early.
class TempDir {
public:
    // The path joins the process id and a per-process counter. Two TempDirs in one process, or two
    // test processes running at once, therefore get different paths.
    TempDir() : fPath(fs::temp_directory_path() / ("lavix-host-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter++))) {
        fs::create_directories(fPath);
    }
    ~TempDir() { fs::remove_all(fPath); }
    std::string File(const std::string& name) const { return (fPath / name).string(); }
    // Counts only the entries directly inside the directory, not recursively. This is enough to
    // catch a temporary file left beside a saved one.
    std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(fPath), fs::directory_iterator())); }

private:
    // Inline static, so no separate definition is needed. It only grows, so no name is reused
    // within a run.
    static inline int counter = 0;
    fs::path fPath;
};

TEST(HostCreation, ItemsLandOnTheActiveLayerWithTheirPoints) {
    THostLabel doc;
    Base::TLVXLayer* second = doc.AddLayer();
    // Layers are numbered from 1: the default layer is 1 and AddLayer made layer 2, the one
    // returned as second.
    doc.SetActiveLayer(2);
    auto* line = doc.NewLine(1, 2, 3, 4);
    EXPECT_EQ(line->GetLayer(), second);
    EXPECT_EQ(line->GetItemType(), Types::TKELItemType::itLine);
    // Points are numbered from 1 too, so point 2 is the line's end (3, 4).
    EXPECT_EQ(line->GetPoint(2).bX, 3);
    EXPECT_EQ(line->GetPoint(2).bY, 4);
    const std::int64_t xy[] = {0, 0, 10, 0, 10, 10};
    // Six values with last index 5 give three points, and point 3 is (10, 10).
    auto* poly = doc.NewPolyLine(xy, 5);
    EXPECT_EQ(poly->NumPoints(), 3);
    EXPECT_EQ(poly->GetPoint(3).bY, 10);
    // Two points must not collide on the identifier the base gives them.
    EXPECT_NE(doc.NewPoint(0, 0)->GetID(), doc.NewPoint(1, 1)->GetID());
    // The line, the polyline and the two points make 4.
    EXPECT_EQ(doc.GetItemsCount(), 4);
}

TEST(HostCreation, HalfPairsAndMissingKindsAreRefusedClearly) {
    THostLabel doc;
    // Three values cannot form whole pairs. Last index 2 asks for all three and last index 0 asks
    // for one, so both counts are odd and both are refused.
    const std::int64_t xy[] = {0, 0, 10};
    EXPECT_THROW(doc.NewPolyLine(xy, 2), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewPolyLine(xy, 0), EKELArgumentOutOfRange);
    try {
        // A table is a kind the engine knows but the host does not build. It is refused with a
        // kind error that says "not available", while numbers of no kind at all (0, 99) get a
        // format error.
        doc.NewItemOfKind(static_cast<std::int32_t>(Types::TKELItemType::itTable));
        FAIL() << "a table was created";
    } catch (const Host::EHostKindError& e) {
        EXPECT_NE(std::string(e.what()).find("not available"), std::string::npos) << e.what();
    }
    EXPECT_THROW(doc.NewItemOfKind(0), Host::EHostFormatError);
    EXPECT_THROW(doc.NewItemOfKind(99), Host::EHostFormatError);
    // None of the refused calls added an item.
    EXPECT_EQ(doc.GetItemsCount(), 0);
}

// Each format read back into a fresh document writes the same bytes again,
// and a trip through the other format changes nothing either.
TEST(HostFormats, RoundTripsAreLossless) {
    // The helper returns the copy read from the binary form, so these checks see what that format
    // kept of the sample: four items, centimetres and the hidden layer's name.
    const auto fromBinary = Kel::Testing::HostDocument::ExpectLosslessTrips(*MakeSample());
    EXPECT_EQ(fromBinary->GetItemsCount(), 4);
    EXPECT_EQ(fromBinary->GetUnits(), Types::TKELUnits::unCM);
    EXPECT_EQ(fromBinary->GetLayer(2)->GetName(), "Hidden");
}

TEST(HostFormats, BinaryFileStartsWithItsSignatureThenTheVersion) {
    const auto bytes = MakeSample()->ToBinary();
    // More than 12 bytes, so the version bytes at offsets 8 and 9 read below are in range.
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_TRUE(std::equal(std::begin(Host::kBinarySignature), std::end(Host::kBinarySignature), bytes.begin()));
    // The << binds tighter than |, so this reads a little-endian 16-bit value. 3200 is 0x0C80:
    // byte 8 holds 0x80 and byte 9 holds 0x0C.
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 3200);
}

TEST(HostFormats, FilesSaveAndLoadByExtensionWithoutLeftovers) {
    TempDir dir;
    const auto sample = MakeSample();
    for (const char* name : {"a.json", "a.lvx"}) {
        // The file name decides the format. ".json" gives JSON, and the other accepted name here
        // (".lvx") gives binary.
        const auto format = Host::FormatOfFileName(name) == Host::TDrawingFormat::dfJson ? Types::TKELExt::lfJSON
                                                                                          : Types::TKELExt::lfBin;
        ASSERT_TRUE(sample->SaveToFile(dir.File(name), format));
        const auto loaded = THostLabel::Open(dir.File(name));
        // Both drawings are compared through their pretty JSON text.
        EXPECT_EQ(loaded->ToJsonText(true), sample->ToJsonText(true)) << name;
    }
    // Two saves leave exactly two entries.
    EXPECT_EQ(dir.Entries(), 2u);  // no temporary files stay behind
    EXPECT_THROW(Host::FormatOfFileName("a.txt"), Host::EHostFormatError);
    // A save into a directory that does not exist throws a file error; it does not create the
    // path.
    EXPECT_THROW(sample->SaveToFile(dir.File("missing/dir/a.json"), Types::TKELExt::lfJSON), Host::EHostFileError);
    EXPECT_THROW(THostLabel::Open(dir.File("absent.json")), Host::EHostFileError);
}

// A file that fails to load leaves the open drawing exactly as it was.
TEST(HostFormats, FailedLoadKeepsTheOpenDrawing) {
    TempDir dir;
    const auto doc = MakeSample();
    const std::string before = doc->ToJsonText(true);
    const std::string good = doc->ToJsonText(false);
    // Writes text into the scratch directory and returns the path. The temporary ofstream is
    // closed at the end of its statement, before anything reads the file.
    const auto cut = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
        return dir.File(name);
    };
    // The damage is in the last item, after the document part has read well.
    auto damaged = nlohmann::ordered_json::parse(good);
    // A kind this build only keeps, with its kept bytes damaged.
    damaged["Items"].back()["Type"] = static_cast<int>(Kel::Types::TKELItemType::itTable);
    damaged["Items"].back()["KeptRecord"] = "@@@";
    const std::string lateDamage = damaged.dump();
    auto binary = doc->ToBinary();
    // Dropping the last three bytes cuts the binary form short.
    binary.resize(binary.size() - 3);
    std::ofstream(dir.File("cut.lvx"), std::ios::binary).write(reinterpret_cast<const char*>(binary.data()),
                                                                static_cast<std::streamsize>(binary.size()));
    // Four failures: late damage, JSON cut in half, cut binary and a missing file. After each one,
    // the drawing must print exactly the JSON it printed before.
    for (const std::string& path : {cut("late.json", lateDamage), cut("broken.json", good.substr(0, good.size() / 2)),
                                    dir.File("cut.lvx"), dir.File("absent.lvx")}) {
        EXPECT_THROW(doc->LoadFromFile(path), EKELError) << path;
        EXPECT_EQ(doc->ToJsonText(true), before) << path;
    }
    // An empty object does load and replaces the drawing with an empty one. So a successful load
    // replaces the drawing, unlike the failed loads above.
    EXPECT_TRUE(doc->LoadFromFile(cut("empty.json", "{}")));
    EXPECT_EQ(doc->GetItemsCount(), 0);
}

TEST(HostClipboard, PastedCopiesGetNewNumbersAndIdentifiers) {
    auto doc = MakeSample();
    doc->SelectItem(doc->GetItem(1));
    doc->SelectItem(doc->GetItem(2));
    doc->CopyToClipboard();
    doc->PasteSelection();
    ASSERT_EQ(doc->GetItemsCount(), 6);
    // The sample holds four items, so the copies of items 1 and 2 are appended as 5 and 6, and
    // each is compared with item i - 4.
    for (std::int32_t i : {5, 6}) {
        const auto* copy = doc->GetItem(i);
        const auto* original = doc->GetItem(i - 4);
        EXPECT_EQ(copy->GetItemType(), original->GetItemType());
        EXPECT_NE(copy->GetInID(), original->GetInID());
        EXPECT_NE(copy->GetID(), original->GetID());
    }
}

TEST(HostClipboard, DamagedClipboardPastesNothing) {
    auto doc = MakeSample();
    doc->SelectItem(doc->GetItem(2));
    doc->CopyToClipboard();
    const std::string before = doc->ToJsonText(true);
    auto bytes = doc->Clipboard();
    // Cutting five bytes damages the copied record. The paste must throw and leave the drawing's
    // JSON unchanged.
    bytes.resize(bytes.size() - 5);
    doc->SetClipboard(bytes);
    EXPECT_THROW(doc->PasteSelection(), EKELError);
    EXPECT_EQ(doc->ToJsonText(true), before);
}

TEST(HostSummary, CountsItemsByKindAndLayer) {
    const auto doc = MakeSample();
    const auto summary = Host::DrawingSummary(*doc);
    EXPECT_EQ(summary.GetString("mode"), "drawing");
    EXPECT_EQ(summary.GetString("units"), "cm");
    // The sample has one line on each layer and one polyline.
    EXPECT_EQ(summary.GetObject("items").GetInt("Line"), 2);
    EXPECT_EQ(summary.GetObject("items").GetInt("Polyline"), 1);
    // The layers array counts from 0, so index 1 is the second layer: hidden and holding its one
    // line.
    EXPECT_EQ(summary.GetArray("layers").GetObject(1).GetInt("items"), 1);
    EXPECT_FALSE(summary.GetArray("layers").GetObject(1).GetBool("visible"));
    EXPECT_EQ(summary.GetArray("warnings").Count(), 0u);
    // Each name maps to a unit and back to the same name. An unknown name gives an empty result
    // that tests false.
    for (std::string_view name : {"mm", "inch", "cm", "dm", "m", "ft", "yd"})
        EXPECT_EQ(Host::UnitName(*Host::UnitFromName(name)), name);
    EXPECT_FALSE(Host::UnitFromName("furlong"));
}

// Links to items the drawing lacks and barcodes that cannot encode their
// text are named, one line each.
TEST(HostSummary, WarnsOfWhatWillNotShowAsMeant) {
    THostLabel doc;
    // Two raw JSON records. The first names item 99 as its start, and no record in this drawing
    // has that number.
    doc.ReadJsonText(R"({"Items":[{"Type":18,"ID":"L1","FromID":99,"ToID":0},
                                  {"Type":12,"ID":"B1","Code":"12","CodeType":0}]})");
    const auto warnings = Host::DrawingSummary(doc).GetArray("warnings");
    ASSERT_EQ(warnings.Count(), 2u);
    // Warnings come in item order, one line each.
    EXPECT_EQ(warnings.GetString(0), "link L1 starts at item 99, which the drawing does not hold");
    EXPECT_NE(warnings.GetString(1).find("barcode B1 cannot encode"), std::string::npos) << warnings.GetString(1);
}

}  // namespace
