// Damaged and hostile drawing files: each is refused with a message, never
// crashes, and leaves the document it was read into empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_document.h"
#include "host/host_errors.h"
#include "items/links/base_link.h"
#include "persistence/binary_stream.h"
#include "host_fixtures.h"

namespace {

using namespace Kel;
using Kel::Testing::HostDocument::ExpectRefused;
using Kel::Host::THostLabel;
using json = nlohmann::ordered_json;

// Builds a type-2 item with two points. extra is pasted in before the closing brace, so it must
// start with a comma, and it may repeat a key already present, such as InID or Options.
std::string LineItem(const std::string& extra) {
    return R"({"Type":2,"InID":1,"ID":"Line001","Options":{"Visible":true,"Export":true},"Points":[{"X":1,"Y":2},{"X":3,"Y":4}])" +
           extra + "}";
}
// items is pasted in as given, so when a case has several items the caller separates them with
// commas.
std::string WithItems(const std::string& items) { return R"({"Version":3200,"Items":[)" + items + "]}"; }

struct JsonCase {
    const char* name;
    std::string text;
    const char* message;  // part of the error message
};

TEST(HostBadJson, EveryCaseIsRefusedWithAClearMessage) {
    // Builds 100 nested arrays under Data, which the reader must refuse as too deep.
    std::string deep = R"({"Data":)";
    for (int i = 0; i < 100; ++i) deep += "[";
    for (int i = 0; i < 100; ++i) deep += "]";
    deep += "}";
    // Builds one type-4 item with 40000 points, which the reader must refuse with a message about
    // vertices. A copy of the same text with type 7 checks the polygon case.
    std::string manyVertices = R"({"Items":[{"Type":4,"Points":[)";
    for (int i = 0; i < 40000; ++i) manyVertices += std::string(i ? "," : "") + R"({"X":1,"Y":1})";
    manyVertices += "]}]}";
    std::string manyPolygonVertices = manyVertices;
    // The eight characters replaced are exactly "Type":4.
    manyPolygonVertices.replace(manyPolygonVertices.find("\"Type\":4"), 8, "\"Type\":7");

    const std::vector<JsonCase> cases = {
        {"not JSON", R"({"Version": 32)", "JSON"},
        {"empty text", "", "JSON"},
        {"top level array", "[1, 2]", "not an object"},
        {"items not an array", R"({"Items": {}})", "Items is not an array"},
        {"item not an object", WithItems("5"), "item 0 is not an object"},
        {"item without kind", WithItems("{}"), "has no \"Type\""},
        {"kind as text", WithItems(R"({"Type":"Line"})"), "Type is not a whole number"},
        {"unknown kind", WithItems(R"({"Type":99})"), "no item kind"},
        {"kind zero", WithItems(R"({"Type":0})"), "no item kind"},
        {"kind not in this build, damaged common keys", WithItems(R"({"Type":19,"Options":true})"),
         "Options is not an object"},
        {"points not an array", WithItems(R"({"Type":2,"Points":5})"), "Points is not an array"},
        {"point not an object", WithItems(R"({"Type":2,"Points":[7]})"), "Points[0] is not an object"},
        {"coordinate as text", WithItems(R"({"Type":2,"Points":[{"X":"1","Y":2}]})"), "X is not a number"},
        {"absurd coordinate", WithItems(R"({"Type":2,"Points":[{"X":1e300,"Y":2}]})"), "absurd number"},
        {"coordinate beyond range", WithItems(R"({"Type":2,"Points":[{"X":1e13,"Y":2}]})"), "beyond"},
        {"huge unsigned number", WithItems(LineItem(R"(,"InID":18446744073709551615)")), "InID"},
        {"internal number out of range", WithItems(LineItem(R"(,"InID":2147483647)")), "InID"},
        {"negative pen width", WithItems(LineItem(R"(,"PenWidth":-1)")), "PenWidth"},
        {"options of the wrong type", WithItems(LineItem(R"(,"Options":true)")), "Options is not an object"},
        {"nested too deeply", deep, "nested too deeply"},
        {"newer version", R"({"Version":9999})", "Version"},
        {"unknown editor mode", R"({"EditorMode":7})", "EditorMode"},
        {"layers not objects", R"({"Layers":[1]})", "Layers[0] is not an object"},
        {"label beyond any paper", R"({"Measures":{"LabelWidth":1e9}})", "larger than any paper"},
        {"polyline beyond its record", manyVertices, "vertices"},
        {"unknown flow type", WithItems(R"({"Type":17,"FlowType":99})"), "FlowType 99"},
        {"unknown dash pattern of a rectangle", WithItems(R"({"Type":6,"LineType":99})"), "unknown line type 99"},
        {"unknown symbology", WithItems(R"({"Type":12,"CodeType":99})"), "CodeType 99"},
        {"polygon beyond its record", manyPolygonVertices, "vertices"},
    };
    // A fresh document for each case, so any item read before the error would show up in the count
    // below.
    for (const auto& c : cases) {
        THostLabel doc;
        try {
            doc.ReadJsonText(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const EKELError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            // Each error message must fit on a single line.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.name;
        }
        // After a refusal the count must be zero, whether the error came before any item or after
        // some were read.
        EXPECT_EQ(doc.GetItemsCount(), 0) << c.name;
    }
}

TEST(HostBadJson, MissingKeysStillReadAsDefaults) {
    THostLabel doc;
    // Only the keys LineItem writes are present, and everything else takes its default.
    doc.ReadJsonText(WithItems(LineItem("")));
    ASSERT_EQ(doc.GetItemsCount(), 1);
    // The second point, written as X 3, reads back as 3000.
    EXPECT_EQ(doc.GetItem(1)->GetPoint(2).bX, 3000);
}

std::vector<std::uint8_t> SampleBinary() { return Kel::Testing::HostDocument::MakeSample()->ToBinary(); }

// Every proper prefix of the file, from zero bytes up to one byte short of the whole, must be
// refused.
TEST(HostBadBinary, EveryTruncationIsRefused) {
    const auto good = SampleBinary();
    for (std::size_t n = 0; n < good.size(); ++n)
        ExpectRefused(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)),
                      "first " + std::to_string(n) + " bytes");
}

TEST(HostBadBinary, ForgedHeadersCountsAndTails) {
    const auto good = SampleBinary();
    // Overwrites a copy of the good file starting at offset at; at plus the length of with must
    // stay inside the file.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> with) {
        auto bytes = good;
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    ExpectRefused(patched(0, {'P', 'K'}), "foreign signature", "signature");
    // The version is a little-endian 32-bit field at offset 8. Bytes 0F 27 make 0x270F = 9999, and
    // a top byte of 0x80 makes the value negative when it is read as signed.
    ExpectRefused(patched(8, {0x0F, 0x27, 0, 0}), "version 9999", "version 9999");
    ExpectRefused(patched(8, {0, 0, 0, 0x80}), "negative version", "version");
    // The item count sits just before the item records, which end the file.
    const std::size_t countAt = good.size() - Kel::Testing::HostDocument::ItemRecordBytes(*Kel::Testing::HostDocument::MakeSample()) - 4;
    // The sample holds four items, so the low byte of the count is 4; this also confirms that
    // countAt points at the count.
    ASSERT_EQ(good[countAt], 4);
    // 0x7FFFFFFF is the largest positive count, far more than the bytes that remain; FFFFFFFF read
    // as signed is -1.
    ExpectRefused(patched(countAt, {0xFF, 0xFF, 0xFF, 0x7F}), "item count beyond the file", "impossible count");
    ExpectRefused(patched(countAt, {0xFF, 0xFF, 0xFF, 0xFF}), "negative item count", "impossible count");
    auto longer = good;
    longer.push_back(0);
    ExpectRefused(longer, "trailing byte", "after its last item");
}

TEST(HostBadBinary, CoordinatesBeyondRangeAreRefused) {
    THostLabel doc;
    // The coordinate is one past the limit. ToBinary still writes it, and the resulting bytes must
    // be refused.
    doc.NewLine(0, 0, Host::kMaxCoordinate + 1, 0);
    ExpectRefused(doc.ToBinary(), "coordinate beyond 2^53", "beyond");
    // A link's route is kept apart from its two points.
    THostLabel routed;
    // Only the route is set out of range, while the link's own points stay at zero, so the check
    // on route points is tested on its own.
    auto* link = static_cast<F2d::TLVXBaseLink*>(routed.NewLink(0, 0, 0, 0, Types::TKELinkType::ltPolyline));
    link->SetLinkPoints({{Host::kMaxCoordinate + 1, 0}});
    ExpectRefused(routed.ToBinary(), "link route beyond 2^53", "beyond");
}

// Any single damaged byte either reads or is refused; the sanitizers watch
// for anything worse.
TEST(HostBadBinary, SingleByteDamageNeverCrashes) {
    Kel::Testing::HostDocument::ExpectByteDamageIsHarmless(SampleBinary(), 8, {0x00, 0x7F, 0xFF});
}

}  // namespace
