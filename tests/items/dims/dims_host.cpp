/*
 * Support code for the dimension tests: a document that can make empty arcs, arrow lines and
 * dimensions by kind, helpers that place such items on the active layer, and ways to copy an item
 * into another document through its binary or JSON record. It also writes an item's SVG body and
 * renders a fragment over a white page into grey pixels. Record is the shared step: BinaryCopy
 * reads its bytes back, while JsonCopy uses it only to learn the kind before reading the JSON.
 */
#include "dims_host.h"

#include <gtest/gtest.h>

#include "items/barcodes/items/png_picture.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"
#include "support/read_bracket.h"
#include "support/svg_render.h"

namespace Kel::Testing::Dims {

// Other kinds give null, which MakeEmpty passes on to its callers.
Base::TLVXBaseItem* HostDocument::CreateOfKind(TKELItemType kind) {
    switch (kind) {
        case TKELItemType::itArc: return CreateItem<HostArc>();
        case TKELItemType::itArrowLine: return CreateItem<HostArrowLine>();
        case TKELItemType::itDim: return CreateItem<HostDim>();
        default: return nullptr;
    }
}

HostArc* Centred(HostDocument& doc, std::int64_t cx, std::int64_t cy, std::int64_t r, double start, double end,
                 bool clockWise) {
    return doc.CreateItem<HostArc>(doc.GetActiveLayer(), Line::TArcByCentre{cx, cy, r, start, end, clockWise});
}

HostArrowLine* Arrow(HostDocument& doc, Types::TKELPto a, Types::TKELPto b) {
    auto* line = doc.CreateItem<HostArrowLine>(doc.GetActiveLayer());
    line->SetPoint(1, a);
    line->SetPoint(2, b);
    // The bounds are refreshed after both ends are set.
    line->UpdateBounds();
    return line;
}

// The binary record, used both as copy input and as the form compared byte for byte.
std::vector<std::uint8_t> Record(const Base::TLVXBaseItem& item) {
    Persistence::TKELWriter writer;
    item.WriteData(writer);
    return writer.Buffer();
}

Base::TLVXBaseItem* BinaryCopy(const Base::TLVXBaseItem& item, HostDocument& into) {
    const auto record = Record(item);
    Persistence::TKELReader reader(record);
    std::vector<Base::TLVXBaseItem*> items;
    {
        Kel::Testing::ReadBracket reading(into);
        // A layer is added inside the read bracket before the element is read; the copy is the
        // first item returned.
        into.AddLayer();
        items = into.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdNormal, 1);
    }
    // Bytes left unread would mean writing and reading disagree on the record's length.
    EXPECT_TRUE(reader.AtEnd());
    return items.empty() ? nullptr : items[0];
}

Base::TLVXBaseItem* JsonCopy(const Base::TLVXBaseItem& item, HostDocument& into) {
    const std::string text = item.WriteJson().ToString();
    const auto record = Record(item);
    // The kind is the first field of the binary record; the copy is made
    // empty of that kind and reads the JSON object.
    Persistence::TKELReader reader(record);
    // The record's first int32 is read as the item kind.
    const auto kind = static_cast<TKELItemType>(reader.ReadInt32());
    Kel::Testing::ReadBracket reading(into);
    into.AddLayer();
    auto* copy = static_cast<HostDocument&>(into).MakeEmpty(kind);
    // An unknown kind leaves copy null, which is returned as is.
    if (copy) copy->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text));
    return copy;
}

std::vector<std::string> Svg(const Base::TLVXBaseItem& item, bool ids) {
    std::vector<std::string> defs, body;
    // The defs are dropped; only the body elements are returned.
    item.WriteSVG(defs, body, Types::TKELExportSVG::svCurrentUnit, 1.0, ids);
    return body;
}

TGreyImage Render(const std::vector<std::string>& elements, double widthMM, double heightMM, int pxPerMM,
                  const std::string& name) {
    TGreyImage image;
    const auto w = std::to_string(widthMM), h = std::to_string(heightMM);
    // The pixel size is millimetres times pxPerMM while the viewBox is in millimetres, so 80 mm at
    // 10 px/mm gives 800 px. The white rect makes any unpainted pixel read 255.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(widthMM * pxPerMM) +
                      "px\" height=\"" + std::to_string(heightMM * pxPerMM) + "px\" viewBox=\"0 0 " + w + " " + h +
                      "\"><rect width=\"" + w + "\" height=\"" + h + "\" fill=\"white\"/>";
    for (const auto& e : elements) svg += e;
    svg += "</svg>";
    std::string diagnostics;
    if (!Kel::Testing::Renders(svg, name, diagnostics)) {
        image.error = "rsvg-convert failed: " + diagnostics;
        return image;
    }
    // The PNG is read back from the test temp directory under the name given to the renderer.
    const auto picture = BarcodeItems::ReadPngGrey(testing::TempDir() + name + ".png");
    image.width = picture.Width;
    image.height = picture.Height;
    image.pixels.assign(picture.Pixels.begin(), picture.Pixels.end());
    // An error from reading the PNG is passed back in place of the renderer's.
    image.error = picture.Error;
    return image;
}

}  // namespace Kel::Testing::Dims
