/*
 * Gives filled items their fill flag, fill colour and size. Each setter first records the old
 * value as an undo command and only then changes the field. The Restore methods send those
 * commands back into the same setters by undo index, so undoing takes the same path as editing.
 * Size is kept in base units as the span between two corner points, and the unit, millimetre,
 * pixel and scaled forms are all derived from that span.
 */
#include "document/base_item.h"

#include <cstdlib>
#include <limits>

#include "core/rounding.h"
#include "core/units.h"
#include "document/base_label.h"
#include "document/item_undo_indexes.h"
#include "editing/commands.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELPto;
using Types::TKELRect;
using namespace ItemUndo;

// ------------------------------------------------------------------ TLVX2DItem

TLVX2DItem::TLVX2DItem(TLVXBaseLabel* document, TKELItemType type) : TLVXBaseItem(document, type) {
    fResize = true;
}

TLVX2DItem::TLVX2DItem(TLVXBaseLabel* document, TKELItemType type, TLVXLayer* layer)
    : TLVXBaseItem(document, type, layer) {
    fResize = true;
}

// Returns early when the colour is unchanged, so no empty undo step is recorded. Otherwise the old
// colour goes into a colour command under kColorBack, and StateUpdate runs while the old colour
// still stands.
void TLVX2DItem::SetBackColor(Types::TAlphaColor color) {
    if (fBackColor == color) return;
    TLVXColorCmd::AddCommand(this, kColorBack, fBackColor);
    StateUpdate();
    fBackColor = color;
}

// Follows the same order as SetBackColor: the old flag goes into a bool command under kBoolFilled,
// then StateUpdate runs, then the field changes.
void TLVX2DItem::SetFilled(bool value) {
    if (fFill == value) return;
    TLVXBoolCmd::AddCommand(this, kBoolFilled, fFill);
    StateUpdate();
    fFill = value;
}

namespace {

// |b - a|, saturated: corners read from a file may lie anywhere in 64 bits.
std::int64_t Span(std::int64_t a, std::int64_t b) {
    // The difference is taken in 128 bits, where b - a cannot overflow. For a = INT64_MIN and b =
    // INT64_MAX it is 2^64 - 1, which saturates to INT64_MAX.
    __extension__ using Wide = __int128;
    const Wide d = Wide{b} - a;
    const Wide m = d < 0 ? -d : d;
    return m > std::numeric_limits<std::int64_t>::max() ? std::numeric_limits<std::int64_t>::max()
                                                        : static_cast<std::int64_t>(m);
}

}  // namespace

// Width and height are never negative, whichever corner lies further left or up.
std::int64_t TLVX2DItem::BaseWidth() const { return Span(GetPoint(1).bX, GetPoint(2).bX); }
std::int64_t TLVX2DItem::BaseHeight() const { return Span(GetPoint(1).bY, GetPoint(2).bY); }

// Needs at least two points. The second point is placed at the first point's X plus w, so a
// negative w puts it on the left, while BaseWidth still reads back |w|. The old width goes into
// the undo command as a double under ptWidth, and UpdateBounds then refreshes the bounds.
void TLVX2DItem::SetBaseWidth(std::int64_t w) {
    if (NumPoints() < 2 || w == BaseWidth()) return;
    TLVXPosCmd::AddCommand(this, 0, TKELPosType::ptWidth, static_cast<double>(BaseWidth()));
    fPoints[1].bX = fPoints[0].bX + w;
    UpdateBounds();
}

// Mirrors SetBaseWidth on the Y axis: the second point's Y becomes the first point's Y plus h, and
// the old height is recorded under ptHeight.
void TLVX2DItem::SetBaseHeight(std::int64_t h) {
    if (NumPoints() < 2 || h == BaseHeight()) return;
    TLVXPosCmd::AddCommand(this, 0, TKELPosType::ptHeight, static_cast<double>(BaseHeight()));
    fPoints[1].bY = fPoints[0].bY + h;
    UpdateBounds();
}

// Utils::GetValue and Utils::SetValue convert between base units and the owner's current display
// units.
float TLVX2DItem::GetWidth() const { return Utils::GetValue(BaseWidth(), fOwner->GetUnits()); }
float TLVX2DItem::GetHeight() const { return Utils::GetValue(BaseHeight(), fOwner->GetUnits()); }
void TLVX2DItem::SetWidth(float value) { SetBaseWidth(Utils::SetValue(value, fOwner->GetUnits())); }
void TLVX2DItem::SetHeight(float value) {
    if (fItemType == TKELItemType::itBarcode) return;  // a barcode's height follows its symbology
    SetBaseHeight(Utils::SetValue(value, fOwner->GetUnits()));
}
double TLVX2DItem::GetWidthMM() const { return FromBase(BaseWidth()); }
double TLVX2DItem::GetHeightMM() const { return FromBase(BaseHeight()); }
// Converts millimetres to pixels at 25.4 mm per inch. For example, 50 mm at 300 dpi gives 50 * 300
// / 25.4 = 590.55, which rounds to 591.
std::int32_t TLVX2DItem::WidthPx(std::int32_t dpi) const {
    return static_cast<std::int32_t>(Utils::Round(GetWidthMM() * dpi / 25.4));
}
std::int32_t TLVX2DItem::HeightPx(std::int32_t dpi) const {
    return static_cast<std::int32_t>(Utils::Round(GetHeightMM() * dpi / 25.4));
}
// Divides the base size by the owner's DrawScale, working in double so that fractions are kept.
double TLVX2DItem::BaseScaleWidth() const { return static_cast<double>(BaseWidth()) / fOwner->DrawScale(); }
double TLVX2DItem::BaseScaleHeight() const { return static_cast<double>(BaseHeight()) / fOwner->DrawScale(); }

// Undo entry point for colour commands. Only the back colour is handled here; every other index
// goes on to the base item.
void TLVX2DItem::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    if (index == kColorBack) {
        SetBackColor(color);
    } else {
        TLVXBaseItem::RestoreColor(index, color);
    }
}

// Only kBoolFilled is recognised. Any other index is ignored and does not reach the base item.
void TLVX2DItem::RestoreBool(std::uint16_t index, bool value) {
    if (index == kBoolFilled) SetFilled(value);
}

// Width and height commands carry the old size in value1, and value2 is unused for them. Restoring
// goes through the setters, so the restore itself records a new command.
void TLVX2DItem::RestorePos(std::uint16_t index, std::uint8_t posType, double value1, double value2) {
    const auto type = static_cast<TKELPosType>(posType);
    if (type == TKELPosType::ptWidth) {
        SetBaseWidth(static_cast<std::int64_t>(value1));
    } else if (type == TKELPosType::ptHeight) {
        SetBaseHeight(static_cast<std::int64_t>(value1));
    } else {
        TLVXBaseItem::RestorePos(index, posType, value1, value2);
    }
}

}  // namespace Kel::Base
