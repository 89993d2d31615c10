/*
 * Implements the picture item: it keeps the picture's name, format, bytes and read flag, its
 * placement options and its data binding, and answers the link and item contracts from its
 * bounding box. Each edit records the old value as an undo command and reports the change before
 * assigning the new value. The Restore hooks send undo values back through the same setters, so an
 * undo records its own reverse step. The whole picture travels as one text undo value built by
 * PictureState and parsed by RestorePicture. The turned size is refreshed after every change of
 * pixel size or angle, because PicturePlacement fits the picture by it.
 */
#include "items/shapes/base_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/units.h"
#include "document/base_label.h"
#include "document/brackets.h"
#include "document/data_object.h"
#include "document/item_undo_indexes.h"
#include "document/messages/messages.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "json/base64.h"

namespace Kel::F2d {

using Base::TLVXBaseValueCmd;
using Base::TLVXBoolCmd;
using Base::TLVXTxtCmd;
using Types::TKELItemType;
namespace ImageUndo = Base::ImageUndo;

TLVXBaseImage::TLVXBaseImage(Base::TLVXBaseLabel* owner) : TLVX2DItem(owner, TKELItemType::itImage) {}

TLVXBaseImage::TLVXBaseImage(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer)
    : TLVX2DItem(owner, TKELItemType::itImage, layer) {}

// ------------------------------------------------------------------ picture

std::string TLVXBaseImage::GetImageType() const {
    // itNone and any value outside the three formats give "none".
    switch (fImageType) {
        case TKELImgType::itJpeg: return "jpeg";
        case TKELImgType::itPng: return "png";
        case TKELImgType::itGif: return "gif";
        default: return "none";
    }
}

namespace {

// Copies the four bytes in the machine's byte order, which is the order TakeInt32 reads.
void AppendInt32(std::string& out, std::int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

// When fewer than four bytes remain it returns 0 but still advances at, so the caller's later
// bounds check sees the overrun.
std::int32_t TakeInt32(const std::string& in, std::size_t& at) {
    std::int32_t v = 0;
    if (at + 4 <= in.size()) std::memcpy(&v, in.data() + at, 4);
    at += 4;
    return v;
}

}  // namespace

// Layout: byte 0 is the format, byte 1 the read flag, then width, height and name length as int32,
// then the name, then the picture bytes to the end. For the name "a.png" and 100 bytes that is 14
// + 5 + 100 = 119 bytes.
std::string TLVXBaseImage::PictureState() const {
    std::string state;
    state.push_back(static_cast<char>(fImageType));
    state.push_back(fNeedRead ? 1 : 0);
    AppendInt32(state, fImgWidth);
    AppendInt32(state, fImgHeight);
    AppendInt32(state, static_cast<std::int32_t>(fFile.size()));
    state += fFile;
    state.append(reinterpret_cast<const char*>(fArrayB.data()), fArrayB.size());
    return state;
}

void TLVXBaseImage::RestorePicture(const std::string& state) {
    if (state.size() < 14) return;  // not a state this item wrote
    // The current picture is recorded before anything changes, so the restore can itself be
    // undone.
    RecordPicture();
    std::size_t at = 2;
    const auto width = TakeInt32(state, at);
    const auto height = TakeInt32(state, at);
    // A negative stored length counts as 0.
    const auto nameSize = static_cast<std::size_t>(std::max(TakeInt32(state, at), 0));
    // A name length that runs past the end leaves every field unchanged.
    if (at + nameSize > state.size()) return;
    // Format ordinals above 3 are clamped to 3.
    fImageType = static_cast<TKELImgType>(std::min<int>(static_cast<std::uint8_t>(state[0]), 3));
    fNeedRead = state[1] != 0;
    fImgWidth = width;
    fImgHeight = height;
    fFile = state.substr(at, nameSize);
    // Everything after the name is the picture's bytes.
    fArrayB.assign(state.begin() + static_cast<std::ptrdiff_t>(at + nameSize), state.end());
    UpdateTurnedSize();
}

void TLVXBaseImage::RecordPicture() {
    TLVXTxtCmd::AddCommand(this, ImageUndo::kTextPicture, PictureState());
    StateUpdate();
}

void TLVXBaseImage::SetFileName(const std::string& name) {
    if (name == fFile) return;
    const std::string bare = TakeIntoFolder(name);  // refuses before anything changes
    RecordPicture();
    // The new file is not measured yet, so the pixel size is cleared; the host reads the file and
    // reports the size through SetImageSize.
    fArrayB.clear();
    fFile = bare;
    fImageType = TypeOfFileName(bare);
    fImgWidth = fImgHeight = 0;
    UpdateTurnedSize();
    fNeedRead = true;
}

void TLVXBaseImage::LoadStream(std::span<const std::uint8_t> bytes) {
    RecordPicture();
    fArrayB.assign(bytes.begin(), bytes.end());
    // Bytes without a known signature keep the previous format.
    if (const auto type = TypeOfSignature(bytes)) fImageType = *type;
    fImgWidth = fImgHeight = 0;
    UpdateTurnedSize();
    // The bytes are already present, so the host does not read the file.
    fNeedRead = false;
}

void TLVXBaseImage::SetReadBytes(std::vector<std::uint8_t> bytes) {
    // The host's loading of the file the item names: not an edit.
    fArrayB = std::move(bytes);
    fNeedRead = false;
}

void TLVXBaseImage::SetEmbeded(bool value) {
    if (value == fEmbeded) return;
    // Records the old flag and reports the change as StateModified, unlike the placement setters,
    // which use StateUpdate.
    TLVXBoolCmd::AddCommand(this, ImageUndo::kBoolEmbeded, fEmbeded);
    StateModified();
    fEmbeded = value;
}

void TLVXBaseImage::SetImageSize(std::int32_t width, std::int32_t height) {
    // Negative sizes become 0.
    fImgWidth = std::max(width, 0);
    fImgHeight = std::max(height, 0);
    UpdateTurnedSize();
}

void TLVXBaseImage::UpdateTurnedSize() {
    // At 90 or 270 degrees width and height swap; for example, a 200×100 picture at ag90 turns to
    // 100×200.
    const bool quarter = fAngle == Types::TKELAngle::ag90 || fAngle == Types::TKELAngle::ag270;
    fImgAngWidth = quarter ? fImgHeight : fImgWidth;
    fImgAngHeight = quarter ? fImgWidth : fImgHeight;
}

// ---------------------------------------------------------------- placement

void TLVXBaseImage::SetFilter(TKELImgFilter value) {
    Base::LineFields::SetRecordedEnum(*this, ImageUndo::kEnumFilter, fFilter, value);
}

void TLVXBaseImage::SetFrame(TKELFrame value) {
    Base::LineFields::SetRecordedEnum(*this, ImageUndo::kEnumFrame, fFrame, value);
}

void TLVXBaseImage::SetImgAlign(TKELImgAlign value) {
    Base::LineFields::SetRecordedEnum(*this, ImageUndo::kEnumImgAlign, fImgAlign, value);
}

void TLVXBaseImage::SetAspectRatio(bool value) {
    if (value == fAspectRatio) return;
    TLVXBoolCmd::AddCommand(this, ImageUndo::kBoolAspectRatio, fAspectRatio);
    StateUpdate();
    fAspectRatio = value;
}

void TLVXBaseImage::SetAngle(Types::TKELAngle angle) {
    TLVX2DItem::SetAngle(angle);
    UpdateTurnedSize();
}

float TLVXBaseImage::GetRadio() const { return Utils::GetValue(fRadio, fOwner->GetUnits()); }
float TLVXBaseImage::GetPadding() const { return Utils::GetValue(fPadding, fOwner->GetUnits()); }

namespace {

// A length in the document's unit as base units within 0 ... limit; values
// that are not numbers count as 0.
std::int32_t Limited(const Base::TLVXBaseLabel& owner, double value, std::int64_t limit) {
    // The negated comparison also sends NaN to 0, together with zero and negative values.
    if (!(value > 0)) return 0;
    // An infinite value is capped at float's maximum, so the conversion to base units receives a
    // finite number.
    const double capped = std::min(value, static_cast<double>(std::numeric_limits<float>::max()));
    const std::int64_t base = owner.SetVal64(capped, false);
    // The result is clamped to 0 … limit and never exceeds int32. For example, with a box height
    // of 5000, a radius that converts to 8000 becomes 5000.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(base, 0, std::min<std::int64_t>(
                                                                           limit, std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

std::int32_t TLVXBaseImage::LimitedRadio(double value) const { return Limited(*fOwner, value, BaseHeight()); }

std::int32_t TLVXBaseImage::LimitedPadding(double value) const {
    // The padding may reach at most a quarter of the box height.
    return Limited(*fOwner, value, BaseHeight() / 4);
}

void TLVXBaseImage::SetRadio(float value) { SetBaseRadio(LimitedRadio(value)); }
void TLVXBaseImage::SetPadding(float value) { SetBasePadding(LimitedPadding(value)); }

void TLVXBaseImage::SetBaseRadio(std::int32_t value) {
    // Negative base values count as 0. An unchanged value returns before anything is recorded.
    value = std::max(value, 0);
    if (value == fRadio) return;
    TLVXBaseValueCmd::AddCommand(this, ImageUndo::kValueRadio, fRadio);
    StateUpdate();
    fRadio = value;
}

void TLVXBaseImage::SetBasePadding(std::int32_t value) {
    value = std::max(value, 0);
    if (value == fPadding) return;
    TLVXBaseValueCmd::AddCommand(this, ImageUndo::kValuePadding, fPadding);
    StateUpdate();
    fPadding = value;
}

TImagePlacement TLVXBaseImage::PictureArea() const {
    const auto& b = fBoundsRect;
    const double w = static_cast<double>(b.Right - b.Left), h = static_cast<double>(b.Bottom - b.Top);
    // A padding larger than half a side leaves no room rather than a negative one.
    const double px = std::min<double>(fPadding, w / 2), py = std::min<double>(fPadding, h / 2);
    return {static_cast<double>(b.Left) + px, static_cast<double>(b.Top) + py, w - 2 * px, h - 2 * py};
}

TImagePlacement TLVXBaseImage::PicturePlacement() const {
    TImagePlacement area = PictureArea();
    // When the ratio is not kept, or the picture is not measured yet, the picture fills the whole
    // area.
    if (!fAspectRatio || fImgAngWidth <= 0 || fImgAngHeight <= 0) return area;
    // The smaller ratio fits the whole picture. For a 400×200 area and a 100×100 turned picture,
    // scale is 2, giving 200×200.
    const double scale = std::min(area.width / fImgAngWidth, area.height / fImgAngHeight);
    const double w = fImgAngWidth * scale, h = fImgAngHeight * scale;
    // iaLeftTop puts the slack after the picture and iaCenter splits it. Any other alignment puts
    // the slack before the picture, so in the example the centred picture's left edge moves in by
    // 100.
    const double share = fImgAlign == TKELImgAlign::iaLeftTop ? 0.0 : fImgAlign == TKELImgAlign::iaCenter ? 0.5 : 1.0;
    return {area.left + (area.width - w) * share, area.top + (area.height - h) * share, w, h};
}

// ------------------------------------------------------------- data binding

void TLVXBaseImage::SetData(TKELFillType fillType, const std::string& name) {
    std::string field = name;
    const std::string unassign = TLVXMsg::GetListValue("Unassign");
    // The Unassign check comes first and needs the caption to exist, so a name holding it unbinds
    // even when it also starts with a mark.
    if (!unassign.empty() && unassign != TLVXMsg::kNotFound && name.find(unassign) != std::string::npos) {
        fillType = TKELFillType::ftNone;
        field.clear();
    } else if (!name.empty() && name[0] == '6') {
        fillType = TKELFillType::ftImg64;
        field = name.substr(1);
    } else if (!name.empty() && name[0] == '[') {
        fillType = TKELFillType::ftField;
        field = name.substr(1);
    }
    // The name and the type change as one undo step.
    const Base::TUpdateBracket bracket(*fOwner);
    if (field != fField) {
        TLVXTxtCmd::AddCommand(this, ImageUndo::kTextField, fField);
        StateModified();
        fField = field;
    }
    Base::LineFields::SetRecordedEnum(*this, ImageUndo::kEnumFillType, fFillType, fillType);
    // The item counts as data only with a fill type and a non-empty field name.
    SetIsData(fFillType != TKELFillType::ftNone && !fField.empty());
}

TKELFillType TLVXBaseImage::FillType() const {
    // While the document does not link data this reports ftNone, but the stored binding is kept.
    return fOwner->Data().fLinkData ? fFillType : TKELFillType::ftNone;
}

std::string TLVXBaseImage::SymFillName() const { return Base::IncSymData(fField, fFillType); }

bool TLVXBaseImage::GetIsData() const {
    if (fFillType == TKELFillType::ftNone || fField.empty()) return false;
    // Beyond the local check, the document must accept the field for this fill type.
    return fOwner->Data().IsValidData(fFillType, fField);
}

// The flag forces a reload even when the answer names the file already shown.
void TLVXBaseImage::FillData(bool flag) {
    if (!GetIsData()) return;
    const std::string value = fOwner->DataValue(fField, {}, fFillType);
    if (fFillType == TKELFillType::ftAsk || fFillType == TKELFillType::ftList) {
        if (value.empty()) return;
        // The answer names a picture of the image folder; a name that would
        // leave it is not followed. Data filling is no edit: nothing recorded.
        std::string bare;
        try {
            // A name the folder check refuses is ignored and the previous picture stays.
            bare = TakeIntoFolder(value);
        } catch (const EKELError&) {
            return;
        }
        if (bare == fFile && !flag) return;
        // No undo entry is made: the bytes are dropped and the host reads the named file.
        fFile = bare;
        fImageType = TypeOfFileName(bare);
        fArrayB.clear();
        fNeedRead = true;
        return;
    }
    // The record holds the picture itself. One that cannot be decoded shows
    // nothing rather than the picture of the label before.
    try {
        FillFromValue(value);
    } catch (const EKELError&) {
        fArrayB.clear();
        fImgWidth = fImgHeight = 0;
        fNeedRead = false;
        StateCalc();
    }
}

// ftImg64 values are decoded from Base64; every other type takes the text's bytes as they are.
void TLVXBaseImage::FillFromValue(std::string_view value) {
    std::vector<std::uint8_t> bytes;
    if (fFillType == TKELFillType::ftImg64) {
        bytes = Json::DecodeBase64(value);  // raises EKELError on text that is no Base64
    } else {
        bytes.assign(value.begin(), value.end());
    }
    fArrayB = std::move(bytes);
    // Bytes without a known signature keep the previous format. The pixel size waits for the
    // host's measurement.
    if (const auto type = TypeOfSignature(fArrayB)) fImageType = *type;
    fImgWidth = fImgHeight = 0;
    UpdateTurnedSize();
    fNeedRead = false;
    StateCalc();
}

// -------------------------------------------------------------- link target

Types::TKELBase TLVXBaseImage::LinkPoint(std::int16_t position) const {
    const auto& b = fBoundsRect;
    // Midpoints use integer division: Left 0 and Right 5 give 2.
    const std::int64_t mx = b.Left + (b.Right - b.Left) / 2, my = b.Top + (b.Bottom - b.Top) / 2;
    switch (position) {
        case 1: return {b.Left, b.Top};
        case 2: return {mx, b.Top};
        case 3: return {b.Right, b.Top};
        case 4: return {b.Right, my};
        case 5: return {b.Right, b.Bottom};
        case 6: return {mx, b.Bottom};
        case 7: return {b.Left, b.Bottom};
        case 8: return {b.Left, my};
        // Position 0 and any position outside 1 … 8 give the centre.
        default: return {mx, my};
    }
}

bool TLVXBaseImage::CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) {
    constexpr std::int64_t kReach = 1000;  // 1 mm round the box
    const auto& b = fBoundsRect;
    // Points more than 1 mm outside the box never link.
    if (x < b.Left - kReach || x > b.Right + kReach || y < b.Top - kReach || y > b.Bottom + kReach) return false;
    // Each position catches points within an eighth of the box side, but never less than kReach. A
    // box 8000 wide gives 1000; a box 80000 wide gives 10000.
    const std::int64_t sx = std::max<std::int64_t>((b.Right - b.Left) / 8, kReach);
    const std::int64_t sy = std::max<std::int64_t>((b.Bottom - b.Top) / 8, kReach);
    std::int16_t best = -1;
    double bestDistance = 0;
    for (std::int16_t position = 0; position <= 8; ++position) {
        const auto p = LinkPoint(position);
        if (std::llabs(x - p.X) > sx || std::llabs(y - p.Y) > sy) continue;
        const double dx = static_cast<double>(x - p.X), dy = static_cast<double>(y - p.Y);
        const double distance = dx * dx + dy * dy;
        // Only a strictly smaller distance replaces the best, so on a tie the lower position wins,
        // the centre first.
        if (best >= 0 && distance >= bestDistance) continue;
        best = position;
        bestDistance = distance;
    }
    if (best < 0) return false;
    const auto p = LinkPoint(best);
    constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
    // The link stores 32-bit coordinates, so a point outside that range gives no link.
    if (p.X < kLow || p.X > kHigh || p.Y < kLow || p.Y > kHigh) return false;
    link.ID = fInID;
    link.SetPos(best);
    link.bX = static_cast<std::int32_t>(p.X);
    link.bY = static_cast<std::int32_t>(p.Y);
    return true;
}

// ------------------------------------------------------------ item contract

bool TLVXBaseImage::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    if (TLVX2DItem::Pick(x, y, gap, flag)) return true;
    // The frame's outline is drawn half outside the box: it picks as well.
    if (fFrame == TKELFrame::pfNone || fFrame == TKELFrame::pfCropCircle) return false;
    const auto& b = fBoundsRect;
    // The reach is the pick gap plus half the pen width; for example, gap 200 and pen 600 reach
    // 500 beyond the box.
    const std::int64_t reach = gap + fPenWidth / 2;
    return b.Left - reach <= x && x <= b.Right + reach && b.Top - reach <= y && y <= b.Bottom + reach;
}

Types::TKELBase TLVXBaseImage::CenterPoint() const {
    const auto& b = fBoundsRect;
    // Uses the same integer midpoint as LinkPoint(0).
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

bool TLVXBaseImage::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                               Types::TKELRef& ref) const {
    using Types::TKELSnap;
    using Types::TKERefType;
    auto found = [&](const Types::TKELBase& p, TKERefType marker) {
        // The test uses a square of side 2·gap, not a circle. In a loop the first position found
        // wins, not the nearest.
        if (std::llabs(x - p.X) > gap || std::llabs(y - p.Y) > gap) return false;
        ref.bX = p.X;
        ref.bY = p.Y;
        ref.FindRef(marker);
        return true;
    };
    switch (snap) {
        case TKELSnap::snCenter: return found(LinkPoint(0), TKERefType::rtyCircle);
        case TKELSnap::snMiddle:
            for (const std::int16_t position : {2, 4, 6, 8})
                if (found(LinkPoint(position), TKERefType::rtyRect)) return true;
            return false;
        case TKELSnap::snEnd:
            for (const std::int16_t position : {1, 3, 5, 7})
                if (found(LinkPoint(position), TKERefType::rtyRect)) return true;
            return false;
        // Other snap kinds never match a picture.
        default: return false;
    }
}

void TLVXBaseImage::RotateLeft() {
    TLVX2DItem::RotateLeft();
    UpdateTurnedSize();
}

void TLVXBaseImage::RotateRight() {
    TLVX2DItem::RotateRight();
    UpdateTurnedSize();
}

// --------------------------------------------------------------- undo hooks

void TLVXBaseImage::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // Undo values are clamped to 0 … int32 maximum before going through the setters, which record
    // the reverse step.
    const auto v = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
    if (index == ImageUndo::kValueRadio) {
        SetBaseRadio(v);
    } else if (index == ImageUndo::kValuePadding) {
        SetBasePadding(v);
    } else {
        TLVX2DItem::RestoreBaseValue(index, value);
    }
}

void TLVXBaseImage::RestoreBool(std::uint16_t index, bool value) {
    if (index == ImageUndo::kBoolAspectRatio) {
        SetAspectRatio(value);
    } else if (index == ImageUndo::kBoolEmbeded) {
        SetEmbeded(value);
    } else {
        TLVX2DItem::RestoreBool(index, value);
    }
}

void TLVXBaseImage::RestoreEnum(std::uint16_t index, std::int32_t value) {
    using Base::LineFields::FromOrdinal;
    switch (index) {
        case ImageUndo::kEnumFilter:
            // The template bound is the highest allowed ordinal; when FromOrdinal gives no value,
            // nothing changes.
            if (const auto v = FromOrdinal<TKELImgFilter, TKELImgFilter::ifBlackWhite>(value)) SetFilter(*v);
            break;
        case ImageUndo::kEnumFrame:
            if (const auto v = FromOrdinal<TKELFrame, TKELFrame::pfCropCircle>(value)) SetFrame(*v);
            break;
        case ImageUndo::kEnumImgAlign:
            if (const auto v = FromOrdinal<TKELImgAlign, TKELImgAlign::iaRightBottom>(value)) SetImgAlign(*v);
            break;
        case ImageUndo::kEnumFillType:
            if (const auto v = FromOrdinal<TKELFillType, TKELFillType::ftImg64>(value)) {
                // Restoring the fill type bypasses SetData, so the field name is not
                // reinterpreted; only the data flag is refreshed.
                Base::LineFields::SetRecordedEnum(*this, ImageUndo::kEnumFillType, fFillType, *v);
                SetIsData(fFillType != TKELFillType::ftNone && !fField.empty());
            }
            break;
        default: TLVX2DItem::RestoreEnum(index, value);
    }
}

void TLVXBaseImage::RestoreText(std::uint16_t index, const std::string& value) {
    if (index == ImageUndo::kTextPicture) {
        RestorePicture(value);
    } else if (index == ImageUndo::kTextField) {
        // The current field is recorded before it is replaced, so the undo can be redone. The
        // value is taken as it is, without SetData's mark handling.
        if (value != fField) {
            TLVXTxtCmd::AddCommand(this, ImageUndo::kTextField, fField);
            StateModified();
            fField = value;
            SetIsData(fFillType != TKELFillType::ftNone && !fField.empty());
        }
    } else {
        TLVX2DItem::RestoreText(index, value);
    }
}

}  // namespace Kel::F2d
