// A program that embeds the installed library the way a host does, seeing
// only <lavix/...>: it derives a document and painted item classes, creates
// one item of each line, shape, barcode and diagram kind through the
// document's creation operations, saves the drawing as JSON and as binary,
// reads both back into fresh documents and writes SVG. It exits 1 with a message on the first thing that is off.
#include <lavix/core/item_kinds.h>
#include <lavix/lavix.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Kel::Types::TKELItemType;
using Kel::Types::TLVXBaseDraw;

// Writes the message to stderr and ends the process with status 1 through std::exit, which does
// not unwind the stack. Because it never throws, a call inside a try block in main is not caught
// by the catch clauses there.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "consumer: %s\n", what.c_str());
    std::exit(1);
}

// This host paints by asking each item for its SVG; painting on a screen
// is not what this program is about.
template <class Item>
class Painted : public Item {
public:
    using Item::Item;

protected:
    // Gives both device-drawing hooks empty bodies, so no item built through Painted draws
    // anything on a device. The output this program checks comes only from WriteSVG.
    void Paint(const TLVXBaseDraw&) override {}
    void PrintItem(const TLVXBaseDraw&) override {}
};

// The point kind is the only class here that writes its own SVG. Every other kind keeps the
// library's WriteSVG.
class Dot : public Painted<lavix::PointItem> {
public:
    explicit Dot(lavix::Document* owner) : Painted(owner) {}
    void WriteSVG(std::vector<std::string>&, std::vector<std::string>& body, Kel::Types::TKELExportSVG, double,
                  bool) const override {
        // Uses the first stored point, so the item must already have one, as NewPoint gives it.
        // Coordinates are divided by 1000, matching Build's mm of 1000 base units. NewPoint(5000,
        // 5000) yields cx="5.000000", because std::to_string prints six decimals. The defs list
        // and the export arguments are ignored, and the radius is fixed at 0.5.
        const auto& p = Points().front();
        body.push_back("<circle cx=\"" + std::to_string(p.bX / 1000.0) + "\" cy=\"" + std::to_string(p.bY / 1000.0) +
                       "\" r=\"0.5\"/>");
    }
};

// Supplies the creation operations the library's document calls for each kind. It also adds JSON,
// binary and SVG helpers, whose write and read orders must mirror each other.
class Document : public lavix::Document {
public:
    // ------------------------------------------------------ creation operations
    lavix::Item* NewPoint(std::int64_t x, std::int64_t y) override {
        // Unlike the other kinds, the point is made without a layer argument and put on the active
        // layer afterwards. Bounds are recomputed once the base point is set.
        auto* item = CreateItem<Dot>();
        item->SetLayer(GetActiveLayer());
        item->SetBase(1, x, y);
        item->UpdateBounds();
        return item;
    }
    lavix::Item* NewLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override {
        return Spanning<Painted<lavix::LineItem>>(x1, y1, x2, y2);
    }
    lavix::Item* NewPolyLine(const std::int64_t* xy, std::int32_t last) override {
        return Through<Painted<lavix::PolyLineItem>>(xy, last);
    }
    lavix::Item* NewPolygon(const std::int64_t* xy, std::int32_t last) override {
        return Through<Painted<lavix::PolygonItem>>(xy, last);
    }
    lavix::Item* NewBezier(const std::int64_t* xy, std::int32_t last) override {
        return Through<Painted<lavix::BezierItem>>(xy, last);
    }
    lavix::Item* NewRectangle(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) override {
        // Width and height become the opposite corner. Build's (50, 10, 20, 10) mm gives corners
        // (50, 10) and (70, 20) mm.
        return Spanning<Painted<lavix::RectangleItem>>(x, y, x + w, y + h);
    }
    lavix::Item* NewCircle(std::int64_t cx, std::int64_t cy, std::int64_t r) override {
        // The circle is stored as its bounding square. Centre (60, 45) mm with r 5 mm gives (55,
        // 40) to (65, 50) mm.
        return Spanning<Painted<lavix::CircleItem>>(cx - r, cy - r, cx + r, cy + r);
    }
    lavix::Item* NewEllipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry) override {
        return Spanning<Painted<lavix::EllipseItem>>(cx - rx, cy - ry, cx + rx, cy + ry);
    }
    lavix::Item* NewSector(std::int64_t cx, std::int64_t cy, std::int64_t r, float start, float sweep) override {
        auto* item = Spanning<Painted<lavix::SectorItem>>(cx - r, cy - r, cx + r, cy + r);
        // The angles are set after the corners, with their values passed through unchanged. Build
        // uses start 0 and sweep 90.
        item->SetAngleStart(start);
        item->SetAngleGap(sweep);
        return item;
    }
    lavix::Item* NewBarcode(std::int64_t x, std::int64_t y, const std::string& text,
                            Kel::Types::TKELBarType type) override {
        auto* item = Symbol<Painted<lavix::BarcodeItem>>(x, y, text);
        item->SetCodeType(type);
        return item;
    }
    lavix::Item* NewQRCode(std::int64_t x, std::int64_t y, const std::string& text) override {
        return Symbol<Painted<lavix::QRCodeItem>>(x, y, text);
    }
    lavix::Item* NewPDF417(std::int64_t x, std::int64_t y, const std::string& text) override {
        return Symbol<Painted<lavix::PDF417Item>>(x, y, text);
    }
    lavix::Item* NewDataMatrix(std::int64_t x, std::int64_t y, const std::string& text) override {
        return Symbol<Painted<lavix::DataMatrixItem>>(x, y, text);
    }
    lavix::Item* NewFlow(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                         Kel::F2d::TKELFlowType type) override {
        auto* item = Spanning<Painted<lavix::FlowItem>>(x, y, x + w, y + h);
        item->SetFlowType(type);
        return item;
    }
    // Technical-drawing lines: an arc through three points, an arrow line
    // and a linear dimension (aligned with the measured points).
    lavix::Item* NewArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                        std::int64_t y3) override {
        // The arc's constructor takes the layer and all three points at once, so no bounds update
        // follows here.
        return CreateItem<Painted<lavix::ArcItem>>(GetActiveLayer(), x1, y1, x2, y2, x3, y3);
    }
    lavix::Item* NewArrowLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override {
        auto* item = CreateItem<Painted<lavix::ArrowLineItem>>(GetActiveLayer());
        // Points 1 and 2 hold the two ends. Points 3 and 4 are given the same two ends before the
        // bounds are recomputed.
        item->SetPoint(1, {x1, y1});
        item->SetPoint(2, {x2, y2});
        item->SetPoint(3, {x1, y1});
        item->SetPoint(4, {x2, y2});
        item->UpdateBounds();
        return item;
    }
    lavix::Item* NewDim(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                        std::int64_t y3) override {
        auto* item = CreateItem<Painted<lavix::DimensionItem>>(GetActiveLayer());
        // Build passes measured points (110, 130) and (150, 130) mm, with (130, 125) mm as the
        // third point.
        item->DefineLinear({x1, y1}, {x2, y2}, {x3, y3});
        return item;
    }
    lavix::Item* NewLink(std::int32_t fromID, std::int32_t toID, std::int16_t fromIndex, std::int16_t toIndex,
                         Kel::Types::TKELinkType type) override {
        // CalcLinkPoints(true) runs last, after the kind, the indices and the IDs are all set.
        // Build therefore creates both flow items first and passes their GetInID values.
        auto* item = CreateItem<Painted<lavix::LinkItem>>(GetActiveLayer());
        item->SetLinkType(type);
        item->SetFromIndex(fromIndex);
        item->SetToIndex(toIndex);
        item->SetFromID(fromID);
        item->SetToID(toID);
        item->CalcLinkPoints(true);
        return item;
    }

    // ------------------------------------------------------------------ files
    std::string ToJson() const { return GetJsonString(false); }

    // The ReadBracket lives until the function returns, so it spans the whole read. The document's
    // own ReadJson runs first, because the print info and every item are read with the version
    // GetReadedVer reports. Each entry of "Items" is turned into an empty item by its "Type" and
    // then reads itself, in array order.
    void FromJson(const std::string& text) {
        const auto root = lavix::JsonObject::Parse(text);
        lavix::ReadBracket reading(*this, false, true);
        ReadJson(root);
        PrintInfo().ReadJson(GetReadedVer(), root.GetObject("PrintInfo"));
        const auto items = root.GetArray("Items");
        for (std::size_t i = 0; i < items.Count(); ++i) {
            const auto object = items.GetObject(i);
            EmptyOfKind(static_cast<std::int32_t>(object.GetInt("Type")))->ReadJson(GetReadedVer(), object);
        }
    }

    // The layout is base data, then document data, then the item count as an int32, then each
    // item's record. FromBinary reads these in exactly this order, so a change to one side must be
    // made to the other.
    std::vector<std::uint8_t> ToBinary() const {
        lavix::BinaryWriter writer;
        WriteBaseData(writer);
        WriteData(writer);
        writer.WriteInt32(GetItemsCount());
        for (const auto& item : Items()) item->WriteData(writer);
        // Release is called on an rvalue, so the buffer is moved out of the writer.
        return std::move(writer).Release();
    }

    void FromBinary(std::span<const std::uint8_t> bytes) {
        lavix::BinaryReader reader(bytes);
        lavix::ReadBracket reading(*this, false, true);
        ReadBaseData(reader);
        ReadData(reader);
        // CreateElementFromStream reads an int32 kind before each item's ReadData. A record
        // written by an item's WriteData has to start with that kind for the round trip in main to
        // match.
        const auto count = static_cast<std::size_t>(reader.ReadInt32());
        CreateElementFromStream(reader, GetReadedVer(), Kel::Types::TKELReadType::rdNormal, count);
    }

    // Every item adds to the shared defs and body lists, using the pixel factor with scale 1.0.
    // All defs are placed in one block ahead of all body elements.
    std::string ToSVG() const {
        std::vector<std::string> defs, body;
        for (const auto& item : Items())
            item->WriteSVG(defs, body, Kel::Types::TKELExportSVG::svFactorPx, 1.0, true);
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>";
        for (const auto& d : defs) svg += d;
        svg += "</defs>";
        for (const auto& b : body) svg += b;
        return svg + "</svg>";
    }

    // ------------------------------------------------- the rest of the contract
    std::vector<lavix::Item*> CreateElementFromStream(lavix::BinaryReader& reader, std::int32_t version,
                                                      Kel::Types::TKELReadType readType, std::size_t count) override {
        // Items are returned in stream order, one per record, with count records read in total.
        std::vector<lavix::Item*> made;
        for (std::size_t i = 0; i < count; ++i) {
            made.push_back(EmptyOfKind(reader.ReadInt32()));
            made.back()->ReadData(version, reader, readType);
        }
        return made;
    }
    void PasteSelection() override {}
    // Printing and export throw the library's NotAvailableError. Loading and saving report false,
    // and pasting and printer selection do nothing.
    void Print() override { throw lavix::NotAvailableError("printing"); }
    void ExportDoc(Kel::Types::TKELExport, const std::string&, std::int32_t, float, std::int32_t, bool, bool,
                   bool) override {
        throw lavix::NotAvailableError("export");
    }
    bool LoadFromFile(const std::string&) override { return false; }
    bool SaveToFile(const std::string&, Kel::Types::TKELExt) override { return false; }
    void SetPrinterIndex(std::int32_t) override {}

private:
    template <class T>
    T* Spanning(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        auto* item = CreateItem<T>(GetActiveLayer());
        item->SetBase(1, x1, y1);
        item->SetBase(2, x2, y2);
        item->UpdateBounds();
        return item;
    }
    template <class T>
    T* Through(const std::int64_t* xy, std::int32_t last) {
        std::vector<Kel::Types::TKELPto> points;
        // xy holds x, y pairs, and last is the index of the final coordinate. With last 5 the loop
        // takes i = 0, 2, 4, giving three points. With an even last, the trailing lone x is
        // dropped: last 4 gives two points.
        for (std::int32_t i = 0; i + 1 <= last; i += 2) points.emplace_back(xy[i], xy[i + 1]);
        const auto count = static_cast<std::int32_t>(points.size());
        T* item = nullptr;
        // Polylines and polygons are sized for their vertices when made.
        if constexpr (std::is_constructible_v<T, lavix::Document*, lavix::Layer*, std::int32_t>)
            item = CreateItem<T>(GetActiveLayer(), count);
        else
            item = CreateItem<T>(GetActiveLayer());
        // Points are assigned after construction in both branches. The count given to the sized
        // constructor therefore matches the vector.
        item->AssignPoints(points);
        item->UpdateBounds();
        return item;
    }
    template <class T>
    T* Symbol(std::int64_t x, std::int64_t y, const std::string& text) {
        auto* item = CreateItem<T>(GetActiveLayer());
        item->SetBase(1, x, y);
        item->SetCode(text);
        item->UpdatePoints();
        return item;
    }

    // Maps a stored kind number to an empty item of this host's classes, for both JSON and binary
    // reading. Adding a kind to the creation operations needs a matching case here, or reading
    // falls to the default.
    lavix::Item* EmptyOfKind(std::int32_t kind) {
        switch (static_cast<TKELItemType>(kind)) {
            case TKELItemType::itPoint: return CreateItem<Dot>();
            case TKELItemType::itLine: return CreateItem<Painted<lavix::LineItem>>();
            case TKELItemType::itPolyLine: return CreateItem<Painted<lavix::PolyLineItem>>();
            case TKELItemType::itRectangle: return CreateItem<Painted<lavix::RectangleItem>>();
            case TKELItemType::itPolygon: return CreateItem<Painted<lavix::PolygonItem>>();
            case TKELItemType::itCircle: return CreateItem<Painted<lavix::CircleItem>>();
            case TKELItemType::itEllipse: return CreateItem<Painted<lavix::EllipseItem>>();
            case TKELItemType::itSector: return CreateItem<Painted<lavix::SectorItem>>();
            case TKELItemType::itBezier: return CreateItem<Painted<lavix::BezierItem>>();
            case TKELItemType::itFlow: return CreateItem<Painted<lavix::FlowItem>>();
            case TKELItemType::itLink: return CreateItem<Painted<lavix::LinkItem>>();
            case TKELItemType::itBarcode: return CreateItem<Painted<lavix::BarcodeItem>>();
            case TKELItemType::itPDF417: return CreateItem<Painted<lavix::PDF417Item>>();
            case TKELItemType::itDataMatrix: return CreateItem<Painted<lavix::DataMatrixItem>>();
            case TKELItemType::itQRCode: return CreateItem<Painted<lavix::QRCodeItem>>();
            case TKELItemType::itArc: return CreateItem<Painted<lavix::ArcItem>>();
            case TKELItemType::itArrowLine: return CreateItem<Painted<lavix::ArrowLineItem>>();
            case TKELItemType::itDim: return CreateItem<Painted<lavix::DimensionItem>>();
            // What this host has no class for is kept whole and written back.
            default: return CreateItem<lavix::KeptItem>(static_cast<TKELItemType>(kind));
        }
    }
};

void Build(Document& doc) {
    // The UpdateBracket is held across all the creations below and ends when Build returns.
    lavix::UpdateBracket changing(doc);
    // 1000 base units per millimetre, the same factor Dot's WriteSVG divides by.
    const std::int64_t mm = 1000;
    doc.NewPoint(5 * mm, 5 * mm);
    doc.NewLine(10 * mm, 10 * mm, 40 * mm, 10 * mm);
    const std::int64_t zigzag[] = {10 * mm, 20 * mm, 20 * mm, 30 * mm, 30 * mm, 20 * mm};
    // Index 5 is the last coordinate, so the zigzag has three vertices. The triangle below has
    // three corners the same way.
    doc.NewPolyLine(zigzag, 5);
    doc.NewRectangle(50 * mm, 10 * mm, 20 * mm, 10 * mm);
    const std::int64_t triangle[] = {80 * mm, 30 * mm, 90 * mm, 10 * mm, 100 * mm, 30 * mm};
    doc.NewPolygon(triangle, 5);
    const std::int64_t curve[] = {10 * mm, 40 * mm, 20 * mm, 30 * mm, 30 * mm, 50 * mm, 40 * mm, 40 * mm};
    // Index 7 is the last coordinate, giving four points.
    doc.NewBezier(curve, 7);
    doc.NewCircle(60 * mm, 45 * mm, 5 * mm);
    doc.NewEllipse(80 * mm, 45 * mm, 8 * mm, 4 * mm);
    doc.NewSector(100 * mm, 45 * mm, 6 * mm, 0.0f, 90.0f);
    doc.NewBarcode(10 * mm, 60 * mm, "5901234123457", Kel::Types::TKELBarType::btEAN13);
    doc.NewQRCode(60 * mm, 60 * mm, "https://example.org/lavix");
    doc.NewPDF417(10 * mm, 90 * mm, "PDF417 from a consumer");
    doc.NewDataMatrix(80 * mm, 60 * mm, "Data Matrix");
    auto* from = doc.NewFlow(10 * mm, 120 * mm, 30 * mm, 15 * mm, Kel::F2d::TKELFlowType::ftProcess);
    auto* to = doc.NewFlow(60 * mm, 120 * mm, 30 * mm, 15 * mm, Kel::F2d::TKELFlowType::ftDecision);
    // Links point 1 of the process flow to point 3 of the decision flow by their IDs.
    doc.NewLink(from->GetInID(), to->GetInID(), 1, 3, Kel::Types::TKELinkType::ltDirLine);
    doc.NewArc(110 * mm, 80 * mm, 120 * mm, 70 * mm, 130 * mm, 80 * mm);
    doc.NewArrowLine(110 * mm, 100 * mm, 140 * mm, 110 * mm);
    doc.NewDim(110 * mm, 130 * mm, 150 * mm, 130 * mm, 130 * mm, 125 * mm);
}

// Matches the nineteen creation calls in Build, with two of them being the flows.
constexpr int kItems = 19;

}  // namespace

int main() {
    try {
        Document doc;
        Build(doc);
        if (doc.GetItemsCount() != kItems) Fail("created " + std::to_string(doc.GetItemsCount()) + " items");

        // A kind this host does not create is refused at creation, with the
        // library's own error type crossing the library boundary.
        try {
            doc.NewText(0, 0);
            // Fail exits instead of throwing, so the empty catch below cannot hide this failure.
            Fail("NewText did not raise");
        } catch (const lavix::NotAvailableError&) {
        }

        const std::string json = doc.ToJson();
        Document fromJson;
        fromJson.FromJson(json);
        // The comparison is an exact string match, so any field lost or reformatted on reading
        // shows up here.
        if (fromJson.ToJson() != json) Fail("the JSON read back differs from the JSON written");

        const auto binary = doc.ToBinary();
        Document fromBinary;
        fromBinary.FromBinary(binary);
        if (fromBinary.ToBinary() != binary) Fail("the binary read back differs from the binary written");
        // Binary that is read back and then written as JSON must equal the original JSON. This
        // shows both formats carry the same content.
        if (fromBinary.ToJson() != json) Fail("binary then JSON differs from JSON");

        const std::string svg = fromBinary.ToSVG();
        // The SVG must contain at least one "<path" and be 1000 characters or longer. On failure
        // the whole SVG is printed.
        if (svg.find("<path") == std::string::npos || svg.size() < 1000) Fail("the SVG is nearly empty: " + svg);

        std::printf("lavix %s consumer ok: %d items through JSON (%zu bytes) and binary (%zu bytes), SVG of %zu bytes\n",
                    Kel::LibraryVersion(), kItems, json.size(), binary.size(), svg.size());
        return 0;
    } catch (const lavix::Error& e) {
        Fail(std::string("library error: ") + e.what());
    }
}
