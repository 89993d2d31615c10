/*
 * Holds a layer's default look (pen, colours, line type, font), its visibility and output options,
 * and an optional background image or map with margins. Setters change only the layer unless asked
 * to push values onto items. Pushing walks the owner's items that belong to this layer inside one
 * update bracket. Margins are stored in base units and clamped against the owner's measure, and a
 * background image file is copied into the owner's image folder. WriteJson and ReadJson carry
 * every part, and the image or map block only when its option is set.
 */
#include "document/layer.h"

#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/rounding.h"
#include "document/base_item.h"
#include "document/interfaces.h"
#include "document/base_label.h"
#include "document/brackets.h"
#include "document/measure.h"
#include "document/messages/messages.h"
#include "json/base64.h"
#include "json/json.h"
#include "json/json_color.h"

namespace Kel::Base {

using Types::TAlphaColor;
using Types::TKELayerOp;

// Both constructors start from the localised default name, and the named constructor keeps that
// default when given an empty name.
TLVXLayer::TLVXLayer(TLVXBaseLabel* owner) : fOwner(owner) { Init(); }

TLVXLayer::TLVXLayer(TLVXBaseLabel* owner, const std::string& name, TAlphaColor color,
                     TAlphaColor backColor)
    : fOwner(owner) {
    Init();
    if (!name.empty()) fName = name;
    fColor = color;
    fBackColor = backColor;
}

void TLVXLayer::Init() { fName = TLVXMsg::GetPropValue("Default"); }

// Copies the listed fields one by one, the owner included. A new field has to be added here to be
// copied.
void TLVXLayer::Assign(const TLVXLayer& other) {
    fOwner = other.fOwner;
    fName = other.fName;
    fColor = other.fColor;
    fBackColor = other.fBackColor;
    fLineType = other.fLineType;
    fOptions = other.fOptions;
    fZPos = other.fZPos;
    fPenWidth = other.fPenWidth;
    fBold = other.fBold;
    fItalic = other.fItalic;
    fUnderline = other.fUnderline;
    fFontName = other.fFontName;
    fFontHeight = other.fFontHeight;
    fFontColor = other.fFontColor;
    fFill = other.fFill;
    fFileImg = other.fFileImg;
    fEmbeded = other.fEmbeded;
    fPrintImg = other.fPrintImg;
    fImgMarLeft = other.fImgMarLeft;
    fImgMarTop = other.fImgMarTop;
    fImgMarBottom = other.fImgMarBottom;
    fImgMarRight = other.fImgMarRight;
    fZoom = other.fZoom;
    fMapProvider = other.fMapProvider;
    fLatitude = other.fLatitude;
    fLongitude = other.fLongitude;
    fShowMapCenter = other.fShowMapCenter;
}

// Marks the owning document modified; a layer without an owner does nothing.
void TLVXLayer::Modified() {
    if (fOwner) fOwner->SetModified(true);
}

void TLVXLayer::SetName(const std::string& name) {
    // An empty name throws, and any other name is taken as given.
    if (name.empty()) throw EKELError(TLVXMsg::GetErrorValue("EmptyText"));
    fName = name;
}

// These three setters change only the field. They neither mark the document modified nor touch any
// items.
void TLVXLayer::SetColor(TAlphaColor c) {
    if (fColor != c) fColor = c;
}
void TLVXLayer::SetBackColor(TAlphaColor c) {
    if (fBackColor != c) fBackColor = c;
}
void TLVXLayer::SetFontColor(TAlphaColor c) {
    if (fFontColor != c) fFontColor = c;
}

namespace {

// Runs `apply` on every item of the layer inside one update bracket.
template <class F>
void ForItemsOfLayer(TLVXBaseLabel* doc, const TLVXLayer* layer, F&& apply) {
    // A null document is skipped. The bracket is held for the whole loop, and only items whose
    // layer is this layer are passed to apply.
    if (!doc) return;
    TUpdateBracket update(*doc);
    for (const auto& item : doc->Items())
        if (item->GetLayer() == layer) apply(*item);
}

}  // namespace

// Unlike the one-argument form, this sets the colour even when it is unchanged. With updateItems
// it also calls SetColor on every item of the layer.
void TLVXLayer::SetColor(TAlphaColor c, bool updateItems) {
    fColor = c;
    if (updateItems) ForItemsOfLayer(fOwner, this, [c](TLVXBaseItem& item) { item.SetColor(c); });
}

void TLVXLayer::SetBackColor(TAlphaColor c, bool updateItems) {
    fBackColor = c;
    if (updateItems)
        ForItemsOfLayer(fOwner, this, [c](TLVXBaseItem& item) {
            // Only items derived from TLVX2DItem have a back colour, so other items are left
            // alone.
            if (auto* twoD = dynamic_cast<TLVX2DItem*>(&item)) twoD->SetBackColor(c);
        });
}

void TLVXLayer::SetFontColor(TAlphaColor c, bool updateItems) {
    fFontColor = c;
    if (updateItems)
        ForItemsOfLayer(fOwner, this, [c](TLVXBaseItem& item) {
            // Only items that implement IKELFont take the font colour.
            if (auto* font = dynamic_cast<IKELFont*>(&item)) font->SetFontColor(c);
        });
}

// Pushes the layer's defaults onto its items in one bracket. Every item gets the pen colour and
// width, 2D items also get the back colour, and font items get the font colour, name, height,
// bold, italic and underline.
void TLVXLayer::SetValues() {
    ForItemsOfLayer(fOwner, this, [this](TLVXBaseItem& item) {
        item.SetColor(fColor);
        item.SetPenWidth(GetPenWidth());
        if (auto* twoD = dynamic_cast<TLVX2DItem*>(&item)) twoD->SetBackColor(fBackColor);
        if (auto* font = dynamic_cast<IKELFont*>(&item)) {
            font->SetFontColor(fFontColor);
            font->SetFontName(fFontName);
            font->SetFontHeight(GetFontHeight());
            font->SetBold(fBold);
            font->SetItalic(fItalic);
            font->SetUnderline(fUnderline);
        }
    });
}

// In this class only the line-type, Z-position, italic and margin setters mark the document
// modified, and only when the value changes.
void TLVXLayer::SetLineType(Types::TKELineType t) {
    if (fLineType == t) return;
    fLineType = t;
    Modified();
}

void TLVXLayer::SetOptions(Types::TKELayerOps options) {
    // Image and map backgrounds exclude each other, and the check throws before anything changes.
    // Once the options are set, the owner re-checks its back layer.
    if (options.Contains(TKELayerOp::lopImage) && options.Contains(TKELayerOp::lopMap))
        throw EKELInvalidOperation("You cannot select lopImage and lopMap simultaneously");
    fOptions = options;
    if (fOwner) fOwner->CheckBackLayer();
}

void TLVXLayer::SetZPos(std::uint16_t z) {
    if (fZPos == z) return;
    fZPos = z;
    Modified();
}

// Pen width and font height are kept in thousandths. For example, 0.35 mm is stored as 350 and
// read back as 0.35f.
float TLVXLayer::GetPenWidth() const { return static_cast<float>(fPenWidth) / 1000.0f; }
void TLVXLayer::SetPenWidth(float mm) { fPenWidth = static_cast<std::int32_t>(Utils::Round(mm * 1000.0)); }
float TLVXLayer::GetFontHeight() const { return static_cast<float>(fFontHeight) / 1000.0f; }
void TLVXLayer::SetFontHeight(float mm) { fFontHeight = static_cast<std::int32_t>(Utils::Round(mm * 1000.0)); }

// The font height is passed in thousandths, as stored, not in millimetres.
Types::TKELFont TLVXLayer::GetFont() const {
    return {.Name = fFontName,
            .Height = fFontHeight,
            .Bold = fBold,
            .Italic = fItalic,
            .Underline = fUnderline,
            .Strikeout = fStrikeout,
            .Color = fFontColor};
}

// Takes the height in thousandths as given, the reverse of GetFont. No modified flag is set.
void TLVXLayer::SetFont(const Types::TKELFont& font) {
    fFontName = font.Name;
    fFontHeight = font.Height;
    fBold = font.Bold;
    fItalic = font.Italic;
    fUnderline = font.Underline;
    fStrikeout = font.Strikeout;
    fFontColor = font.Color;
}

void TLVXLayer::SetBold(bool v) { fBold = v; }
void TLVXLayer::SetUnderline(bool v) { fUnderline = v; }
void TLVXLayer::SetStrikeout(bool v) { fStrikeout = v; }
void TLVXLayer::SetFill(bool v) { fFill = v; }
void TLVXLayer::SetFontName(const std::string& name) { fFontName = name; }
void TLVXLayer::SetItalic(bool v) {
    if (fItalic == v) return;
    fItalic = v;
    Modified();
}

// ------------------------------------------------------------------ margins

void TLVXLayer::SetMargin(std::int32_t& field, float value, bool horizontal) {
    // Margins need an owner for the conversion; without one the call does nothing. The value is
    // converted to base units. A negative value becomes 0. A value past the page's width
    // (horizontal) or height (vertical) becomes half that size: with a limit of 1000, an input of
    // 1200 gives 500.
    if (!fOwner) return;
    std::int64_t base = fOwner->SetVal64(value, true);
    const std::int64_t limit = horizontal ? fOwner->Measure().fWidth : fOwner->Measure().fHeight;
    if (base < 0) base = 0;
    if (base > limit) base = limit / 2;
    // An unchanged value returns without marking the document modified.
    if (field == base) return;
    field = static_cast<std::int32_t>(base);
    Modified();
}

void TLVXLayer::SetImgMarLeft(float v) { SetMargin(fImgMarLeft, v, true); }
void TLVXLayer::SetImgMarRight(float v) { SetMargin(fImgMarRight, v, true); }
void TLVXLayer::SetImgMarTop(float v) { SetMargin(fImgMarTop, v, false); }
void TLVXLayer::SetImgMarBottom(float v) { SetMargin(fImgMarBottom, v, false); }
// Without an owner, every margin reads as 0.
float TLVXLayer::GetImgMarLeft() const { return fOwner ? fOwner->GetVal(fImgMarLeft, true) : 0; }
float TLVXLayer::GetImgMarTop() const { return fOwner ? fOwner->GetVal(fImgMarTop, true) : 0; }
float TLVXLayer::GetImgMarRight() const { return fOwner ? fOwner->GetVal(fImgMarRight, true) : 0; }
float TLVXLayer::GetImgMarBottom() const { return fOwner ? fOwner->GetVal(fImgMarBottom, true) : 0; }

// Checks the stored values, so it also works for a layer without an owner.
bool TLVXLayer::HasMargins() const {
    return fImgMarLeft > 0 || fImgMarTop > 0 || fImgMarRight > 0 || fImgMarBottom > 0;
}

// ---------------------------------------------------------- background image

void TLVXLayer::SetFileImg(const std::string& path) {
    namespace fs = std::filesystem;
    // An empty path is ignored. Only the bare file name is stored; the full path is used just as
    // the copy source.
    if (path.empty()) return;
    const fs::path source(path);
    const std::string bareName = source.filename().string();
    // A name that is no file name ("..", "/") could make the copy leave the folder.
    if (bareName.empty() || bareName == "." || bareName == "..")
        throw EKELError("Invalid image file name: " + path);
    // A name equal to the current image returns before anything changes. Otherwise the embedded
    // bytes are dropped, because the layer now points to a file.
    if (bareName == fFileImg) return;
    fArrayB.clear();
    if (fOwner && !fOwner->ImageFolder().empty()) {
        const fs::path folder = fs::path(fOwner->ImageFolder());
        const fs::path target = folder / bareName;
        std::error_code ec;
        // Copies only when the source exists, is not already in the image folder, and no file of
        // that name is there yet; an existing target is kept as it is. Errors from the exists and
        // equivalent checks stay in ec, and only a failing copy throws.
        const bool alreadyThere = fs::exists(source, ec) &&
                                  fs::equivalent(fs::absolute(source, ec).parent_path(), folder, ec);
        if (!alreadyThere && !fs::exists(target, ec) && fs::exists(source, ec)) {
            fs::create_directories(folder, ec);
            fs::copy_file(source, target, fs::copy_options::skip_existing, ec);
            if (ec) throw EKELError("Cannot copy image file " + path + " to " + target.string() + ": " + ec.message());
        }
    }
    fFileImg = bareName;
    const std::string ext = source.extension().string();
    // The type comes from the extension, compared case-sensitively. Only ".png" and ".gif" are
    // recognised; anything else, ".PNG" included, is taken as JPEG.
    fImageType = ext == ".png" ? TKELImgType::itPng : ext == ".gif" ? TKELImgType::itGif : TKELImgType::itJpeg;
    if (fOwner) fOwner->CheckBackLayer();
}

// ---------------------------------------------------------------------- JSON

namespace {

struct OptionKey {
    const char* key;
    TKELayerOp op;
};
// Each layer option with its key under "Options", covering the item options and also the box and
// background flags.
constexpr OptionKey kOptionKeys[] = {
    {"Visible", TKELayerOp::lopVisible},   {"Print", TKELayerOp::lopPrint},
    {"Selectable", TKELayerOp::lopSelectable}, {"Export", TKELayerOp::lopExport},
    {"Box", TKELayerOp::lopBox},           {"Image", TKELayerOp::lopImage},
    {"Map", TKELayerOp::lopMap},           {"PrintBack", TKELayerOp::lopPrintBack},
    {"ExportBack", TKELayerOp::lopExportBack},
};

Json::TJsonObject ColorObject(TAlphaColor c) {
    Json::TJsonObject o;
    Utils::ColorRGBA(o, c);
    return o;
}

}  // namespace

Json::TJsonObject TLVXLayer::WriteJson() const {
    using Json::RoundTo3;
    Json::TJsonObject o;
    o.Set("Name", fName);
    o.Set("Color", ColorObject(fColor));
    o.Set("BackColor", ColorObject(fBackColor));
    o.Set("Fill", fFill);
    o.Set("ZPos", std::int64_t{fZPos});
    Json::TJsonObject options;
    for (const auto& k : kOptionKeys) options.Set(k.key, fOptions.Contains(k.op));
    o.Set("Options", std::move(options));
    // Image and map settings share one block of keys, written under "Image" or "Mapping". The
    // map-only keys follow when the map option is set.
    const bool image = fOptions.Contains(TKELayerOp::lopImage);
    const bool map = fOptions.Contains(TKELayerOp::lopMap);
    if (image || map) {
        Json::TJsonObject img;
        img.Set("File", fFileImg);
        img.SetEnum("ImageType", fImageType);
        img.Set("PrintImage", fPrintImg);
        img.Set("Embeded", fEmbeded);
        // Margins are written in display units through the getters and rounded to three decimals.
        img.Set("ImgMarLeft", RoundTo3(GetImgMarLeft()));
        img.Set("ImgMarTop", RoundTo3(GetImgMarTop()));
        img.Set("ImgMarBottom", RoundTo3(GetImgMarBottom()));
        img.Set("ImgMarRight", RoundTo3(GetImgMarRight()));
        // The image bytes are written as Base64 only when the image is embedded.
        if (fEmbeded) img.Set("Img", Json::EncodeBase64(fArrayB));
        if (map) {
            img.SetEnum("Provider", fMapProvider);
            img.Set("Zoom", std::int64_t{fZoom});
            img.Set("Latitude", Json::RoundTo8(fLatitude));
            img.Set("Longitude", Json::RoundTo8(fLongitude));
            img.Set("ShowMapCenter", fShowMapCenter);
        }
        o.Set(image ? "Image" : "Mapping", std::move(img));
    }
    // The font is always written in millimetres, whatever units the document uses.
    o.Set("Font", Persistence::WriteFontJson(GetFont(), Types::TKELUnits::unMM));
    o.SetEnum("LineType", fLineType);
    o.Set("PenWidth", RoundTo3(GetPenWidth()));
    return o;
}

namespace {

// An ordinal from a file, read as the first value when it names none; the
// binary reader does the same, so both formats hold the same drawing.
template <class E>
E OrdinalIn(std::int64_t ordinal, std::int64_t last) {
    // An ordinal outside 0 to last reads as 0. With last = 3, both 5 and -1 give the first value.
    return static_cast<E>(ordinal >= 0 && ordinal <= last ? ordinal : 0);
}

}  // namespace

void TLVXLayer::ReadJson(std::int32_t /*version*/, const Json::TJsonObject& o) {
    const std::string name = o.GetString("Name");
    // An empty or missing name keeps the current one.
    if (!name.empty()) fName = name;
    fColor = Utils::ParseJsonColor(o.GetObject("Color"));
    fBackColor = Utils::ParseJsonColor(o.GetObject("BackColor"));
    fFill = o.GetBool("Fill");
    fZPos = static_cast<std::uint16_t>(o.GetInt("ZPos"));
    const auto options = o.GetObject("Options");
    Types::TKELayerOps read;
    for (const auto& k : kOptionKeys) read.Set(k.op, options.GetBool(k.key));
    // Where SetOptions would throw, reading keeps the image and drops the map.
    if (read.Contains(TKELayerOp::lopImage) && read.Contains(TKELayerOp::lopMap)) read.Exclude(TKELayerOp::lopMap);
    // fOptions is assigned directly, so the owner's CheckBackLayer is not called here, unlike in
    // SetOptions and SetFileImg.
    fOptions = read;
    const bool map = read.Contains(TKELayerOp::lopMap);
    if (read.Contains(TKELayerOp::lopImage) || map) {
        // The block is looked up under the key that WriteJson would have used for these options.
        const auto img = o.GetObject(map ? "Mapping" : "Image");
        fFileImg = img.GetString("File");
        fImageType = OrdinalIn<TKELImgType>(img.GetInt("ImageType"), 3);
        fPrintImg = img.GetBool("PrintImage");
        fEmbeded = img.GetBool("Embeded");
        // Margins go through the setters, so they are clamped against the owner's measure, skipped
        // without an owner, and may mark the document modified.
        SetImgMarLeft(static_cast<float>(img.GetFloat("ImgMarLeft")));
        SetImgMarTop(static_cast<float>(img.GetFloat("ImgMarTop")));
        SetImgMarBottom(static_cast<float>(img.GetFloat("ImgMarBottom")));
        SetImgMarRight(static_cast<float>(img.GetFloat("ImgMarRight")));
        // The bytes are decoded only when the image is embedded; otherwise any earlier bytes are
        // cleared.
        fArrayB = fEmbeded ? Json::DecodeBase64(img.GetString("Img")) : std::vector<std::uint8_t>{};
        if (map) {
            fMapProvider = OrdinalIn<TKELMapProvider>(img.GetInt("Provider"), 13);
            fZoom = static_cast<std::int16_t>(img.GetInt("Zoom"));
            fLatitude = img.GetFloat("Latitude");
            fLongitude = img.GetFloat("Longitude");
            fShowMapCenter = img.GetBool("ShowMapCenter");
        }
    }
    // The font is read in millimetres to match WriteJson, with EmptyFontRecord passed as the
    // starting record.
    SetFont(Persistence::ReadFontJson(o.GetObject("Font"), Types::TKELUnits::unMM, Persistence::EmptyFontRecord()));
    // 11 is the highest line-type ordinal accepted here; anything else reads as 0.
    fLineType = OrdinalIn<Types::TKELineType>(o.GetInt("LineType"), 11);
    // Goes back through SetPenWidth, so for example 0.3504 rounds to 350 thousandths.
    SetPenWidth(static_cast<float>(o.GetFloat("PenWidth")));
}

}  // namespace Kel::Base
