// The document's part of the JSON drawing format.
#include <algorithm>

#include "core/colors.h"
#include "core/rounding.h"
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
#include "items/symbols/library/lib_symbol.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/format_version.h"

namespace Kel::Base {

using Json::RoundTo3;
using Json::TJsonArray;
using Json::TJsonObject;
using Types::TKELEditorMode;

namespace {

// Wraps Utils::ColorRGBA so that a color can be set as a nested JSON object; ReadBackSurf and
// ReadSettings read such objects back with Utils::ParseJsonColor.
TJsonObject ColorObject(Types::TAlphaColor c) {
    TJsonObject o;
    Utils::ColorRGBA(o, c);
    return o;
}

// This test decides whether DrawScale and DimStyles are written and read, so GetJson, WriteMeasure
// and their readers stay in step.
bool IsDrawingMode(TKELEditorMode m) {
    return m == TKELEditorMode::emDrawing || m == TKELEditorMode::emInteractive;
}

// Builds the "Measures" object; sizes, margins and gaps go through RoundTo3, and integer fields
// are widened to std::int64_t for Set.
TJsonObject WriteMeasure(const TLVXBaseLabel& doc) {
    const TLVXMeasure& m = doc.Measure();
    const TKELEditorMode mode = doc.GetEditorMode();
    TJsonObject o;
    o.Set("LabelName", m.fLabelName);
    o.Set("Author", m.fAuthor);
    o.Set("Note", m.fNote);
    o.Set("LabelWidth", RoundTo3(m.GetWidth()));
    o.Set("LabelHeight", RoundTo3(m.GetHeight()));
    o.Set("MarginLeft", RoundTo3(m.GetMarLeft()));
    o.Set("MarginTop", RoundTo3(m.GetMarTop()));
    o.Set("Rows", std::int64_t{m.fNuHor});
    o.Set("Columns", std::int64_t{m.fNuVer});
    o.Set("RowGap", RoundTo3(m.GetDiHor()));
    o.Set("ColumnGap", RoundTo3(m.GetDiVer()));
    o.Set("PaperWidth", RoundTo3(m.GetPaperWidth()));
    o.Set("PaperHeight", RoundTo3(m.GetPaperHeight()));
    o.Set("PaperSize", std::int64_t{m.fPaperSize});
    o.Set("PaperName", m.fPaperName);
    // DrawScale is written only in drawing modes; ReadMeasure resets it to 1 in the other modes,
    // so both sides agree.
    if (IsDrawingMode(mode)) o.Set("DrawScale", m.fDrawScale);
    o.Set("ContinousPaper", m.fContinousPaper);
    o.SetEnum("LabelType", m.fLabelType);
    // InnerCircle is written through doc.GetVal with the flag true and read back through
    // doc.SetVal with the same flag, so both calls must keep that flag.
    o.Set("InnerCircle", RoundTo3(doc.GetVal(m.fInnerCircle, true)));
    o.Set("Format", m.fFormat);
    o.Set("IncludeUnit", m.fIncludeUnit);
    // The title block fields are left out in labelling mode; ReadMeasure skips them under the same
    // test and leaves their previous values.
    if (mode != TKELEditorMode::emLabelling) {
        o.Set("Promoter", m.fPromoter);
        o.Set("Project", m.fProject);
        o.Set("Title", m.fTitle);
        o.Set("Date", m.fDate);
        o.Set("PlanNumber", std::int64_t{m.fPlanNumber});
    }
    return o;
}

// Fills the document's measure from the "Measures" object; sizes go through the Set methods, while
// names, paper fields and flags are assigned directly.
void ReadMeasure(TLVXBaseLabel& doc, const TJsonObject& o) {
    TLVXMeasure& m = doc.Measure();
    const TKELEditorMode mode = doc.GetEditorMode();
    m.fLabelName = o.GetString("LabelName");
    m.fAuthor = o.GetString("Author");
    m.fNote = o.GetString("Note");
    // The scale first, so that sizes are checked against the file's scale.
    m.fDrawScale = 1;
    if (IsDrawingMode(mode)) {
        const std::int64_t scale = o.GetInt("DrawScale");
        // A scale below 1 becomes 1, e.g. 0 or -4 becomes 1, while 50 stays 50.
        m.fDrawScale = scale >= 1 ? scale : 1;
    }
    m.SetPaperWidth(static_cast<float>(o.GetFloat("PaperWidth")));
    m.SetPaperHeight(static_cast<float>(o.GetFloat("PaperHeight")));
    m.SetWidth(static_cast<float>(o.GetFloat("LabelWidth")));
    m.SetHeight(static_cast<float>(o.GetFloat("LabelHeight")));
    m.SetMarLeft(static_cast<float>(o.GetFloat("MarginLeft")));
    m.SetMarTop(static_cast<float>(o.GetFloat("MarginTop")));
    m.SetNuHor(static_cast<std::int32_t>(o.GetInt("Rows")));
    m.SetNuVer(static_cast<std::int32_t>(o.GetInt("Columns")));
    m.SetDiHor(static_cast<float>(o.GetFloat("RowGap")));
    m.SetDiVer(static_cast<float>(o.GetFloat("ColumnGap")));
    m.fPaperSize = static_cast<std::int32_t>(o.GetInt("PaperSize"));
    m.fPaperName = o.GetString("PaperName");
    m.fContinousPaper = o.GetBool("ContinousPaper");
    // Only 1 is kept as a label type; any other number, e.g. 2 or -1, becomes 0.
    m.fLabelType = static_cast<Types::TLavixType>(o.GetInt("LabelType") == 1 ? 1 : 0);
    // The value read is passed through doc.SetVal with the flag used on writing, and a negative
    // result is raised to 0.
    m.fInnerCircle = std::max(0, doc.SetVal(static_cast<float>(o.GetFloat("InnerCircle")), true));
    m.fFormat = o.GetString("Format");
    m.fIncludeUnit = o.GetBool("IncludeUnit");
    if (mode != TKELEditorMode::emLabelling) {
        m.fPromoter = o.GetString("Promoter");
        m.fProject = o.GetString("Project");
        m.fTitle = o.GetString("Title");
        m.fDate = o.GetString("Date");
        m.fPlanNumber = static_cast<std::int32_t>(o.GetInt("PlanNumber"));
    }
}

// Colors are written as nested objects, the image file under the key FileNameImg and the style as
// an enum number.
TJsonObject WriteBackSurf(const TLVXBackSurf& b) {
    TJsonObject o;
    o.Set("Color", ColorObject(b.fColor));
    o.Set("ToColor", ColorObject(b.fToColor));
    o.Set("Print", b.fPrint);
    o.Set("FileNameImg", b.fFileName);
    o.SetEnum("Style", b.fStyle);
    return o;
}

void ReadBackSurf(TLVXBackSurf& b, const TJsonObject& o) {
    b.fColor = Utils::ParseJsonColor(o.GetObject("Color"));
    b.fToColor = Utils::ParseJsonColor(o.GetObject("ToColor"));
    b.fPrint = o.GetBool("Print");
    b.fFileName = o.GetString("FileNameImg");
    const auto style = o.GetInt("Style");
    // Style numbers outside 0 to 7, e.g. 9, fall back to 0.
    b.fStyle = static_cast<Types::TKELBackStyle>(style >= 0 && style <= 7 ? style : 0);
}

// TermSize and LinkGap are held as integers and written divided by 1000, so 1500 is written as
// 1.5.
TJsonObject WriteSettings(const TLVXSettings& s) {
    TJsonObject o;
    o.Set("TermColor", ColorObject(s.fTermColor));
    o.Set("FillTermColor", ColorObject(s.fFillTermColor));
    o.Set("TermSize", RoundTo3(s.fTermSize / 1000.0));
    o.Set("LinkGap", RoundTo3(s.fLinkGap / 1000.0));
    return o;
}

void ReadSettings(TLVXSettings& s, const TJsonObject& o) {
    constexpr double kMinTermSizeMM = 0.5;
    s.fTermColor = Utils::ParseJsonColor(o.GetObject("TermColor"));
    s.fFillTermColor = Utils::ParseJsonColor(o.GetObject("FillTermColor"));
    // The term size is kept between 0.5 and 1e6 and the gap between 0 and 1e6 before scaling by
    // 1000; e.g. a written 0.2 becomes 500, and 1.5 becomes 1500.
    const double term = std::clamp(o.GetFloat("TermSize"), kMinTermSizeMM, 1e6);
    const double gap = std::clamp(o.GetFloat("LinkGap"), 0.0, 1e6);
    s.fTermSize = static_cast<std::int32_t>(Utils::Round(term * 1000.0));
    s.fLinkGap = static_cast<std::int32_t>(Utils::Round(gap * 1000.0));
}

}  // namespace

// Writes the format version, modes and units, then measure, back surface, settings, print info and
// data, then arrays of symbols, layers, dim styles (drawing modes only), counters and items, each
// element through its own WriteJson.
TJsonObject TLVXBaseLabel::GetJson() const {
    TJsonObject o;
    o.Set("Version", std::int64_t{Persistence::kFormatVersion});
    o.SetEnum("EditorMode", fEditorMode);
    o.SetEnum("Units", fUnits);
    o.SetEnum("Angle", fAngle);
    o.Set("Measures", WriteMeasure(*this));
    o.Set("BackSurface", WriteBackSurf(*fBackSurf));
    o.Set("Settings", WriteSettings(*fSettings));
    o.Set("PrintInfo", fPrintInfo->WriteJson());
    o.Set("Data", fData->WriteJson());
    TJsonArray symbols;
    for (const auto& symbol : fSymbols) symbols.Add(symbol->WriteJson());
    o.Set("Symbols", std::move(symbols));
    TJsonArray layers;
    for (const auto& layer : fLayers) layers.Add(layer->WriteJson());
    o.Set("Layers", std::move(layers));
    if (IsDrawingMode(fEditorMode)) {
        TJsonArray styles;
        for (const auto& style : fDimStyles) styles.Add(style->WriteJson());
        o.Set("DimStyles", std::move(styles));
    }
    TJsonArray counters;
    for (const auto& counter : fCounters) counters.Add(counter->WriteJson());
    o.Set("Counters", std::move(counters));
    TJsonArray items;
    for (const auto& item : fItems) items.Add(item->WriteJson());
    o.Set("Items", std::move(items));
    return o;
}

std::string TLVXBaseLabel::GetJsonString(bool compact) const {
    const TJsonObject json = GetJson();
    return compact ? json.ToString() : json.ToIndentedString();
}

// Replaces the document's content from an object in the layout GetJson writes; listed parts are
// cleared, fields are read in their written order, and the version read is passed to each
// sub-reader.
void TLVXBaseLabel::ReadJson(const TJsonObject& o) {
    using Types::TKELClear;
    // Measure, back surface, settings and data are not cleared here; their readers overwrite them
    // field by field.
    Clear({TKELClear::cleItems, TKELClear::cleLayers, TKELClear::cleBaseLayer, TKELClear::cleCounters,
           TKELClear::cleSymbols, TKELClear::cleUndoRedo, TKELClear::cleDimStyles},
          false);
    fReadedVer = static_cast<std::int32_t>(o.GetInt("Version"));
    const auto mode = o.GetInt("EditorMode");
    // Mode numbers outside 0 to 3 fall back to 0, e.g. 7 becomes 0.
    fEditorMode = static_cast<TKELEditorMode>(mode >= 0 && mode <= 3 ? mode : 0);
    if (IsDrawingMode(fEditorMode)) Clear({TKELClear::cleBaseStyle}, false);
    const auto units = o.GetInt("Units");
    // Units outside 0 to 6 fall back to 0.
    fUnits = static_cast<Types::TKELUnits>(units >= 0 && units <= 6 ? units : 0);
    // Files below kVersionLabelAngle get ag0; newer ones keep only the low two bits, so 5 reads as
    // 1.
    fAngle = fReadedVer >= Persistence::kVersionLabelAngle
                 ? static_cast<Types::TKELAngle>(o.GetInt("Angle") & 3)
                 : Types::TKELAngle::ag0;
    // ReadMeasure uses the mode set above, so fEditorMode must be read first.
    ReadMeasure(*this, o.GetObject("Measures"));
    ReadBackSurf(*fBackSurf, o.GetObject("BackSurface"));
    ReadSettings(*fSettings, o.GetObject("Settings"));
    fData->ReadJson(fReadedVer, o.GetObject("Data"));
    const auto symbols = o.GetArray("Symbols");
    for (std::size_t i = 0; i < symbols.Count(); ++i) {
        auto symbol = std::make_unique<Symbol::TLVXLibSymbol>();
        std::string message;
        // A symbol that fails to parse aborts the read with its index and the parser's message;
        // symbols added before it stay in the document.
        if (!symbol->ParseJson(symbols.GetObject(i), message))
            throw EKELError("symbol " + std::to_string(i) + " of the drawing: " + message);
        AddSymbol(std::move(symbol), true);
    }
    const auto layers = o.GetArray("Layers");
    for (std::size_t i = 0; i < layers.Count(); ++i) {
        // Each layer is created with this document as owner and appended before it reads, so
        // fLayers.back() is the one being read.
        fLayers.push_back(std::make_unique<TLVXLayer>(this));
        fLayers.back()->ReadJson(fReadedVer, layers.GetObject(i));
    }
    // A drawing always has a base layer, even when its file lists none.
    if (fLayers.empty()) fLayers.push_back(std::make_unique<TLVXLayer>(this));
    fActiveLayer = 0;
    if (IsDrawingMode(fEditorMode)) {
        const auto styles = o.GetArray("DimStyles");
        for (std::size_t i = 0; i < styles.Count(); ++i) {
            fDimStyles.push_back(std::make_unique<TLVXDimStyle>(this, std::string()));
            fDimStyles.back()->ReadJson(fReadedVer, styles.GetObject(i));
        }
    }
    // Outside drawing modes no styles are read, so one style named from the "Default" message is
    // always added there, and fActiveDimStyle 0 always points at an existing style.
    if (fDimStyles.empty())
        fDimStyles.push_back(std::make_unique<TLVXDimStyle>(this, TLVXMsg::GetPropValue("Default")));
    fActiveDimStyle = 0;
    const auto counters = o.GetArray("Counters");
    for (std::size_t i = 0; i < counters.Count(); ++i) {
        fCounters.push_back(std::make_unique<TLVXCounter>(this));
        fCounters.back()->ReadJson(fReadedVer, counters.GetObject(i));
    }
    // Runs last, once layers, styles and counters are in place.
    CheckBackLayer();
}

}  // namespace Kel::Base
