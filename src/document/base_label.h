#pragma once

// The drawing document: owner of layers, items and page objects, and the
// object through which the host and every subsystem change a drawing.
//
// Ownership: the document owns its layers, items (and preview copies),
// page objects, intersection lists and undo/redo commands, and frees them
// when cleared or destroyed. Observers are attached, not owned.
//
// Threads: everything here runs on the host's main thread, except the
// intersection worker, which only ever sees copies of item geometry.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "core/item_kinds.h"
#include "core/rect.h"
#include "core/refs.h"
#include "core/units.h"
#include "diagrams/diagram_model.h"
#include "document/intersections.h"
#include "document/mapping.h"
#include "document/observer.h"
#include "editing/actions.h"
#include "editing/inspector_types.h"
#include "editing/selection_types.h"

namespace Kel::Persistence {
class TKELReader;
class TKELWriter;
}
namespace Kel::Json {
class TJsonObject;
class TJsonArray;
}

namespace Kel::Types {
enum class TKELBarType : std::uint8_t;
}
namespace Kel::F2d {
enum class TKELFlowType : std::uint8_t;
}

namespace Kel::Base {

class TLVXBaseItem;
class TLVXLayer;
class TLVXMeasure;
class TLVXSettings;
class TLVXBackSurf;
class TLVXDimStyle;
class TLVXCounter;
class TLVXData;
class TLVXBasePrintInfo;
class TLVXCmd;
class TLVXBaseLabel;
class TItemIndex;
class TLVXBaseLibSymbol;
enum class TKELFillType : std::uint8_t;

using TKELUndoRedoEvent = std::function<void(TLVXBaseLabel& sender, bool emptyUndo, bool emptyRedo)>;
using TKELSelectItem = std::function<void(TLVXBaseLabel& sender, TLVXBaseItem* item)>;
// The info event: the caption of the current action and the prompt for its
// next step.
using TKELInfoMsgEvent =
    std::function<void(TLVXBaseLabel& sender, const std::string& action, const std::string& state)>;

class LAVIX_API TLVXBaseLabel {
public:
    TLVXBaseLabel(const TLVXBaseLabel&) = delete;
    TLVXBaseLabel& operator=(const TLVXBaseLabel&) = delete;
    virtual ~TLVXBaseLabel();

    // ------------------------------------------------------------ life cycle
    void New();
    void Clear(Types::TKELClears what, bool paint);

    // ----------------------------------------------------------------- items
    // 1-based; 0 or an index above the count gives nullptr.
    TLVXBaseItem* GetItem(std::int32_t index) const;
    std::int32_t GetItemsCount() const { return static_cast<std::int32_t>(fItems.size()); }
    TLVXBaseItem* GetSelection(std::int32_t index) const;
    std::int32_t GetSelectionCount() const { return static_cast<std::int32_t>(fSelection.size()); }
    const std::vector<std::unique_ptr<TLVXBaseItem>>& Items() const { return fItems; }
    const std::vector<std::unique_ptr<TLVXBaseItem>>& PreviewItems() const { return fPreview; }
    const std::vector<TLVXBaseItem*>& Selection() const { return fSelection; }
    // The links attached to the selected items (FillLinkList).
    const std::vector<TLVXBaseItem*>& Links() const { return fLinks; }
    std::int32_t IndexOfItem(const TLVXBaseItem* item) const;  // 0-based, -1 when absent

    // ----------------------------------------------------------- identifiers
    std::int32_t NextID();
    TLVXBaseItem* SearchItem(std::int32_t number, bool scroll = false);
    TLVXBaseItem* SearchItem(std::string_view id, bool scroll = false);
    TLVXBaseItem* ElementByID(std::string_view id, bool select = false);
    bool RepeatID(std::string_view id, const TLVXBaseItem* item) const;
    std::int32_t UnReID();

    // ----------------------------------------------------------------- states
    void AddState(Types::TLavixState state);
    void RemoveState(Types::TLavixState state);
    bool HasState(Types::TLavixState state) const { return fStates.Contains(state); }
    Types::TLavixStates States() const { return fStates; }
    void ChangeState(Types::TLavixState state, TLVXBaseItem* item);
    bool IsReading() const { return HasState(Types::TLavixState::lsReading); }
    bool IsPasting() const { return HasState(Types::TLavixState::lsPaste); }
    // The host's component-loading state, which suppresses some notifications.
    void SetLoading(bool value) { fLoading = value; }
    bool IsLoading() const { return fLoading; }
    bool IsDestroying() const { return fDestroying; }

    // --------------------------------------------------------------- brackets
    void BeginUpdate(bool paintOnEnd = true);
    void EndUpdate();
    void EndUpdateSelection();
    void CalcPending();
    void BeginRead(bool paste);
    void EndRead(bool notify);
    void Refresh();
    void PaintEditor();

    // -------------------------------------------------------------- observers
    void Attach(IKEObserver* observer);
    void Detach(IKEObserver* observer);
    void ChangeValue(Types::TKEChange change);
    TKEChangeValue GetChangedValue(Types::TKEChange change) const;

    // --------------------------------------------------------------- settings
    void SetEditable(bool value) { fEditable = value; }
    bool GetEditable() const { return fEditable; }
    void SetOptions(Types::TLavixOptions value) { fOptions = value; }
    Types::TLavixOptions GetOptions() const { return fOptions; }
    void SetUnits(Types::TKELUnits unit);
    Types::TKELUnits GetUnits() const { return fUnits; }
    void SetEditorMode(Types::TKELEditorMode mode);
    Types::TKELEditorMode GetEditorMode() const { return fEditorMode; }
    void SetBackSurf(const TLVXBackSurf* value);
    void SetSettings(const TLVXSettings* value);
    void SetMeasure(const TLVXMeasure* value);
    TLVXMeasure& Measure() const { return *fMeasure; }
    TLVXSettings& Settings() const { return *fSettings; }
    TLVXBackSurf& BackSurf() const { return *fBackSurf; }
    TLVXData& Data() const { return *fData; }
    TLVXBasePrintInfo& PrintInfo() const { return *fPrintInfo; }
    Types::TKELAngle GetAngle() const { return fAngle; }
    bool GetModified() const { return fModified; }
    void SetModified(bool value) { fModified = value; }
    bool IsUpdateFlushing() const { return fUpdate; }

    // ------------------------------------------------- values in the doc unit
    float GetVal(std::int32_t base, bool restricted) const;
    std::int32_t SetVal(float value, bool restricted) const;
    std::int64_t SetVal64(double value, bool restricted) const;
    double UnitValue(double mm, bool restricted) const;
    double BaseValue(double mm) const;
    double GetValFromMM(double mm) const { return BaseValue(mm); }
    double GetValMM(std::int64_t base) const;
    std::int64_t SetValMM(double mm) const;
    std::int64_t BaseAsMM(double mm) const { return SetValMM(mm); }
    std::int64_t BaseMoveInc() const;
    std::int64_t DrawScale() const;
    // Device mappings that depend on the document's unit and mode.
    double GetDrawValue(float value, std::int32_t dpi) const;
    double GetDrawValue(std::int64_t base, std::int32_t dpi) const;
    std::int64_t GetPrintFromBase(std::int64_t base, std::int32_t dpi) const;
    std::int64_t GetPrintValue(float value, std::int32_t dpi) const;
    double GetDataDrawValue(double value, std::int32_t dpi) const;
    double GetDataPrintValue(double value, std::int32_t dpi) const;

    // --------------------------------------------------------------- counters
    TLVXCounter* GetCounter(std::int32_t index) const;  // 1-based
    std::int32_t GetCounterCount() const { return static_cast<std::int32_t>(fCounters.size()); }
    TLVXCounter* AddCounter();
    TLVXCounter* FindCounter(std::string_view name) const;
    // Renames a counter; false when another counter already has the name.
    bool CounterName(const std::string& name, TLVXCounter* counter);
    // The formatted current value of the named counter, or "".
    std::string CounterValue(std::string_view name) const;
    void RemoveCounter(TLVXCounter* counter);

    // ------------------------------------------------ labels and their data
    // Decides how labels get their content and how many labels and pages
    // are printed (the print information's totals). Raises EKELError for a
    // sheet without rows or columns, a counter that cannot count (step
    // below 1) or a data source that cannot be read.
    virtual void CheckPrintData();
    // Positions the data and the active counters at the first label of a
    // page (1-based); with fillData the page's preview copies are filled.
    // With check, a page that is already current is not recomputed.
    void GoToPage(std::int32_t page, bool fillData, bool check);
    // Fills the preview copies of each label position of the page from the
    // current data, advancing it label by label; once per page.
    void FillDataPage(std::int32_t page);
    // The walk of FillDataPage with the host's own work per label: for every
    // position of the page, from label number `label` while it is within
    // the labels to print, visit(row, column) then NextData. Returns the
    // number of the next label.
    std::int32_t WalkPage(std::int32_t page, std::int32_t label,
                          const std::function<void(std::int32_t row, std::int32_t col)>& visit);
    // Advances the data and the active counters by one label.
    void NextData();
    // The text a binding shows now: fields of the current record, counters,
    // prompts and value lists; empty for ftNone.
    std::string DataValue(std::string_view name, std::string_view format, TKELFillType fillType) const;
    std::optional<std::int64_t> DataIntValue(std::string_view name, TKELFillType fillType) const;
    std::optional<double> DataNumValue(std::string_view name, TKELFillType fillType) const;
    // A picture's bytes: the field decoded from Base64 (ftImg64) or taken as
    // it is (ftField). Raises EKELError for text that is no Base64.
    std::vector<std::uint8_t> DataGraphic(std::string_view name, TKELFillType fillType) const;

    // The title block of flow charts and drawings on its own layer (the
    // box layer, made when there is none): built anew with reset, else its
    // scale, title and author texts refreshed. Nothing in labelling.
    void FillBoxLayer(bool reset);

    // -------------------------------------------------------- dimension styles
    TLVXDimStyle* GetDimStyle(std::int32_t index) const;  // 1-based
    std::int32_t GetDimStylesCount() const { return static_cast<std::int32_t>(fDimStyles.size()); }
    TLVXDimStyle* GetActiveDimStyle() const;
    TLVXDimStyle* AddDimStyle(const std::string& name);
    TLVXDimStyle* FindDimStyle(std::int16_t id) const;
    TLVXDimStyle* GetDimStyleById(std::int16_t id) const { return FindDimStyle(id); }
    std::vector<std::string> GetDimStylesNames() const;
    // Gives the style an identifier no other style has.
    void AsignId(TLVXDimStyle* style) const;
    // Makes the style at `index` (1-based, as GetDimStyle) or of that name
    // the one new dimensions take; false, and nothing changed, when there is
    // no such style.
    bool SetActiveDimStyle(std::int32_t index);
    bool SetActiveDimStyle(std::string_view name);
    // The style's 1-based index; 0 when it is not one of this document's.
    std::int32_t DimIdx(const TLVXDimStyle* style) const;
    // Drops every style but the base style, which becomes the active one.
    // Dimensions drawn in a dropped style take the base style.
    void ResetDimStyles();
    // Drops the active style, unless it is the base style (false then); the
    // base style becomes active and takes over the style's dimensions.
    bool DeleteActiveDimStyle();
    // Rebuilds every dimension from its style: geometry, caption, bounds.
    void CalcDimValues();

    // -------------------------------------------------------- library symbols
    // Copies of the definitions the symbol items use, owned by the document.
    std::int32_t GetSymbolCount() const { return static_cast<std::int32_t>(fSymbols.size()); }
    TLVXBaseLibSymbol* GetSymbol(std::int32_t index) const;  // 1-based; nullptr out of range
    // Takes the definition over. One of the same GUID is replaced in its
    // place when `replace` is set (the items using it then draw the new
    // one), otherwise kept and the new one dropped. The definition held.
    TLVXBaseLibSymbol* AddSymbol(std::unique_ptr<TLVXBaseLibSymbol> symbol, bool replace);
    // The definition with the GUID (ignoring case), or nullptr.
    TLVXBaseLibSymbol* SymbolByGuid(std::string_view guid) const;
    // Its 1-based index, or 0.
    std::int32_t FindSymbolByGuid(std::string_view guid) const;
    // How many items (preview copies included) place the definition.
    std::int32_t SymbolUsers(std::string_view guid) const;
    // Removes a definition. Refused (EKELInvalidOperation) while items
    // place it: they would lose what they draw. False when there is none.
    bool DeleteSymbol(std::string_view guid);
    // Discards every definition no symbol item uses, except the first one
    // and the one chosen for placement.
    void CleanLibray();
    TLVXBaseLibSymbol* GetCurrentLibSym() const { return fCurrentLibSym; }
    // A definition the document holds, or nullptr.
    void SetCurrentLibSym(TLVXBaseLibSymbol* symbol);
    // The definitions as binary records: count (Int32), then each record.
    void WriteSymbols(Persistence::TKELWriter& writer) const;
    // Adds the definitions of such a list, replacing those of the same GUID.
    void ReadSymbols(Persistence::TKELReader& reader);

    // ----------------------------------------------------------------- layers
    TLVXLayer* GetLayer(std::int32_t index) const;  // 1-based; base layer when out of range
    std::int32_t GetLayersCount() const { return static_cast<std::int32_t>(fLayers.size()); }
    TLVXLayer* GetActiveLayer() const;
    TLVXLayer* GetBaseLayer() const { return fLayers.empty() ? nullptr : fLayers.front().get(); }
    std::int32_t LayerIdx(const TLVXLayer* layer) const;  // 0-based, -1
    bool SetActiveLayer(std::int32_t index);
    bool ExchangeLayers(std::int32_t a, std::int32_t b);
    bool DeleteLayer(std::int32_t index);
    TLVXLayer* AddLayer();
    void GetLayersNames(std::vector<std::string>& names) const;
    bool HasBackMargins() const;
    void CheckBackLayer();
    std::int32_t BackLayerIndex() const { return fIdxBack; }  // 1-based, -1 when none
    bool NeedReadImg() const { return fNeedReadImg; }
    void SetLayerZOrder(bool value);
    bool GetLayerZOrder() const { return fLayerZOrder; }
    void SortItemsZLayer();
    const std::string& ImageFolder() const { return fImageFolder; }
    void SetImageFolder(std::string folder) { fImageFolder = std::move(folder); }
    // The path of a bare image file name inside the image folder.
    std::string GetAbsoluteImagePath(std::string_view fileName) const;

    // ----------------------------------------------------- order and deletion
    void SendToBack();
    void BringToFront();
    void DeleteItem(TLVXBaseItem* item, bool removeSelection);
    void DeleteSelection();
    void ClearSelection(bool notify);
    // Adds to the selection (no notification) and refills the link list.
    void SelectItem(TLVXBaseItem* item);
    bool Selected(const TLVXBaseItem* item) const;

    // ------------------------------------------------------------------ links
    // The topmost eligible link target that accepts a link end at (x, y)
    // fills the record; false when none does. The record is reset first.
    bool SearchLink(std::int64_t x, std::int64_t y, Types::TKELink& link);
    // The links attached to a selected item, marked (isRef unless selected
    // themselves); the editor recomputes them while the selection moves.
    void FillLinkList();
    // Moves every selected item by (dx, dy), recomputes the items that
    // depend on others and the attached links; false when nothing moved.
    // Base units; MoveSelection takes paper millimetres.
    bool MoveBaseSelection(std::int64_t dx, std::int64_t dy, bool refLines, bool checkBounds);
    bool MoveSelection(double dx, double dy, bool refLines, bool checkBounds);

    // ---------------------------------------------------------- intersections
    void CheckIntersetions();
    void TerminarThread();
    void RemoveElementFromIntersections(std::int32_t number);
    void EmptyIntersect();
    bool ComputActive() const { return fIntersections.Active(); }
    // A copy of the current crossings (taken under the lock).
    std::vector<TIntSecPoint> Intersections() const { return fIntersections.Current(); }
    // Blocks until a running computation has finished (for hosts and tests).
    void WaitIntersections() { fIntersections.Wait(); }

    // ------------------------------------------------------------ file formats
    // The whole drawing as JSON, items included.
    Json::TJsonObject GetJson() const;
    // Compact: no insignificant whitespace; otherwise one value per line,
    // LF line ends and one tab per level.
    std::string GetJsonString(bool compact) const;
    // Reads everything but the items (the host creates and reads those
    // inside BeginRead/EndRead).
    void ReadJson(const Json::TJsonObject& object);
    // Binary header (version, mode, units, angle and page objects) and body
    // (layers, dimension styles, counters).
    void WriteBaseData(Persistence::TKELWriter& writer) const;
    void WriteData(Persistence::TKELWriter& writer) const;
    void ReadBaseData(Persistence::TKELReader& reader);
    void ReadData(Persistence::TKELReader& reader);
    // The selection as a clipboard stream: item count (Int64), then records.
    std::vector<std::uint8_t> CopySelection() const;

    // ------------------------------------------------------------- diagrams
    // Reads a Mermaid or PlantUML file (UTF-8) and hands it to the registered
    // diagram loader. False when the file is missing or no loader is set;
    // the document is then untouched. An automatic format is taken from the
    // extension, then from the text.
    bool LoadFromDiagram(const std::string& fileName,
                         Diagramparsers::TKELDiagramFormat format = Diagramparsers::TKELDiagramFormat::dgAuto);
    bool LoadFromDiagramText(const std::string& text,
                             Diagramparsers::TKELDiagramFormat format = Diagramparsers::TKELDiagramFormat::dgAuto);

    // ------------------------------------------------------------- undo/redo
    void Undo();
    void Redo();
    bool IsUndoEmpty() const { return fUndo.empty(); }
    bool IsRedoEmpty() const { return fRedo.empty(); }
    bool IsUndoing() const { return fUndoing; }
    bool IsRedoing() const { return fRedoing; }
    // Pushes a recorded command on the stack that receives it now.
    void PushCommand(std::unique_ptr<TLVXCmd> command);
    // The command on top of the stack that receives new commands now, or nullptr.
    TLVXCmd* TopCommand() const;
    TKELUndoRedoEvent fOnUndoRedoEvent;
    TKELSelectItem fOnSelectItem;
    TKELSelectItem fOnUnSelectItem;

    // ---------------------------------------------- host-implemented operations
    // Rebuilds `count` item records (each: kind, then the item's record) from
    // a binary stream and returns them in order. The host reads the kind,
    // creates its concrete item through CreateItem and lets it ReadData.
    virtual std::vector<TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader,
                                                              std::int32_t version,
                                                              Types::TKELReadType readType,
                                                              std::size_t count) = 0;
    virtual void PasteSelection() = 0;
    virtual void Print() = 0;
    virtual void ExportDoc(Types::TKELExport type, const std::string& fileName, std::int32_t page,
                           float scale, std::int32_t quality, bool checkData, bool transparent,
                           bool fit) = 0;
    virtual bool LoadFromFile(const std::string& fileName) = 0;
    virtual bool SaveToFile(const std::string& fileName, Types::TKELExt format) = 0;
    virtual void SetPrinterIndex(std::int32_t index) = 0;
    // Composes the background map of a geodata import: latitude and
    // longitude of the centre as invariant decimal text, the web-map zoom and
    // the picture size in pixels. A host that has maps overrides it and ends
    // every call, now or later, with exactly one GMLMapImageReady or
    // GMLMapImageFailed; the engine's own raises EKELNotAvailable.
    virtual void ComposeImage(const std::string& latitude, const std::string& longitude, std::int32_t zoom,
                              std::int32_t widthPx, std::int32_t heightPx);

    // ---------------------------------------------------- creation operations
    // One per item kind. Each creates the host's item of that kind on the
    // active layer from the values the editor gathered (base units; flat
    // coordinate arrays hold x0, y0, x1, y1, ... up to and including index
    // `last`) and returns it. The host overrides those of the kinds it
    // implements; every other one raises EKELNotAvailable naming the kind,
    // so that a host grows kind by kind and fails only when one is asked for.
    virtual TLVXBaseItem* NewText(std::int64_t x, std::int64_t y);
    virtual TLVXBaseItem* NewParagraph(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    virtual TLVXBaseItem* NewRichText(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    virtual TLVXBaseItem* NewPoint(std::int64_t x, std::int64_t y);
    virtual TLVXBaseItem* NewLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    virtual TLVXBaseItem* NewArrowLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    virtual TLVXBaseItem* NewPolyLine(const std::int64_t* coordinates, std::int32_t last);
    virtual TLVXBaseItem* NewBezier(const std::int64_t* coordinates, std::int32_t last);
    virtual TLVXBaseItem* NewArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                                 std::int64_t y3);
    virtual TLVXBaseItem* NewRectangle(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    virtual TLVXBaseItem* NewPackage(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    virtual TLVXBaseItem* NewPolygon(const std::int64_t* coordinates, std::int32_t last);
    virtual TLVXBaseItem* NewCircle(std::int64_t centerX, std::int64_t centerY, std::int64_t radius);
    virtual TLVXBaseItem* NewCircle2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    virtual TLVXBaseItem* NewCircle3P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                      std::int64_t x3, std::int64_t y3);
    // From the start angle through the sweep, in degrees; the editor's
    // typed radius gives the whole disc.
    virtual TLVXBaseItem* NewSector(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                    float startAngle = 0.0f, float sweepAngle = 360.0f);
    virtual TLVXBaseItem* NewSector2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    virtual TLVXBaseItem* NewSector3P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                      std::int64_t x3, std::int64_t y3);
    virtual TLVXBaseItem* NewLevel(std::int64_t centerX, std::int64_t centerY, std::int64_t radius);
    virtual TLVXBaseItem* NewEllipse(std::int64_t centerX, std::int64_t centerY, std::int64_t radiusX,
                                     std::int64_t radiusY);
    virtual TLVXBaseItem* NewBarcode(std::int64_t x, std::int64_t y, const std::string& text, Types::TKELBarType type);
    virtual TLVXBaseItem* NewPDF417(std::int64_t x, std::int64_t y, const std::string& text);
    virtual TLVXBaseItem* NewDataMatrix(std::int64_t x, std::int64_t y, const std::string& text);
    virtual TLVXBaseItem* NewQRCode(std::int64_t x, std::int64_t y, const std::string& text);
    // The editor passes whether Ctrl was held, and false.
    virtual TLVXBaseItem* NewImage(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                   bool ctrlHeld, bool flag);
    virtual TLVXBaseItem* NewFlow(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                  F2d::TKELFlowType type);
    // Between the items numbered fromID and toID (internal numbers; 0 leaves
    // that end free) at their anchors fromIndex and toIndex.
    virtual TLVXBaseItem* NewLink(std::int32_t fromID, std::int32_t toID, std::int16_t fromIndex,
                                  std::int16_t toIndex, Types::TKELinkType type);
    virtual TLVXBaseItem* NewPolyLink(std::int32_t fromID, std::int32_t toID, std::int16_t fromIndex,
                                      std::int16_t toIndex, Types::TKELinkType type, const std::int64_t* coordinates,
                                      std::int32_t last);
    virtual TLVXBaseItem* NewTable(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    virtual TLVXBaseItem* NewPolyText(std::int64_t x, std::int64_t y);
    virtual TLVXBaseItem* NewRank(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    virtual TLVXBaseItem* NewNutriScore(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    virtual TLVXBaseItem* NewSymbol(std::int64_t x, std::int64_t y);
    // Two measured points, then the point the dimension line passes through.
    virtual TLVXBaseItem* NewDim(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                                 std::int64_t y3);
    // Two segments, then the point on the side the angle is measured on.
    virtual TLVXBaseItem* NewDimAng(std::int64_t ax1, std::int64_t ay1, std::int64_t ax2, std::int64_t ay2,
                                    std::int64_t bx1, std::int64_t by1, std::int64_t bx2, std::int64_t by2,
                                    std::int64_t sideX, std::int64_t sideY);
    // A circle and the angle (atan2 of dy, dx) of the picked point seen from
    // its centre.
    virtual TLVXBaseItem* NewDimRad1(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle);
    virtual TLVXBaseItem* NewDimRad2(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle);
    virtual TLVXBaseItem* NewDimDia1(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle);
    virtual TLVXBaseItem* NewDimDia2(std::int64_t centerX, std::int64_t centerY, std::int64_t radius, double angle);

    // Creates an item of a host class, numbers it (through its constructor),
    // adds it to the item list (or the preview list) and records it for undo.
    template <class T, class... Args>
    T* CreateItem(Args&&... args) {
        auto item = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = item.get();
        RegisterItem(std::move(item), false);
        return raw;
    }
    template <class T, class... Args>
    T* CreatePreviewItem(Args&&... args) {
        auto item = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = item.get();
        RegisterItem(std::move(item), true);
        return raw;
    }
    // Rebuilds a deleted item from its binary record and re-points the
    // commands that the replay works towards. The rebuilt item, or nullptr.
    TLVXBaseItem* RestoreDeletedItem(const std::vector<std::uint8_t>& record, std::int32_t itemID);

    void RegisterItem(std::unique_ptr<TLVXBaseItem> item, bool preview);
    // Puts a link into the selection's link list.
    void AddLinkItem(TLVXBaseItem* item);
    // Detaches an item from every list and frees it.
    void FreeItem(TLVXBaseItem* item);
    std::vector<std::unique_ptr<TLVXLayer>>& LayerList() { return fLayers; }
    std::int32_t fMaxID = 1;

    // -------------------------------------------------------- background maps
    TLVXMapping& Mapping() const { return *fMapping; }
    void SetMapping(const TLVXMapping* value);
    // The state of the geodata import whose map is being composed.
    TKELMapComposition& MapComposition() { return fMapComposition; }
    bool IsComposingMap() const { return fMapComposition.fComposing; }
    // The host's completion of ComposeImage: the picture file it composed,
    // or why there is none. Either one finishes the import (its update
    // bracket ends); outside a composition both do nothing.
    void GMLMapImageReady(const std::string& imageFile);
    void GMLMapImageFailed(const std::string& reason);
    TKELGMLCoordinateTransform fOnGMLCoordinateTransform;

protected:
    // Host classes derive from the document; the constructor creates the base
    // layer, the base dimension style and every owned page object.
    TLVXBaseLabel();

    // Rebuilds the selection handles (fSelPoint) of the selected items.
    virtual void FillSelPoints();
    // The current edit action and state for chDraw/chCursor payloads.
    virtual std::int64_t CurrentEditAction() const { return static_cast<std::int64_t>(fActState.fCurAction); }
    virtual std::int64_t CurrentEditState() const { return static_cast<std::int64_t>(fActState.fCurState); }
    // Whether a multi-item drag is running, during which the inspector is
    // not told of property changes (the editor answers).
    virtual bool InspectorBusy() const;
    // Re-attaches symbols and links to their items after reading; hosts
    // that bind further kinds extend it.
    virtual void AssignSymbolAndFlowLinks();

private:
    friend class TLVXLayer;
    friend class TLVXCmd;
    friend class TUpdateBracket;
    friend class TReadBracket;
    friend class TUndoGroupBracket;
    void SelectOnly(TLVXBaseItem* item, Types::TKEChange change);
    TLVXBaseItem* FindByID(std::string_view id) const;
    void ClearUndoRedo();
    void FinishBracket();
    // Leaves every bracket without telling anyone: what is left when an
    // ending failed half-way, so that the document is not stuck inside. A
    // read also gives back the undo recording it switched off.
    void DropBrackets(bool reading) noexcept;
    void RunGroup(bool undo);
    // The end of an undo or redo: handles, repaint, the host's stack event.
    void EndUndoGroup(bool rebuildHandles);

    bool fEditable = true;
    bool fShowDispWidthHandle = false;
    Types::TKELEditorMode fEditorMode = Types::TKELEditorMode::emLabelling;
    std::vector<std::unique_ptr<TLVXLayer>> fLayers;
    std::int32_t fActiveLayer = 0;
    bool fLayerZOrder = false;
    std::vector<std::unique_ptr<TLVXDimStyle>> fDimStyles;
    std::int32_t fActiveDimStyle = 0;
    std::vector<std::unique_ptr<TLVXBaseItem>> fItems;
    std::vector<std::unique_ptr<TLVXBaseItem>> fPreview;
    TIntersections fIntersections;
    Types::TKELUnits fUnits = Types::TKELUnits::unMM;
    std::unique_ptr<TLVXBasePrintInfo> fPrintInfo;
    std::unique_ptr<TLVXData> fData;
    std::vector<IKEObserver*> fObservers;
    std::unique_ptr<TLVXMeasure> fMeasure;
    std::unique_ptr<TLVXBackSurf> fBackSurf;
    std::unique_ptr<TLVXSettings> fSettings;
    std::int32_t fReadedVer = 0;
    bool fUpdate = false;
    Types::TLavixOptions fOptions{Types::TLavixOption::loUniqueID, Types::TLavixOption::loUndoRedo};
    std::vector<TLVXBaseItem*> fSelection;
    std::vector<TLVXBaseItem*> fLinks;
    std::vector<TLVXBaseItem*> fCalcs;
    std::vector<std::unique_ptr<TLVXCounter>> fCounters;
    bool fConEditors = false;
    std::string fImageFolder;
    std::string fLibraryFolder;
    std::vector<std::unique_ptr<TLVXCmd>> fUndo;
    std::vector<std::unique_ptr<TLVXCmd>> fRedo;
    bool fUndoing = false;
    bool fRedoing = false;
    bool fUndoOpt = false;
    bool fIncUnReID = true;
    std::int32_t fUnReID = 0;
    std::int32_t fUnReRef = 0;
    bool fModified = false;
    Types::TLavixStates fStates;
    std::int32_t fIdxBack = -1;
    bool fNeedReadImg = false;
    Types::TKELAngle fAngle = Types::TKELAngle::ag0;
    bool fDestroying = false;
    bool fLoading = false;
    std::unique_ptr<TLVXMapping> fMapping = std::make_unique<TLVXMapping>(this);
    TKELMapComposition fMapComposition;
    void FinishMapComposition();

public:
    // ------------------------------------------------------------- selection
    // The primary (first) selected item, or nullptr.
    TLVXBaseItem* Select() const { return fSelection.empty() ? nullptr : fSelection.front(); }
    bool IsInSelection(std::int32_t inID) const;
    void AddToSelection(TLVXBaseItem* item, bool notify);
    void SetSelection(TLVXBaseItem* item, Types::TKELItemState state);
    bool SelectNext();
    bool SelectPrior();
    // 1 smallest Left, 2 largest Right, 3 smallest Top, 4 largest Bottom of
    // the selected items' bounds; -1 for an empty selection or another side.
    std::int64_t SelectionBounds(std::int32_t type) const;
    // Handles, 1-based; out of range gives a record of kind stNone.
    Types::TKESelectionValue GetSelPoint(std::int32_t index) const;
    std::int32_t GetSelPointCount() const { return static_cast<std::int32_t>(fSelPoint.size()); }
    const std::vector<Types::TKESelectionValue>& SelPoints() const { return fSelPoint; }
    // Handles of the reference items (state isRef) of the line actions.
    void FillRefPoints();
    // Alignment guides while one item is dragged (at most 4).
    void FillRefLines();
    void ResetRefLines();
    std::int32_t GetNumRefLines() const { return fNumRefLines; }
    const Types::TKELRefLine& GetRefLine(std::int32_t index) const;  // 1-based
    const Types::TKELRect& GetSelRect() const { return fRect; }

    // --------------------------------------------------------------- searches
    // Every search runs topmost first over the eligible items (the item and
    // its layer visible and selectable). They ask a spatial index for the
    // items near the pointer or the band; switched off, they scan every item
    // (the reference the index is measured and tested against).
    void SetIndexedSearch(bool value) { fIndexedSearch = value; }
    bool GetIndexedSearch() const { return fIndexedSearch; }
    bool PickItem(TLVXBaseItem* item, std::int64_t x, std::int64_t y, std::int64_t gap, bool flag);
    // The topmost eligible item that Pick accepts, or nullptr.
    TLVXBaseItem* ItemAt(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag);
    // A pointer press in selection mode; true when an item was hit.
    bool SearchSelection(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool refLines);
    // Window (cross false) or crossing selection; true when an item was added.
    bool SearchRectangle(const Types::TKELRect& rect, bool cross);
    // The items a band would select, topmost first, the selection untouched.
    std::vector<TLVXBaseItem*> ItemsInRect(const Types::TKELRect& rect, bool cross);
    // The snap point of one kind within gap of (x, y), written to ref.
    bool SearchPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap, Types::TKELRef& ref,
                     bool excludeSelected);
    // Called by TItemBounds: an item's bounding rectangle was assigned.
    void ItemBoundsChanged(const TLVXBaseItem* item);

    // ---------------------------------------------- moving, resizing, aligning
    // Resize from a side or corner (moveOp); base units, and the size
    // variant in millimetres along the side's axis. False when nothing moved.
    bool MoveBaseSize(std::int64_t dx, std::int64_t dy, std::int64_t x, std::int64_t y, Types::TKELMoveOpt moveOp,
                      bool refLines, bool checkBounds);
    bool MoveSize(double value, Types::TKELMoveOpt moveOp, bool refLines, bool checkBounds);
    // Moves the selection so that it lands on the grid (steps in base units).
    bool MoveBaseGridSelection(std::int64_t gridX, std::int64_t gridY, bool refLines);
    // Moves handle `index` (1-based point of the single selected item) to (x, y).
    bool MoveBasePoint(std::int32_t index, std::int64_t x, std::int64_t y);
    void AlignObjects(Types::TKELObjectAlign side);
    void CenterHorizontal();
    void CenterVertical();
    void SameWidth();
    void SameHeight();
    // aGap in millimetres; -1 spreads the inner items evenly.
    void SpaceHorizontal(double gap);
    void SpaceVertical(double gap);
    // A quarter turn of the whole label with every item on it (labelling
    // mode only; elsewhere nothing happens): width and height exchange, the
    // document's angle advances, fOnLabelRotate fires. Like the paper size,
    // a turn is not recorded for undo.
    void RotateLeft();
    void RotateRight();
    std::function<void(TLVXBaseLabel& sender)> fOnLabelRotate;

    // ----------------------------------------------------- property inspector
    // The panel description of the selection (rows of every selected item,
    // each group once, the first item's values).
    void ReadSelection(Types::TKELInsTypesBase base, Types::TKELInsTypes props, Json::TJsonArray& rows) const;
    Json::TJsonArray JsonInspector() const;
    // Applies one edited value to every selected item that has the property,
    // as one undo step. Raises EKELError (nothing changed) for a value of the
    // wrong type or out of limits, or a property no selected item has.
    void UpdateProp(Types::TKELInsProp prop, std::int32_t kind, std::int32_t type, std::int32_t pos,
                    const Json::TJsonObject& value);
    // Asks the host to focus one inspector editor (chEditInspect).
    void EditInspector(Types::TKELInsProp prop, std::int32_t pos);

private:
    void RefreshAfterSelectionChange(bool refLines, bool richToo);
    void TurnLabel(bool left);
    // Visits, topmost first, every item that may meet `area` (all items when
    // the index is off) until the visitor answers true; true when it did.
    bool ForEachTopmost(const Types::TKELRect& area, const std::function<bool(TLVXBaseItem&)>& visit);
    void AddHandles(TLVXBaseItem& item, bool single, bool reference);
    void FinishMove(bool refLines, bool resized);
    std::unique_ptr<TItemIndex> fItemIndex;
    bool fIndexedSearch = true;
    std::vector<Types::TKESelectionValue> fSelPoint;
    Types::TKELRefLine fRefLines[4];
    std::int32_t fNumRefLines = 0;
    Types::TKELRect fRect;
    std::vector<std::unique_ptr<TLVXBaseLibSymbol>> fSymbols;
    TLVXBaseLibSymbol* fCurrentLibSym = nullptr;

public:
    // ------------------------------------------------------------ the editor
    // Every entry point binds TAct to this document's action state first
    // (FocusActions), so documents of one process keep their own actions.
    // Coordinates and the gap are base units.
    void FocusActions();
    // Raises EKELArgumentOutOfRange for a value that is no action.
    void SetAction(Types::TKELEdAction action);
    Types::TKELEdAction GetAction();
    // The editor's step within its action (not the document's fStates).
    Types::TKELEdState GetState();
    Types::TKELEdState EditorState() { return GetState(); }
    void ResetAction();
    void LastAction();
    void FlowAction(F2d::TKELFlowType type);
    void LinkAction(Types::TKELinkType type);
    void FireInfoEvent(bool checkEditors);
    void EditSelText();
    void UpdateEditing(bool fillSel);
    void ResetMultiDragState();
    // A press. For a link end (eaLink, and the first end of eaPolyLink) x
    // and y carry the item number and connection position the host found
    // with SearchLink. The creation operation's error (EKELNotAvailable for
    // a kind the host does not build, EKELArgumentOutOfRange for a figure
    // it refuses) propagates after the action was reset, the drawing as it
    // was.
    void PickEditor(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool refLines, bool ctrl = false);
    // Completes a centre-radius figure from a typed radius.
    void PickEditor(std::int64_t radius, bool shift, bool refLines);
    void MoveEditor(std::int64_t dx, std::int64_t dy, std::int64_t grX, std::int64_t grY, bool refLines,
                    bool fromKeyboard);
    void MoveGridEditor(std::int64_t grX, std::int64_t grY, bool refLines);
    void UpEditor(std::int64_t x, std::int64_t y);
    void RightButton(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift);
    bool DoDblClick();
    // A press on a handle of the selection (within gap) starts dragging it:
    // true when one was hit. The host asks before PickEditor.
    bool PickHandle(std::int64_t x, std::int64_t y, std::int64_t gap);
    bool UpdateCurAction(TLVXBaseItem* item, std::int64_t x, std::int64_t y);
    const Types::TKELSInfo& GetInfo() const { return fInfo; }
    // The flat coordinates last handed to a polyline-like creation.
    const std::vector<std::int64_t>& GetActionPoints() const { return aPoints; }
    bool GetMultiDragHasLast() const { return fMultiDragHasLast; }
    TKELInfoMsgEvent fOnInfoMsg;

    // Searches of the line actions.
    bool SearchRef(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool apply);
    bool SearchCircleAt(std::int64_t x, std::int64_t y, std::int64_t gap);
    bool SearchSelectedText(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift);
    // The segment of a line-like item within gap of (x, y): its two ends
    // and 1-based index; false when none is.
    bool GetItemLineSegment(const TLVXBaseItem& item, std::int64_t x, std::int64_t y, std::int64_t gap,
                            Types::TKELPto& a, Types::TKELPto& b, std::int32_t& index) const;
    // The line operations of the reference actions; each is one undo step
    // and answers whether it changed the drawing.
    bool TrimLines(TLVXBaseItem* item, std::int64_t x, std::int64_t y);
    bool ExtendLines(TLVXBaseItem* item, std::int64_t x, std::int64_t y);
    bool JoinLines(TLVXBaseItem* first, TLVXBaseItem* second, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                   std::int64_t y2);
    // A copy of a line, arrow line, polyline, polygon, rectangle, circle
    // or ellipse at the distance on the side of (x, y), selected; nullptr
    // when the kind or the distance gives none.
    TLVXBaseItem* EquidistCopy(TLVXBaseItem* item, std::int64_t distance, std::int64_t x, std::int64_t y);

private:
    void RefreshTextEditing(bool richToo);
    void CreateFromActionPoints(bool ctrl);
    TLVXBaseItem* CreateOfAction(bool ctrl);
    void FinishCreation(TLVXBaseItem* item);
    void CreateAngleDimension();
    void DragBy(std::int64_t dx, std::int64_t dy, std::int64_t grX, std::int64_t grY, bool refLines);
    bool DragRadius(std::int64_t x, std::int64_t y);
    TLVXBaseItem* CopyStyled(TLVXBaseItem* source, TLVXBaseItem* copy);
    Types::TActState fActState;
    Types::TKELSInfo fInfo;
    std::vector<std::int64_t> aPoints;
    std::int64_t fMultiDragLastX = 0;
    std::int64_t fMultiDragLastY = 0;
    bool fMultiDragHasLast = false;
    std::int32_t fDragUndoGroup = -1;

public:
    TKEChangeValue fChangeVal;  // payload of chEditInspect
    // Format version of the file being read.
    std::int32_t GetReadedVer() const { return fReadedVer; }
    void SetReadedVer(std::int32_t v) { fReadedVer = v; }
};

}  // namespace Kel::Base
