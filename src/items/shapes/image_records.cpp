// The picture item's JSON and binary records. Both check every value the same
// way, so that a drawing saved to either format reads back the same.
#include <algorithm>
#include <limits>
#include <string>

#include "core/errors.h"
#include "items/lines/line_fields.h"
#include "items/shapes/base_image.h"
#include "json/base64.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::F2d {

namespace {

// The binding (field name and fill type) is stored from this version on.
constexpr std::int32_t kVersionImageData = 3100;

// The five enum values of a record, checked together so that a reader assigns none of them until
// all are known.
struct TOrdinals {
    TKELImgType type;
    TKELImgAlign align;
    TKELFrame frame;
    TKELImgFilter filter;
    TKELFillType fillType;
};

// Turns a stored ordinal into E through LineFields::FromOrdinal, with Last the enum's final
// member. When that gives no value, the error is EKELBinaryError for a binary record and EKELError
// for JSON.
template <class E, E Last>
E Ordinal(std::int64_t value, const char* what, bool binary) {
    if (const auto v = Base::LineFields::FromOrdinal<E, Last>(value)) return *v;
    const std::string message = std::string("Image: unknown ") + what + " " + std::to_string(value);
    if (binary) throw Persistence::EKELBinaryError(message);
    throw EKELError(message);
}

// A braced list is evaluated left to right, so with two bad values the image type is reported
// before the alignment, and so on down to the fill type.
TOrdinals CheckOrdinals(std::int64_t type, std::int64_t align, std::int64_t frame, std::int64_t filter,
                        std::int64_t fillType, bool binary) {
    return {Ordinal<TKELImgType, TKELImgType::itGif>(type, "image type", binary),
            Ordinal<TKELImgAlign, TKELImgAlign::iaRightBottom>(align, "image alignment", binary),
            Ordinal<TKELFrame, TKELFrame::pfCropCircle>(frame, "frame", binary),
            Ordinal<TKELImgFilter, TKELImgFilter::ifBlackWhite>(filter, "filter", binary),
            Ordinal<TKELFillType, TKELFillType::ftImg64>(fillType, "fill type", binary)};
}

// Clamps a stored pixel size into 0 ... INT32_MAX: −5 gives 0, and 3000000000 gives 2147483647.
std::int32_t PixelCount(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Radio and Padding are written in document units rounded to three decimals, where the binary
// record keeps base units. Field and FillType sit in a nested Data object, and Img appears only
// for an embedded picture.
Json::TJsonObject TLVXBaseImage::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("ImageType", fImageType);
    o.SetEnum("ImageAlign", fImgAlign);
    o.SetEnum("Frame", fFrame);
    o.Set("ImgWidth", fImgWidth);
    o.Set("ImgHeight", fImgHeight);
    o.Set("File", fFile);
    o.Set("Radio", Json::RoundTo3(GetRadio()));
    o.Set("Padding", Json::RoundTo3(GetPadding()));
    o.SetEnum("Filter", fFilter);
    o.Set("AspectRatio", fAspectRatio);
    o.Set("Embeded", fEmbeded);
    Json::TJsonObject data;
    data.Set("Field", fField);
    data.SetEnum("FillType", fFillType);
    o.Set("Data", std::move(data));
    if (fEmbeded) o.Set("Img", Json::EncodeBase64(fArrayB));
    return o;
}

void TLVXBaseImage::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    const Json::TJsonObject data = object.GetObject("Data");
    // Data is only consulted from kVersionImageData on; an older drawing gets an empty field and
    // fill type 0.
    const bool withData = version >= kVersionImageData;
    // Every ordinal is checked here, before the base item is read, so an unknown one throws with
    // the item untouched. A missing Frame reads as 0.
    const TOrdinals o = CheckOrdinals(object.GetInt("ImageType"), object.GetInt("ImageAlign"),
                                      object.Has("Frame") ? object.GetInt("Frame") : 0, object.GetInt("Filter"),
                                      withData ? data.GetInt("FillType") : 0, false);
    // A drawing without Embeded is taken as embedded, and one without AspectRatio below as keeping
    // its aspect.
    const bool embeded = object.Has("Embeded") ? object.GetBool("Embeded") : true;
    // Decoded before anything is assigned: text that is no Base64 leaves the item as it was.
    std::vector<std::uint8_t> bytes;
    if (embeded) bytes = Json::DecodeBase64(object.GetString("Img"));
    TLVX2DItem::ReadJson(version, object);
    fImageType = o.type;
    fImgAlign = o.align;
    fFrame = o.frame;
    fFilter = o.filter;
    fImgWidth = PixelCount(object.GetInt("ImgWidth"));
    fImgHeight = PixelCount(object.GetInt("ImgHeight"));
    fFile = object.GetString("File");
    fAspectRatio = object.Has("AspectRatio") ? object.GetBool("AspectRatio") : true;
    fEmbeded = embeded;
    fField = withData ? data.GetString("Field") : std::string();
    fFillType = o.fillType;
    // The item is bound to data only with a fill type other than ftNone and a non-empty field
    // name.
    SetIsData(fFillType != TKELFillType::ftNone && !fField.empty());
    fArrayB = std::move(bytes);
    // A picture that lives only in the image folder is still to be loaded.
    fNeedRead = !fEmbeded && !fFile.empty();
    // The bounds are updated before the radius and padding below, which are limited against this
    // box.
    UpdateBounds();
    UpdateTurnedSize();
    // Limited by the box just read, as the setters do, but not recorded.
    fRadio = LimitedRadio(object.GetFloat("Radio"));
    fPadding = LimitedPadding(object.GetFloat("Padding"));
}

// The order of writes here is the binary record, and ReadData reads the same fields in the same
// order. Field and fill type are always written.
void TLVXBaseImage::WriteData(Persistence::TKELWriter& writer) const {
    TLVX2DItem::WriteData(writer);
    writer.WriteInt16(static_cast<std::int16_t>(fImageType));
    writer.WriteInt16(static_cast<std::int16_t>(fImgAlign));
    writer.WriteInt16(static_cast<std::int16_t>(fFrame));
    writer.WriteInt32(fImgWidth);
    writer.WriteInt32(fImgHeight);
    writer.WriteString(fFile);
    writer.WriteInt32(fRadio);
    writer.WriteInt32(fPadding);
    writer.WriteInt16(static_cast<std::int16_t>(fFilter));
    writer.WriteBool(fAspectRatio);
    writer.WriteBool(fEmbeded);
    writer.WriteString(fField);
    writer.WriteInt16(static_cast<std::int16_t>(fFillType));
    // Not embedded: the picture stays in the image folder, the count is 0.
    if (fEmbeded) {
        writer.WriteBytes(fArrayB);
    } else {
        writer.WriteInt32(0);
    }
}

void TLVXBaseImage::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    // Unlike the JSON reader, this one reads the base item first and checks the picture's ordinals
    // only after the whole record is read. An unknown one then throws EKELBinaryError after the
    // base item has been read.
    TLVX2DItem::ReadData(version, reader, readType);
    const std::int16_t type = reader.ReadInt16();
    const std::int16_t align = reader.ReadInt16();
    const std::int16_t frame = reader.ReadInt16();
    const std::int32_t width = reader.ReadInt32();
    const std::int32_t height = reader.ReadInt32();
    std::string file = reader.ReadString();
    const std::int32_t radio = reader.ReadInt32();
    const std::int32_t padding = reader.ReadInt32();
    const std::int16_t filter = reader.ReadInt16();
    const bool aspect = reader.ReadBool();
    const bool embeded = reader.ReadBool();
    std::string field;
    std::int16_t fillType = 0;
    // Records older than kVersionImageData end before field and fill type, which stay empty and 0.
    if (version >= kVersionImageData) {
        field = reader.ReadString();
        fillType = reader.ReadInt16();
    }
    // Read in every case so that the stream moves past the record's byte block.
    std::vector<std::uint8_t> bytes = reader.ReadBytes();
    const TOrdinals o = CheckOrdinals(type, align, frame, filter, fillType, true);
    fImageType = o.type;
    fImgAlign = o.align;
    fFrame = o.frame;
    fFilter = o.filter;
    fImgWidth = PixelCount(width);
    fImgHeight = PixelCount(height);
    fFile = std::move(file);
    fAspectRatio = aspect;
    fEmbeded = embeded;
    fField = std::move(field);
    fFillType = o.fillType;
    SetIsData(fFillType != TKELFillType::ftNone && !fField.empty());
    // Bytes of a picture that is not embedded would not be written back.
    if (fEmbeded) fArrayB = std::move(bytes);
    fNeedRead = !fEmbeded && !fFile.empty();
    UpdateBounds();
    UpdateTurnedSize();
    // The same limits as the JSON reader's setters, in base units.
    fRadio = std::clamp<std::int32_t>(radio, 0, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                    BaseHeight(), std::numeric_limits<std::int32_t>::max())));
    fPadding = std::clamp<std::int32_t>(padding, 0, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                        BaseHeight() / 4, std::numeric_limits<std::int32_t>::max())));
    Base::LineFields::FinishRead(*this, readType);
}

}  // namespace Kel::F2d
