#pragma once

// The reference host's document: the engine's drawing document completed
// with item creation, whole-file loading and saving (JSON ".json" and the
// binary container ".lvx"), the clipboard, and painting to SVG.
//
// Loading never damages the open drawing: a file is read completely into a
// fresh document first, and only a file that read without error is then
// read into this one. Open() gives that fresh document directly.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/flow_type.h"
#include "core/item_kinds.h"
#include "items/barcodes/linear/barcode_types.h"
#include "document/base_label.h"
#include "host/host_items.h"
#include "json/json.h"

namespace Kel::Host {

enum class TDrawingFormat : std::uint8_t { dfJson, dfBinary };

// The format a file name asks for by its extension; raises EHostFormatError
// for any other extension.
TDrawingFormat FormatOfFileName(const std::string& path);

// The first bytes of every binary drawing file.
inline constexpr std::uint8_t kBinarySignature[8] = {'L', 'V', 'X', 'D', 0x0D, 0x0A, 0x1A, 0x0A};

// Largest absolute coordinate, in base units, a loaded drawing may hold:
// beyond it sums and products of coordinates leave exact double arithmetic.
inline constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 53;

class THostLabel : public Base::TLVXBaseLabel {
public:
    THostLabel();
    ~THostLabel() override;

    // A fresh document read from a file (format by extension).
    static std::unique_ptr<THostLabel> Open(const std::string& path);

    // ------------------------------------------------------ creation operations
    // The document's creation operations for the kinds this host implements
    // (the others raise EKELNotAvailable); each creates its kind on the
    // active layer, coordinates in base units.
    Base::TLVXBaseItem* NewPoint(std::int64_t x, std::int64_t y) override;
    Base::TLVXBaseItem* NewLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override;
    // Flat coordinates x0, y0, x1, y1, ... up to and including index `last`.
    Base::TLVXBaseItem* NewPolyLine(const std::int64_t* coordinates, std::int32_t last) override;
    // Closed shapes. Polygons and Bézier curves take flat coordinates as
    // polylines do (a curve: its start, then two control points and an end
    // point per segment); a sector runs from the start angle through the
    // sweep, in degrees.
    Base::TLVXBaseItem* NewRectangle(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) override;
    Base::TLVXBaseItem* NewPolygon(const std::int64_t* coordinates, std::int32_t last) override;
    Base::TLVXBaseItem* NewBezier(const std::int64_t* coordinates, std::int32_t last) override;
    Base::TLVXBaseItem* NewCircle(std::int64_t centerX, std::int64_t centerY, std::int64_t radius) override;
    Base::TLVXBaseItem* NewEllipse(std::int64_t centerX, std::int64_t centerY, std::int64_t radiusX,
                                   std::int64_t radiusY) override;
    Base::TLVXBaseItem* NewSector(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                  float startAngle = 0.0f, float sweepAngle = 360.0f) override;
    // Barcodes with point 1 at (x, y), sized by their symbol. A text the
    // symbology cannot encode still creates the item (it shows as invalid).
    Base::TLVXBaseItem* NewBarcode(std::int64_t x, std::int64_t y, const std::string& text, Types::TKELBarType type) override;
    Base::TLVXBaseItem* NewPDF417(std::int64_t x, std::int64_t y, const std::string& text) override;
    Base::TLVXBaseItem* NewDataMatrix(std::int64_t x, std::int64_t y, const std::string& text) override;
    Base::TLVXBaseItem* NewQRCode(std::int64_t x, std::int64_t y, const std::string& text) override;
    // A link from the item numbered fromID (its internal number) at its
    // connection position fromIndex to the item numbered toID at toIndex; a
    // number of 0 leaves that end free. Raises EKELArgumentOutOfRange for a
    // number that names no item links can attach to.
    Base::TLVXBaseItem* NewLink(std::int32_t fromID, std::int32_t toID, std::int16_t fromIndex, std::int16_t toIndex,
                                Types::TKELinkType type) override;
    // The same with a route of intermediate points (flat coordinates as
    // polylines take them), for a link of type ltPolyline.
    Base::TLVXBaseItem* NewPolyLink(std::int32_t fromID, std::int32_t toID, std::int16_t fromIndex,
                                    std::int16_t toIndex, Types::TKELinkType type, const std::int64_t* coordinates,
                                    std::int32_t last) override;
    // A flowchart shape of the type with its top-left corner at (x, y).
    Base::TLVXBaseItem* NewFlow(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                F2d::TKELFlowType type) override;
    // Line items of technical drawings (host_line_items.cpp). Each raises
    // EKELArgumentOutOfRange, creating nothing, for input that gives no
    // drawable item: three points on one line or a radius beyond
    // kMaxArcRadius for an arc, coincident measured points, parallel legs,
    // a radius that is not positive.
    Base::TLVXBaseItem* NewArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                               std::int64_t y3) override;
    // An arc about a centre from the start angle to the end angle (radians,
    // growing angles turn clockwise on the screen).
    Base::TLVXBaseItem* NewArcCentred(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                      double startAngle, double endAngle, bool clockWise);
    Base::TLVXBaseItem* NewArrowLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override;
    // A linear dimension whose kind follows the measured points (vertical
    // when their x agree, horizontal when their y agree, else aligned).
    Base::TLVXBaseItem* NewDim(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                               std::int64_t y3) override;
    // A dimension of a given kind: two measured points and the point its
    // dimension line passes through (linear kinds); a centre and a point on
    // the circle (radial kinds, dmtDiameter1: two opposite points).
    Base::TLVXBaseItem* NewDimOfType(Line::TKEDimType type, const Types::TKELPto& a, const Types::TKELPto& b,
                                     const Types::TKELPto& side);
    Base::TLVXBaseItem* NewDimAng(std::int64_t ax1, std::int64_t ay1, std::int64_t ax2, std::int64_t ay2,
                                  std::int64_t bx1, std::int64_t by1, std::int64_t bx2, std::int64_t by2,
                                  std::int64_t sideX, std::int64_t sideY) override;
    Base::TLVXBaseItem* NewDimRad1(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle) override;
    Base::TLVXBaseItem* NewDimRad2(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle) override;
    Base::TLVXBaseItem* NewDimDia1(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle) override;
    Base::TLVXBaseItem* NewDimDia2(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle) override;
    // The largest arc radius, base units: what a signed 32-bit field holds.
    static constexpr std::int64_t kMaxArcRadius = 2147483647;

    // An empty text anchored at (x, y); paragraphs and rich texts in the box
    // with top-left corner (x, y). Each is laid out by the text layout.
    Base::TLVXBaseItem* NewText(std::int64_t x, std::int64_t y) override;
    Base::TLVXBaseItem* NewParagraph(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) override;
    Base::TLVXBaseItem* NewRichText(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) override;
    // An empty picture box with its top-left corner at (x, y); the picture
    // follows by LoadStream or SetFileName.
    Base::TLVXBaseItem* NewImage(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                 bool ctrlHeld, bool flag) override;
    // The document's current library symbol (GetCurrentLibSym) placed with
    // its insertion point at (x, y), scale 1, unturned. Raises
    // EKELInvalidOperation when none is chosen.
    Base::TLVXBaseItem* NewSymbol(std::int64_t x, std::int64_t y) override;
    // An empty item of the kind for a reader to fill in. Raises
    // EHostKindError for a kind this host cannot create and
    // EHostFormatError for a value that is no kind at all.
    Base::TLVXBaseItem* NewItemOfKind(std::int32_t kind);
    static bool IsKindAvailable(Types::TKELItemType kind);
    // Whether the item is of a kind this build only keeps (read, written
    // back unchanged, never drawn).
    static bool IsKept(const Base::TLVXBaseItem& item);

    // ------------------------------------------------------------ text layout
    // Measures the text of a text-bearing item and writes the result back
    // into it (for a flow shape: its line placements and font metrics). The
    // host items call it whenever a change asks them to be recalculated and
    // when they are created; without one set, texts keep the placements they
    // have (those read from a file, or none).
    using TTextLayout = std::function<void(Base::TLVXBaseItem& item)>;
    void SetTextLayout(TTextLayout layout) { fTextLayout = std::move(layout); }
    void LayOutText(Base::TLVXBaseItem& item) const {
        if (fTextLayout) fTextLayout(item);
    }

    // ---------------------------------------------------- engine's host contract
    // Records of kinds this build only keeps have no length of their own in
    // such a stream: one of them is read only as the stream's last record,
    // which ends where the stream does; anywhere else it raises
    // EHostKindError.
    std::vector<Base::TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                             Types::TKELReadType readType,
                                                             std::size_t count) override;
    // Pastes what CopyToClipboard took.
    void PasteSelection() override;
    void Print() override;
    void ExportDoc(Types::TKELExport type, const std::string& fileName, std::int32_t page, float scale,
                   std::int32_t quality, bool checkData, bool transparent, bool fit) override;
    // Both raise EKELError with a message for a person on any failure; the
    // document is then as it was. They return true otherwise.
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string& fileName, Types::TKELExt format) override;
    // Saved in the format the file's name gives (.json or .lvx); any other
    // name raises EHostFormatError before anything is written.
    bool SaveAs(const std::string& fileName);
    void SetPrinterIndex(std::int32_t index) override;

    // ------------------------------------------------------------- in memory
    // Readers for a fresh document (one just constructed or cleared); on
    // failure the document is left empty.
    void ReadJsonText(std::string_view text);
    void ReadBinary(std::span<const std::uint8_t> bytes);
    std::string ToJsonText(bool compact) const;
    std::vector<std::uint8_t> ToBinary() const;

    // ------------------------------------------------------------- clipboard
    // Raises EHostKindError, and copies nothing, when the selection holds an
    // item this build only keeps: its own values could not be pasted whole.
    void CopyToClipboard();
    const std::vector<std::uint8_t>& Clipboard() const { return fClipboard; }
    void SetClipboard(std::vector<std::uint8_t> bytes) { fClipboard = std::move(bytes); }

    // --------------------------------------------------------------- painting
    // The whole drawing as an SVG document: the label's size in millimetres,
    // every visible and exportable item in paint order.
    std::string RenderSVG();
    // One label as printed: every printable item onto the canvas, each
    // data-filled one first filled from the current data and laid out.
    void PaintLabel(TSvgCanvas& canvas);
    // The canvas a painting pass is filling, or nullptr outside one.
    TSvgCanvas* Canvas() const { return fCanvas; }
    // Pictures that are not embedded are referred to by their path from this
    // folder (where the SVG is written) instead of being embedded; empty
    // embeds every picture.
    void SetPictureLinkFolder(std::string folder) { fPictureLinkFolder = std::move(folder); }
    const std::string& PictureLinkFolder() const { return fPictureLinkFolder; }

    // -------------------------------------------------------- background maps
    // Geodata imports get their map from this source of 256-pixel PNG tiles
    // (z, x, y; host/map_tiles.h): stitched into a PNG in the image folder,
    // then the import is completed with it. Without a source, or on any
    // failure, the import is completed without a map (host_maps.cpp).
    using TMapTiles = std::function<std::vector<std::uint8_t>(int z, int x, int y)>;
    void SetMapTiles(TMapTiles tiles) { fMapTiles = std::move(tiles); }
    void ComposeImage(const std::string& latitude, const std::string& longitude, std::int32_t zoom,
                      std::int32_t widthPx, std::int32_t heightPx) override;
    // The file name of the map the last geodata import placed (the map
    // layer's background, or the picture item on that layer), or "".
    std::string ComposedMapFile() const;
    // The background layer's picture as an SVG image element covering the
    // label (width and height in millimetres), or nothing.
    std::string BackgroundImage(double width, double height) const;

private:
    // An empty item of the kind for a reader: the host's class for a kind it
    // implements, a kept item for any other kind.
    Base::TLVXBaseItem* NewItemForReading(std::int32_t kind);
    // Item records without a length before each; a kept kind may be read
    // only as the last one and only when lastMayBeKept is set.
    std::vector<Base::TLVXBaseItem*> ReadUnframedItems(Persistence::TKELReader& reader, std::int32_t version,
                                                       Types::TKELReadType readType, std::size_t count,
                                                       bool lastMayBeKept);
    void WriteFramedItems(Persistence::TKELWriter& writer) const;
    void ReadFramedItems(Persistence::TKELReader& reader, std::int32_t version);
    void ReadItemsJson(std::int32_t version, Json::TJsonValue& items);
    void CheckLoadedItems() const;
    // Empties the document of what a failed read left; the read bracket
    // around the read then ends as usual.
    void DiscardPartialRead();

    TSvgCanvas* fCanvas = nullptr;
    TTextLayout fTextLayout;
    std::vector<std::uint8_t> fClipboard;
    // Items rebuilt by the stream being read, so that a failing read can
    // take them out again.
    std::vector<Base::TLVXBaseItem*> fCreating;
    std::string fPictureLinkFolder;
    TMapTiles fMapTiles;
};

}  // namespace Kel::Host
