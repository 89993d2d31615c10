// The document's part of the binary drawing format.
#include <algorithm>

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/messages/messages.h"
#include "document/counter.h"
#include "document/data_object.h"
#include "document/dim_style.h"
#include "document/print_info.h"
#include "document/page_objects.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace Kel::Base {

using Persistence::EKELBinaryError;
using Persistence::TKELReader;
using Persistence::TKELWriter;
using Types::TKELEditorMode;
using Types::TKELayerOp;

namespace {

// Labelling mode omits the title-block fields. Writer and reader both test the mode, so the stream
// layout follows it.
bool HasTitleBlock(TKELEditorMode m) { return m != TKELEditorMode::emLabelling; }

// Field order must match `ReadMeasure` exactly, including the mode-dependent tail.
void WriteMeasure(TKELWriter& w, const TLVXMeasure& m, TKELEditorMode mode) {
    w.WriteString(m.fLabelName);
    w.WriteString(m.fAuthor);
    w.WriteString(m.fNote);
    for (std::int32_t v : {m.fWidth, m.fHeight, m.fMarLeft, m.fMarTop, m.fNuHor, m.fNuVer, m.fDiHor, m.fDiVer,
                           m.fPaperWidth, m.fPaperHeight})
        w.WriteInt32(v);
    w.WriteInt16(static_cast<std::int16_t>(m.fPaperSize));
    w.WriteString(m.fPaperName);
    // Always written as 64-bit. The reader accepts 32-bit only for files older than
    // `kVersionScale64`.
    w.WriteInt64(m.fDrawScale);
    w.WriteBool(m.fContinousPaper);
    w.WriteByte(static_cast<std::uint8_t>(m.fLabelType));
    w.WriteInt32(m.fInnerCircle);
    w.WriteString(m.fFormat);
    w.WriteBool(m.fIncludeUnit);
    if (HasTitleBlock(mode)) {
        w.WriteString(m.fPromoter);
        w.WriteString(m.fProject);
        w.WriteString(m.fTitle);
        w.WriteString(m.fDate);
        w.WriteInt32(m.fPlanNumber);
    }
}

// Clamps negative sizes and margins read from the stream to 0.
std::int32_t NonNegative(std::int32_t v) { return std::max(0, v); }

// Counts and the plan number are taken unclamped. The scale is always consumed, but it is kept
// only in drawing or interactive mode and only within 1..`MaxDrawScale()`; otherwise it becomes 1.
void ReadMeasure(TKELReader& r, TLVXMeasure& m, TKELEditorMode mode, std::int32_t version) {
    m.fLabelName = r.ReadString();
    m.fAuthor = r.ReadString();
    m.fNote = r.ReadString();
    m.fWidth = NonNegative(r.ReadInt32());
    m.fHeight = NonNegative(r.ReadInt32());
    m.fMarLeft = NonNegative(r.ReadInt32());
    m.fMarTop = NonNegative(r.ReadInt32());
    m.fNuHor = r.ReadInt32();
    m.fNuVer = r.ReadInt32();
    m.fDiHor = NonNegative(r.ReadInt32());
    m.fDiVer = NonNegative(r.ReadInt32());
    m.fPaperWidth = NonNegative(r.ReadInt32());
    m.fPaperHeight = NonNegative(r.ReadInt32());
    m.fPaperSize = r.ReadInt16();
    m.fPaperName = r.ReadString();
    const std::int64_t scale = version >= Persistence::kVersionScale64 ? r.ReadInt64() : r.ReadInt32();
    const bool drawing = mode == TKELEditorMode::emDrawing || mode == TKELEditorMode::emInteractive;
    m.fDrawScale = (drawing && scale >= 1 && scale <= m.MaxDrawScale()) ? scale : 1;
    m.fContinousPaper = r.ReadBool();
    // Byte 1 means a circle label; any other byte reads as rectangle.
    m.fLabelType = r.ReadByte() == 1 ? Types::TLavixType::ltCircle : Types::TLavixType::ltRect;
    m.fInnerCircle = NonNegative(r.ReadInt32());
    m.fFormat = r.ReadString();
    m.fIncludeUnit = r.ReadBool();
    if (HasTitleBlock(mode)) {
        m.fPromoter = r.ReadString();
        m.fProject = r.ReadString();
        m.fTitle = r.ReadString();
        m.fDate = r.ReadString();
        m.fPlanNumber = r.ReadInt32();
    }
}

// The image or map block is written only when one of those options is set. A non-embedded layer
// still writes an empty byte block, so the reader can always read one.
void WriteLayer(TKELWriter& w, const TLVXLayer& l) {
    w.WriteString(l.GetName());
    w.WriteUInt32(l.GetColor());
    w.WriteUInt32(l.GetBackColor());
    WriteFontData(w, l.GetFont(), Types::TKELFontOrder::foStyleHeightName);
    w.WriteInt32(static_cast<std::int32_t>(l.GetOptions().ToBits()));
    w.WriteUInt16(l.GetZPos());
    w.WriteInt32(l.fPenWidth);
    w.WriteInt32(static_cast<std::int32_t>(l.GetLineType()));
    w.WriteBool(l.GetFill());
    const bool image = l.HasOption(TKELayerOp::lopImage);
    const bool map = l.HasOption(TKELayerOp::lopMap);
    if (!image && !map) return;
    w.WriteString(l.fFileImg);
    w.WriteBool(l.fPrintImg);
    w.WriteInt16(static_cast<std::int16_t>(l.fImageType));
    w.WriteBool(l.fEmbeded);
    for (std::int32_t v : {l.fImgMarLeft, l.fImgMarTop, l.fImgMarBottom, l.fImgMarRight}) w.WriteInt32(v);
    if (map) {
        w.WriteInt16(l.fZoom);
        w.WriteInt32(static_cast<std::int32_t>(l.fMapProvider));
        w.WriteDouble(l.fLatitude);
        w.WriteDouble(l.fLongitude);
        w.WriteBool(l.fShowMapCenter);
    }
    if (l.fEmbeded) {
        w.WriteBytes(l.fArrayB);
    } else {
        w.WriteBytes({});
    }
}

void ReadLayer(TKELReader& r, TLVXLayer& l) {
    const std::string name = r.ReadString();
    // An empty stored name keeps the layer's default name.
    if (!name.empty()) l.SetName(name);
    l.SetColor(r.ReadUInt32());
    l.SetBackColor(r.ReadUInt32());
    l.SetFont(ReadFontData(r, Types::TKELFontOrder::foStyleHeightName));
    // Only the low nine option bits are kept. A record claiming both image and map is rejected,
    // because the writer never emits such a record.
    auto options = Types::TKELayerOps::FromBits(static_cast<std::uint32_t>(r.ReadInt32()) & 0x1FFu);
    const bool image = options.Contains(TKELayerOp::lopImage);
    const bool map = options.Contains(TKELayerOp::lopMap);
    if (image && map) throw EKELBinaryError("Binary layer record has both an image and a map");
    l.SetZPos(r.ReadUInt16());
    l.fPenWidth = r.ReadInt32();
    const auto lineType = r.ReadInt32();
    // Out-of-range line types, image types and map providers read as 0 rather than becoming
    // invalid enum values.
    l.SetLineType(static_cast<Types::TKELineType>(lineType >= 0 && lineType <= 11 ? lineType : 0));
    l.SetFill(r.ReadBool());
    if (image || map) {
        l.fFileImg = r.ReadString();
        l.fPrintImg = r.ReadBool();
        const auto type = r.ReadInt16();
        l.fImageType = static_cast<TKELImgType>(type >= 0 && type <= 3 ? type : 0);
        l.fEmbeded = r.ReadBool();
        l.fImgMarLeft = NonNegative(r.ReadInt32());
        l.fImgMarTop = NonNegative(r.ReadInt32());
        l.fImgMarBottom = NonNegative(r.ReadInt32());
        l.fImgMarRight = NonNegative(r.ReadInt32());
        if (map) {
            l.fZoom = r.ReadInt16();
            const auto provider = r.ReadInt32();
            l.fMapProvider = static_cast<TKELMapProvider>(provider >= 0 && provider <= 13 ? provider : 0);
            l.fLatitude = r.ReadDouble();
            l.fLongitude = r.ReadDouble();
            l.fShowMapCenter = r.ReadBool();
        }
        l.fArrayB = r.ReadBytes();
    }
    // Options are applied only after the whole record has been read.
    l.SetOptions(options);
}

// The smallest possible layer record, for checking counts against the stream.
constexpr std::size_t kMinLayerBytes = 1 + 4 + 4 + 4 + 4 + 1 + 4 + 4 + 2 + 4 + 4 + 1;

}  // namespace

// Header order is: format version, editor mode, units, angle, measure, background, settings, print
// info, then the data object; `ReadBaseData` reads it in the same order. The current version and
// the angle are always written.
void TLVXBaseLabel::WriteBaseData(TKELWriter& w) const {
    w.WriteInt32(Persistence::kFormatVersion);
    w.WriteInt16(static_cast<std::int16_t>(fEditorMode));
    w.WriteInt16(static_cast<std::int16_t>(fUnits));
    w.WriteInt32(static_cast<std::int32_t>(fAngle));
    WriteMeasure(w, *fMeasure, fEditorMode);
    w.WriteString(fBackSurf->fFileName);
    w.WriteUInt32(fBackSurf->fColor);
    w.WriteUInt32(fBackSurf->fToColor);
    w.WriteInt32(static_cast<std::int32_t>(fBackSurf->fStyle));
    w.WriteBool(fBackSurf->fPrint);
    w.WriteUInt32(fSettings->fTermColor);
    w.WriteUInt32(fSettings->fFillTermColor);
    w.WriteInt32(fSettings->fTermSize);
    w.WriteInt32(fSettings->fLinkGap);
    w.WriteInt32(fPrintInfo->fRepetition);
    w.WriteByte(static_cast<std::uint8_t>(fPrintInfo->fOrient));
    w.WriteInt32(fPrintInfo->fCopies);
    fData->WriteData(w);
}

// Dimension styles are stored only in drawing and interactive modes. Other modes write a count of
// 0, so the reader creates just the default style.
void TLVXBaseLabel::WriteData(TKELWriter& w) const {
    w.WriteInt32(static_cast<std::int32_t>(fLayers.size()));
    for (const auto& layer : fLayers) WriteLayer(w, *layer);
    const bool styles = fEditorMode == TKELEditorMode::emDrawing || fEditorMode == TKELEditorMode::emInteractive;
    // A count of 0 is written outside those two modes, so the reader sees no style records there.
    w.WriteInt32(styles ? static_cast<std::int32_t>(fDimStyles.size()) : 0);
    if (styles)
        for (const auto& style : fDimStyles) style->WriteData(w);
    w.WriteInt32(static_cast<std::int32_t>(fCounters.size()));
    for (const auto& counter : fCounters) counter->WriteData(w);
}

// Clears items, layers, counters, symbols, undo/redo and styles before reading. An editor mode
// outside 0..3 throws. Units outside 0..6 read as 0.
void TLVXBaseLabel::ReadBaseData(TKELReader& r) {
    using Types::TKELClear;
    Clear({TKELClear::cleItems, TKELClear::cleLayers, TKELClear::cleBaseLayer, TKELClear::cleCounters,
           TKELClear::cleSymbols, TKELClear::cleUndoRedo, TKELClear::cleDimStyles},
          false);
    fReadedVer = r.ReadInt32();
    const auto mode = r.ReadInt16();
    if (mode < 0 || mode > 3) throw EKELBinaryError("Binary drawing has an unknown editor mode " + std::to_string(mode));
    fEditorMode = static_cast<TKELEditorMode>(mode);
    if (fEditorMode == TKELEditorMode::emDrawing || fEditorMode == TKELEditorMode::emInteractive)
        Clear({TKELClear::cleBaseStyle}, false);
    const auto units = r.ReadInt16();
    fUnits = static_cast<Types::TKELUnits>(units >= 0 && units <= 6 ? units : 0);
    // The angle is masked to its low two bits. Files older than `kVersionLabelAngle` carry no
    // angle and read as `ag0`.
    fAngle = fReadedVer >= Persistence::kVersionLabelAngle ? static_cast<Types::TKELAngle>(r.ReadInt32() & 3)
                                                           : Types::TKELAngle::ag0;
    ReadMeasure(r, *fMeasure, fEditorMode, fReadedVer);
    fBackSurf->fFileName = r.ReadString();
    fBackSurf->fColor = r.ReadUInt32();
    fBackSurf->fToColor = r.ReadUInt32();
    const auto style = r.ReadInt32();
    fBackSurf->fStyle = static_cast<Types::TKELBackStyle>(style >= 0 && style <= 7 ? style : 0);
    fBackSurf->fPrint = r.ReadBool();
    fSettings->fTermColor = r.ReadUInt32();
    fSettings->fFillTermColor = r.ReadUInt32();
    // Floors are applied to the stored values: term size at least 500, link gap at least 0,
    // repetition and copies at least 1. An orientation byte of 1 means landscape; anything else
    // means portrait.
    fSettings->fTermSize = std::max(500, r.ReadInt32());
    fSettings->fLinkGap = std::max(0, r.ReadInt32());
    fPrintInfo->fRepetition = std::max(1, r.ReadInt32());
    fPrintInfo->fOrient = r.ReadByte() == 1 ? TKELPrinterOrientation::poLandscape : TKELPrinterOrientation::poPortrait;
    fPrintInfo->fCopies = std::max(1, r.ReadInt32());
    // The data object receives the version read above for its own format handling.
    fData->ReadData(fReadedVer, r);
}

// Must follow `ReadBaseData`, since it uses `fReadedVer` and appends to lists that call cleared.
// Each count is checked against the stream using a minimum record size. An empty layer list gets
// one default layer, and an empty style list gets one style named from the "Default" message.
void TLVXBaseLabel::ReadData(TKELReader& r) {
    const std::size_t layers = r.ReadCount32(kMinLayerBytes);
    for (std::size_t i = 0; i < layers; ++i) {
        auto layer = std::make_unique<TLVXLayer>(this);
        ReadLayer(r, *layer);
        fLayers.push_back(std::move(layer));
    }
    if (fLayers.empty()) fLayers.push_back(std::make_unique<TLVXLayer>(this));
    fActiveLayer = 0;
    constexpr std::size_t kMinStyleBytes = 60;
    constexpr std::size_t kMinCounterBytes = 1 + 8 + 8 + 4 + 2 + 3;
    const std::size_t styles = r.ReadCount32(kMinStyleBytes);
    for (std::size_t i = 0; i < styles; ++i) {
        // The constructor's unit is overwritten by `ReadData`, which also sets the name.
        auto style = std::make_unique<TLVXDimStyle>(this, std::string());
        style->ReadData(fReadedVer, r);
        fDimStyles.push_back(std::move(style));
    }
    if (fDimStyles.empty())
        fDimStyles.push_back(std::make_unique<TLVXDimStyle>(this, TLVXMsg::GetPropValue("Default")));
    fActiveDimStyle = 0;
    const std::size_t counters = r.ReadCount32(kMinCounterBytes);
    for (std::size_t i = 0; i < counters; ++i) {
        auto counter = std::make_unique<TLVXCounter>(this);
        counter->ReadData(fReadedVer, r);
        fCounters.push_back(std::move(counter));
    }
    // Runs after all layers are read so it sees the complete layer list.
    CheckBackLayer();
}

// Writes the count as int64, then each selected item's own record, and moves the buffer out of the
// writer.
std::vector<std::uint8_t> TLVXBaseLabel::CopySelection() const {
    TKELWriter w;
    w.WriteInt64(static_cast<std::int64_t>(fSelection.size()));
    for (const auto* item : fSelection) item->WriteData(w);
    return std::move(w).Release();
}

}  // namespace Kel::Base
