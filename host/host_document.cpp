// Item creation, the clipboard and whole-file loading and saving of the
// reference host's document.
#include "host/host_document.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/item_kinds.h"
#include "document/brackets.h"
#include "document/kept_item.h"
#include "document/layer.h"
#include "host/file_io.h"
#include "host/host_errors.h"
#include "items/lines/base_polyline.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace Kel::Host {

using Base::TLVXBaseItem;
using Types::TKELItemType;

namespace {

// The highest ordinal taken as an item kind. Kinds are accepted only from 1 to this value, so an
// ordinal above it is rejected as unknown.
constexpr std::int32_t kLastKind = static_cast<std::int32_t>(TKELItemType::itRichText);

// Creates a default item of type T with no coordinates, for a reader to fill in from a record.
template <class T>
TLVXBaseItem* MakeEmpty(THostLabel& document) {
    return document.CreateItem<T>();
}

// Pairs a kind with a plain function pointer, which lets kKindMakers and kHasMaker be built at
// compile time.
struct TKindMaker {
    TKELItemType kind;
    TLVXBaseItem* (*make)(THostLabel&);
};

// Every kind this host can create for a reader to fill in.
constexpr TKindMaker kKindMakers[] = {
    {TKELItemType::itPoint, MakeEmpty<THostPoint>},
    {TKELItemType::itLine, MakeEmpty<THostLine>},
    {TKELItemType::itPolyLine, MakeEmpty<THostPolyLine>},
    {TKELItemType::itRectangle, MakeEmpty<THostRectangle>},
    {TKELItemType::itPolygon, MakeEmpty<THostPolygon>},
    {TKELItemType::itCircle, MakeEmpty<THostCircle>},
    {TKELItemType::itEllipse, MakeEmpty<THostEllipse>},
    {TKELItemType::itSector, MakeEmpty<THostSector>},
    {TKELItemType::itBezier, MakeEmpty<THostBezier>},
    {TKELItemType::itFlow, MakeEmpty<THostFlow>},
    {TKELItemType::itLink, MakeEmpty<THostLink>},
    {TKELItemType::itBarcode, MakeEmpty<THostBarcode>},
    {TKELItemType::itPDF417, MakeEmpty<THostPDF417>},
    {TKELItemType::itDataMatrix, MakeEmpty<THostDataMatrix>},
    {TKELItemType::itQRCode, MakeEmpty<THostQRCode>},
    {TKELItemType::itArc, MakeEmpty<THostArc>},
    {TKELItemType::itArrowLine, MakeEmpty<THostArrowLine>},
    {TKELItemType::itDim, MakeEmpty<THostDim>},
    {TKELItemType::itText, MakeEmpty<THostText>},
    {TKELItemType::itPara, MakeEmpty<THostPara>},
    {TKELItemType::itRichText, MakeEmpty<THostRichText>},
    {TKELItemType::itImage, MakeEmpty<THostImage>},
    {TKELItemType::itSymbol, MakeEmpty<THostSymbol>},
};

// Whether the host has a class for each kind, by ordinal: asked for every
// item on every binary save, so a table rather than a search or a cast.
constexpr auto kHasMaker = [] {
    // Indexed by kind ordinal from 0 to kLastKind, and every entry not listed in kKindMakers stays
    // false. Each kind in kKindMakers therefore has to be at most kLastKind.
    std::array<bool, kLastKind + 1> has{};
    for (const auto& maker : kKindMakers) has[static_cast<std::size_t>(maker.kind)] = true;
    return has;
}();

// A linear search over kKindMakers. It returns nullptr for a kind with no host class.
const TKindMaker* MakerOf(TKELItemType kind) {
    for (const auto& maker : kKindMakers)
        if (maker.kind == kind) return &maker;
    return nullptr;
}

// Creation takes coordinates and lengths as the caller gives them; beyond
// the range a drawing may hold, sums of them would leave exact arithmetic.
void CheckRange(std::initializer_list<std::int64_t> values, const char* what) {
    // Each value is checked on its own against inclusive bounds of ±kMaxCoordinate. Sums such as a
    // box's far corner have to be passed in separately, as PlaceInBox does.
    for (const std::int64_t v : values)
        if (v > kMaxCoordinate || v < -kMaxCoordinate)
            throw EKELArgumentOutOfRange(std::string(what) + " has a coordinate or length beyond " +
                                         std::to_string(kMaxCoordinate / 1000) + " mm");
}

// The vertices of a flat x0, y0, x1, y1, ... array that ends at index `last`.
std::vector<Types::TKELPto> Vertices(const std::int64_t* coordinates, std::int32_t last, const char* what) {
    // last is the index of the final coordinate, so it must be odd. With last = 3 there are four
    // numbers and two vertices; a last of 0 or an even value is refused.
    if (!coordinates || last < 1 || last % 2 == 0)
        throw EKELArgumentOutOfRange(std::string(what) + " needs whole x, y pairs, not " + std::to_string(last + 1) +
                                     " coordinates");
    // For example, last = 5 gives (5 + 1) / 2 = 3 vertices.
    const std::int32_t count = (last + 1) / 2;
    // The vertex limit is checked before the point vector is allocated.
    if (count > Base::TLVXBasePolyLine::kMaxVertices)
        throw EKELArgumentOutOfRange(std::string(what) + " has at most " +
                                     std::to_string(Base::TLVXBasePolyLine::kMaxVertices) + " vertices, not " +
                                     std::to_string(count));
    std::vector<Types::TKELPto> points(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // Every pair is range-checked while the vertices are built, so a bad vertex throws before
        // any item exists.
        CheckRange({coordinates[2 * i], coordinates[2 * i + 1]}, what);
        points[static_cast<std::size_t>(i)] = Types::TKELPto(coordinates[2 * i], coordinates[2 * i + 1]);
    }
    return points;
}

// A box-shaped item from its top-left corner and its size.
template <class T>
T* PlaceInBox(THostLabel& document, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
              const char* what) {
    // Both the corner and the far corner are checked. An x just below kMaxCoordinate passes the
    // first check, but with a width of 10 it fails the second.
    CheckRange({x, y, width, height}, what);
    CheckRange({x + width, y + height}, what);
    // The item is created on the active layer only after every check has passed, so a range error
    // leaves nothing in the drawing.
    auto* item = document.CreateItem<T>(document.GetActiveLayer());
    item->SetBase(1, x, y);
    item->SetBase(2, x + width, y + height);
    // Bounds are recomputed once both base points are set.
    item->UpdateBounds();
    return item;
}

bool InRange(const std::vector<Types::TKELPto>& points) {
    return std::all_of(points.begin(), points.end(), [](const Types::TKELPto& p) {
        return p.bX <= kMaxCoordinate && p.bX >= -kMaxCoordinate && p.bY <= kMaxCoordinate && p.bY >= -kMaxCoordinate;
    });
}

// Every point an item keeps within what a drawing may hold; a link's route
// lies apart from its two points.
bool CoordinatesInRange(const TLVXBaseItem& item) {
    // A link keeps its route in LinkPoints, apart from Points, so both lists have to be within
    // range.
    const auto* link = dynamic_cast<const F2d::TLVXBaseLink*>(&item);
    return InRange(item.Points()) && (!link || InRange(link->LinkPoints()));
}

// A barcode kind at point 1, its symbol encoded from the text.
template <class T>
T* PlaceSymbol(THostLabel& document, std::int64_t x, std::int64_t y, const std::string& text, const char* what) {
    // Only the anchor point is range-checked. The symbol's extent follows from encoding the text
    // in UpdatePoints.
    CheckRange({x, y}, what);
    auto* item = document.CreateItem<T>(document.GetActiveLayer());
    item->SetBase(1, x, y);
    item->SetCode(text);
    item->UpdatePoints();
    return item;
}

void CheckRadius(std::int64_t radius, const char* what) {
    // Only a negative radius is refused; a radius of zero is accepted.
    if (radius < 0) throw EKELArgumentOutOfRange(std::string(what) + " has a negative radius");
}

}  // namespace

// The extension is compared in lower case, so ".JSON" selects JSON. Any other extension, including
// none, throws before the file is opened.
TDrawingFormat FormatOfFileName(const std::string& path) {
    const std::string ext = FileExtension(path);
    if (ext == ".json") return TDrawingFormat::dfJson;
    if (ext == ".lvx") return TDrawingFormat::dfBinary;
    throw EHostFormatError("cannot tell the drawing format of " + path + ": use .json or .lvx");
}

THostLabel::THostLabel() = default;
THostLabel::~THostLabel() = default;

// Detects the format before reading, then parses into a fresh document. Unlike LoadFromFile, no
// existing drawing can be damaged here, so no trial read is needed.
std::unique_ptr<THostLabel> THostLabel::Open(const std::string& path) {
    const TDrawingFormat format = FormatOfFileName(path);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    auto document = std::make_unique<THostLabel>();
    try {
        if (format == TDrawingFormat::dfJson) {
            document->ReadJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } else {
            document->ReadBinary(bytes);
        }
    } catch (const EKELError& e) {
        // Engine errors become EHostFormatError prefixed with the path. Other exceptions, such as
        // EHostFileError from ReadWholeFile, pass through unchanged.
        throw EHostFormatError(path + ": " + e.what());
    }
    return document;
}

// ------------------------------------------------------------------ creation

bool THostLabel::IsKindAvailable(TKELItemType kind) { return MakerOf(kind) != nullptr; }

// Only a kind without a host class is ever read as a kept item.
bool THostLabel::IsKept(const TLVXBaseItem& item) {
    // A kind ordinal beyond the table also counts as kept.
    const auto kind = static_cast<std::size_t>(item.GetItemType());
    return kind >= kHasMaker.size() || !kHasMaker[kind];
}

TLVXBaseItem* THostLabel::NewItemForReading(std::int32_t kind) {
    // Zero, negative and too-large kinds are refused as a format error. A valid kind without a
    // host class becomes a TLVXKeptItem that holds its kind, so the file can still be read.
    if (kind <= 0 || kind > kLastKind) throw EHostFormatError("unknown item kind " + std::to_string(kind));
    if (const auto* maker = MakerOf(static_cast<TKELItemType>(kind))) return maker->make(*this);
    return CreateItem<Base::TLVXKeptItem>(static_cast<TKELItemType>(kind));
}

TLVXBaseItem* THostLabel::NewItemOfKind(std::int32_t kind) {
    // Tells an ordinal that names no kind (EHostFormatError) apart from a real kind this build
    // lacks (EHostKindError).
    if (kind <= 0 || kind > kLastKind) throw EHostFormatError("unknown item kind " + std::to_string(kind));
    const auto* maker = MakerOf(static_cast<TKELItemType>(kind));
    if (!maker)
        throw EHostKindError("item kind " + Utils::NameItem(static_cast<TKELItemType>(kind)) + " (" +
                             std::to_string(kind) + ") is not available in this build");
    return maker->make(*this);
}

TLVXBaseItem* THostLabel::NewPoint(std::int64_t x, std::int64_t y) {
    // Creates the point without a layer, then moves it to the active layer. The bounds come from
    // its single base point.
    auto* item = CreateItem<THostPoint>();
    item->SetLayer(GetActiveLayer());
    item->SetBase(1, x, y);
    item->UpdateBounds();
    return item;
}

TLVXBaseItem* THostLabel::NewLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    // Base points 1 and 2 are the two ends, and the bounds are set once both exist.
    auto* item = CreateItem<THostLine>(GetActiveLayer());
    item->SetBase(1, x1, y1);
    item->SetBase(2, x2, y2);
    item->UpdateBounds();
    return item;
}

TLVXBaseItem* THostLabel::NewPolyLine(const std::int64_t* coordinates, std::int32_t last) {
    const auto points = Vertices(coordinates, last, "a polyline");
    // The vertex count is passed to CreateItem, and AssignPoints then sets the vertices.
    // NewPolygon does the same, while NewBezier passes no count.
    auto* item = CreateItem<THostPolyLine>(GetActiveLayer(), static_cast<std::int32_t>(points.size()));
    item->AssignPoints(points);
    item->UpdateBounds();
    return item;
}

TLVXBaseItem* THostLabel::NewRectangle(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    return PlaceInBox<THostRectangle>(*this, x, y, width, height, "a rectangle");
}

TLVXBaseItem* THostLabel::NewImage(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                   bool /*ctrlHeld*/, bool /*flag*/) {
    // The image is placed first. If naming it after the composed map throws, the image is deleted,
    // so a failed call adds no item.
    auto* image = PlaceInBox<THostImage>(*this, x, y, width, height, "an image");
    // A geodata import asks for the map it composed into the image folder.
    if (const std::string& map = MapComposition().fImageFile; !map.empty()) {
        try {
            image->SetFileName(std::filesystem::path(map).filename().string());
        } catch (...) {
            DeleteItem(image, true);
            throw;
        }
    }
    return image;
}

TLVXBaseItem* THostLabel::NewPolygon(const std::int64_t* coordinates, std::int32_t last) {
    const auto points = Vertices(coordinates, last, "a polygon");
    auto* item = CreateItem<THostPolygon>(GetActiveLayer(), static_cast<std::int32_t>(points.size()));
    item->AssignPoints(points);
    item->UpdateBounds();
    return item;
}

TLVXBaseItem* THostLabel::NewBezier(const std::int64_t* coordinates, std::int32_t last) {
    const auto points = Vertices(coordinates, last, "a Bézier curve");
    auto* item = CreateItem<THostBezier>(GetActiveLayer());
    item->AssignPoints(points);
    item->UpdateBounds();
    return item;
}

TLVXBaseItem* THostLabel::NewCircle(std::int64_t centerX, std::int64_t centerY, std::int64_t radius) {
    // The sign is checked first, then the centre and radius, and PlaceInBox checks the box. For
    // example, centre (0, 0) with radius 5 gives a box at (-5, -5) sized 10 by 10.
    CheckRadius(radius, "a circle");
    CheckRange({centerX, centerY, radius}, "a circle");
    return PlaceInBox<THostCircle>(*this, centerX - radius, centerY - radius, 2 * radius, 2 * radius, "a circle");
}

TLVXBaseItem* THostLabel::NewEllipse(std::int64_t centerX, std::int64_t centerY, std::int64_t radiusX,
                                     std::int64_t radiusY) {
    // Taking the smaller radius makes either negative radius fail.
    CheckRadius(std::min(radiusX, radiusY), "an ellipse");
    CheckRange({centerX, centerY, radiusX, radiusY}, "an ellipse");
    return PlaceInBox<THostEllipse>(*this, centerX - radiusX, centerY - radiusY, 2 * radiusX, 2 * radiusY,
                                    "an ellipse");
}

TLVXBaseItem* THostLabel::NewSector(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, float startAngle,
                                    float sweepAngle) {
    CheckRadius(radius, "a sector");
    CheckRange({centerX, centerY, radius}, "a sector");
    // Uses the same square box as a circle. The angles are set afterwards and passed on unchanged.
    auto* item =
        PlaceInBox<THostSector>(*this, centerX - radius, centerY - radius, 2 * radius, 2 * radius, "a sector");
    item->SetAngleStart(startAngle);
    item->SetAngleGap(sweepAngle);
    return item;
}

TLVXBaseItem* THostLabel::NewBarcode(std::int64_t x, std::int64_t y, const std::string& text,
                                     Types::TKELBarType type) {
    // The type is checked against BarTypeCount before anything is created.
    if (static_cast<int>(type) >= Types::BarTypeCount)
        throw EKELArgumentOutOfRange("barcode type " + std::to_string(static_cast<int>(type)) + " does not exist");
    // The symbol is placed and encoded first, and the requested type is set afterwards.
    auto* item = PlaceSymbol<THostBarcode>(*this, x, y, text, "a barcode");
    item->SetCodeType(type);
    return item;
}

TLVXBaseItem* THostLabel::NewPDF417(std::int64_t x, std::int64_t y, const std::string& text) {
    return PlaceSymbol<THostPDF417>(*this, x, y, text, "a PDF417 symbol");
}

TLVXBaseItem* THostLabel::NewDataMatrix(std::int64_t x, std::int64_t y, const std::string& text) {
    return PlaceSymbol<THostDataMatrix>(*this, x, y, text, "a Data Matrix symbol");
}

TLVXBaseItem* THostLabel::NewQRCode(std::int64_t x, std::int64_t y, const std::string& text) {
    return PlaceSymbol<THostQRCode>(*this, x, y, text, "a QR Code symbol");
}

TLVXBaseItem* THostLabel::NewLink(std::int32_t fromID, std::int32_t toID, std::int16_t fromIndex,
                                  std::int16_t toIndex, Types::TKELinkType type) {
    // ltRoundCorner is treated as the highest link type, and anything above it is refused.
    if (static_cast<int>(type) > static_cast<int>(Types::TKELinkType::ltRoundCorner))
        throw EKELArgumentOutOfRange("link type " + std::to_string(static_cast<int>(type)) + " does not exist");
    // Each nonzero end has to name an existing item that implements IKELLink, while 0 leaves the
    // end free. Both ends are checked before the link is created, so a failure leaves no link.
    for (const std::int32_t id : {fromID, toID})
        if (id != 0 && !dynamic_cast<Base::IKELLink*>(SearchItem(id)))
            throw EKELArgumentOutOfRange("no item numbered " + std::to_string(id) + " that links attach to");
    auto* item = CreateItem<THostLink>(GetActiveLayer());
    item->SetLinkType(type);
    item->SetFromIndex(fromIndex);
    item->SetToIndex(toIndex);
    item->SetFromID(fromID);
    item->SetToID(toID);
    // The link points are computed only once the type, both indices and both ids are set.
    item->CalcLinkPoints(true);
    return item;
}

TLVXBaseItem* THostLabel::NewPolyLink(std::int32_t fromID, std::int32_t toID, std::int16_t fromIndex,
                                      std::int16_t toIndex, Types::TKELinkType type, const std::int64_t* coordinates,
                                      std::int32_t last) {
    // The route first: a bad one must leave no link behind.
    const auto route = last < 0 ? std::vector<Types::TKELPto>{} : Vertices(coordinates, last, "a link's route");
    // NewLink always creates a THostLink, which is why the cast back is made here.
    auto* item = static_cast<THostLink*>(NewLink(fromID, toID, fromIndex, toIndex, type));
    item->SetLinkPoints(route);
    // Recomputed because the route has just replaced the points NewLink calculated.
    item->CalcLinkPoints(true);
    return item;
}

TLVXBaseItem* THostLabel::NewFlow(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                  F2d::TKELFlowType type) {
    // The flow type is checked before anything is placed, so a bad type leaves no item.
    if (static_cast<int>(type) >= F2d::kFlowTypeCount)
        throw EKELArgumentOutOfRange("flow type " + std::to_string(static_cast<int>(type)) + " does not exist");
    auto* item = PlaceInBox<THostFlow>(*this, x, y, width, height, "a flow shape");
    item->SetFlowType(type);
    // Text layout runs last, once the box and the flow type are set.
    LayOutText(*item);
    return item;
}

TLVXBaseItem* THostLabel::NewText(std::int64_t x, std::int64_t y) {
    // Only the anchor is checked, since a text is created from a single point.
    CheckRange({x, y}, "a text");
    auto* item = CreateItem<THostText>(GetActiveLayer());
    item->SetBase(1, x, y);
    item->UpdateBounds();
    LayOutText(*item);
    return item;
}

TLVXBaseItem* THostLabel::NewParagraph(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    auto* item = PlaceInBox<THostPara>(*this, x, y, width, height, "a paragraph");
    LayOutText(*item);
    return item;
}

TLVXBaseItem* THostLabel::NewRichText(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    auto* item = PlaceInBox<THostRichText>(*this, x, y, width, height, "a rich text");
    LayOutText(*item);
    return item;
}

// ------------------------------------------------------------- item streams

std::vector<TLVXBaseItem*> THostLabel::CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                               Types::TKELReadType readType, std::size_t count) {
    // The streams that reach here (the clipboard, a deleted item kept for
    // undo) were written by this build, whole.
    return ReadUnframedItems(reader, version, readType, count, true);
}

// Records here carry no length, so a kind this build cannot read leaves the start of the next
// record unknown. Only the last record may be such a kind when lastMayBeKept is set. With count 3,
// a kept kind at i = 2 is read, but at i = 1 it throws.
std::vector<TLVXBaseItem*> THostLabel::ReadUnframedItems(Persistence::TKELReader& reader, std::int32_t version,
                                                         Types::TKELReadType readType, std::size_t count,
                                                         bool lastMayBeKept) {
    std::vector<TLVXBaseItem*> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t kind = reader.ReadInt32();
        // Ordinals outside 1..kLastKind are not refused here. NewItemForReading throws for them on
        // the next line.
        if (kind > 0 && kind <= kLastKind && !IsKindAvailable(static_cast<TKELItemType>(kind)) &&
            !(lastMayBeKept && i + 1 == count))
            throw EHostKindError("item " + std::to_string(i) + ": item kind " +
                                 Utils::NameItem(static_cast<TKELItemType>(kind)) +
                                 " is not built in and its record has no length here, so the records after it "
                                 "cannot be found");
        TLVXBaseItem* item = NewItemForReading(kind);
        // The item is recorded before ReadData, so a read that throws still leaves it in fCreating
        // for the caller to free.
        fCreating.push_back(item);
        item->ReadData(version, reader, readType);
        items.push_back(item);
    }
    return items;
}

void THostLabel::CopyToClipboard() {
    // Selection is numbered from 1. Every selected item is checked before anything is copied, so
    // one kept item blocks the whole copy.
    for (std::int32_t i = 1; i <= GetSelectionCount(); ++i)
        if (const TLVXBaseItem* item = GetSelection(i); item && IsKept(*item))
            throw EHostKindError("cannot copy " + item->GetID() + ": items of kind " +
                                 Utils::NameItem(item->GetItemType()) +
                                 " are kept from the file, and this build cannot copy them");
    fClipboard = CopySelection();
}

void THostLabel::PasteSelection() {
    // Fewer than 8 bytes cannot hold the item count, so an empty clipboard pastes nothing.
    if (fClipboard.size() < 8) return;
    Persistence::TKELReader reader(fClipboard);
    const std::int64_t count = reader.ReadInt64();
    // Each record starts with at least a 4-byte kind, so a count above the remaining bytes cannot
    // be right. Refusing it here also stops ReadUnframedItems reserving space for a huge count.
    if (count < 0 || static_cast<std::uint64_t>(count) > reader.Remaining())
        throw EHostFormatError("the clipboard holds a damaged item list");
    ClearSelection(true);
    Base::TReadBracket reading(*this, true, true);
    fCreating.clear();
    try {
        CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdPaste,
                                static_cast<std::size_t>(count));
        // Coordinates are checked after every item has been read. One item out of range discards
        // the entire paste.
        for (auto* item : fCreating)
            if (!CoordinatesInRange(*item)) throw EHostFormatError("the clipboard holds a coordinate out of range");
    } catch (...) {
        // On any failure, every item created so far is freed and the list is emptied, so a failed
        // paste adds nothing.
        for (auto* item : fCreating) FreeItem(item);
        fCreating.clear();
        throw;
    }
    // Emptied on success as well, so that a later failure cannot free items that now belong to the
    // drawing.
    fCreating.clear();
}

// -------------------------------------------------------------- whole files

bool THostLabel::LoadFromFile(const std::string& fileName) {
    const TDrawingFormat format = FormatOfFileName(fileName);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    // The same reader serves both the trial document and this one, so both parse the same bytes in
    // the same format.
    auto readInto = [&](THostLabel& document) {
        if (format == TDrawingFormat::dfJson) {
            document.ReadJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } else {
            document.ReadBinary(bytes);
        }
    };
    try {
        // A trial read first, so that a damaged file never reaches this
        // document: only a file that reads cleanly replaces the drawing.
        {
            // The trial is a separate document destroyed at the end of the block. Its only job is
            // to throw if the file is damaged, at the cost of parsing twice.
            THostLabel trial;
            readInto(trial);
        }
        // Reached only when the trial read succeeded.
        readInto(*this);
    } catch (const EKELError& e) {
        // Engine errors become EHostFormatError prefixed with the file name. File errors from
        // ReadWholeFile pass through unchanged.
        throw EHostFormatError(fileName + ": " + e.what());
    }
    return true;
}

bool THostLabel::SaveAs(const std::string& fileName) {
    // The format follows the extension: ".json" writes JSON, ".lvx" writes binary, and any other
    // extension throws before anything is written.
    return SaveToFile(fileName, FormatOfFileName(fileName) == TDrawingFormat::dfJson ? Types::TKELExt::lfJSON
                                                                                      : Types::TKELExt::lfBin);
}

bool THostLabel::SaveToFile(const std::string& fileName, Types::TKELExt format) {
    if (format == Types::TKELExt::lfJSON) {
        WriteFileAtomically(fileName, ToJsonText(false));
    } else {
        WriteFileAtomically(fileName, ToBinary());
    }
    // Reached only if the write succeeded, since WriteFileAtomically throws otherwise and the
    // drawing stays marked as modified.
    SetModified(false);
    return true;
}

// Always throws, so callers have to handle EKELInvalidOperation.
void THostLabel::Print() { throw EKELInvalidOperation("printing is not available in the reference host"); }

void THostLabel::ExportDoc(Types::TKELExport, const std::string&, std::int32_t, float, std::int32_t, bool, bool, bool) {
    throw EKELInvalidOperation("the reference host exports SVG only (RenderSVG)");
}

// Accepts any index and does nothing.
void THostLabel::SetPrinterIndex(std::int32_t) {}

// ---------------------------------------------------------------- reading

void THostLabel::CheckLoadedItems() const {
    // Every item is checked, and the first one out of range or with a negative pen width throws.
    for (const auto& item : Items()) {
        if (!CoordinatesInRange(*item))
            throw EHostFormatError("item " + item->GetID() + " has a coordinate beyond " +
                                   std::to_string(kMaxCoordinate / 1000) + " mm");
        // A pen width of zero is accepted; only a negative one is refused.
        if (item->GetBasePenWidth() < 0) throw EHostFormatError("item " + item->GetID() + " has a negative pen width");
    }
}

void THostLabel::DiscardPartialRead() {
    // fCreating is emptied before Clear, so it keeps no pointers to items that Clear removes.
    fCreating.clear();
    Clear({Types::TKELClear::cleAll}, false);
}

}  // namespace Kel::Host
