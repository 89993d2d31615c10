/*
 * Holds label and paper geometry as integer base units, converting lengths through the owner when
 * there is one and through the base-value utilities otherwise. Size setters check the new pair
 * against the current drawing scale before storing, so a failing check leaves the old value in
 * place. Only SetDrawScale reports a measure change to the owner.
 */
#include "document/measure.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/errors.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "document/messages/messages.h"

namespace Kel::Base {

using Types::TKELEditorMode;
using Types::TKELMeasureType;

// The name starts as the labelling text; Reset later chooses between the labelling and drawing
// texts by editor mode.
TLVXMeasure::TLVXMeasure(TLVXBaseLabel* owner) : fOwner(owner) {
    fLabelName = TLVXMsg::GetInfoValue("LabelName");
}

void TLVXMeasure::Assign(const TLVXMeasure& other) {
    // A member-wise copy would also take the other object's owner, so the owner is saved first and
    // put back afterwards.
    TLVXBaseLabel* owner = fOwner;
    *this = other;
    fOwner = owner;
}

void TLVXMeasure::Reset() {
    // Without an owner the measure counts as labelling.
    const bool labelling = !fOwner || fOwner->GetEditorMode() == TKELEditorMode::emLabelling;
    fLabelName = TLVXMsg::GetInfoValue(labelling ? "LabelName" : "DrawingName");
    fLabelType = Types::TLavixType::ltRect;
    fPromoter.clear();
    fAuthor.clear();
    fProject.clear();
    fTitle.clear();
    fDate.clear();
    fNote.clear();
    fPlanNumber = 1;
    fInnerCircle = 0;
    fDrawScale = 1;
    fFormat.clear();
    fIncludeUnit = true;
}

std::int64_t TLVXMeasure::GetSize(TKELMeasureType type, bool scaled) const {
    std::int64_t v = 0;
    switch (type) {
        case TKELMeasureType::mtPaperWidth: v = fPaperWidth; break;
        case TKELMeasureType::mtPaperHeight: v = fPaperHeight; break;
        case TKELMeasureType::mtLabelWidth: v = fWidth; break;
        case TKELMeasureType::mtLabelHeight: v = fHeight; break;
        case TKELMeasureType::mtMarginLeft: v = fMarLeft; break;
        case TKELMeasureType::mtMarginTop: v = fMarTop; break;
        case TKELMeasureType::mtGapHorz: v = fDiHor; break;
        case TKELMeasureType::mtGapVert: v = fDiVer; break;
    }
    // For example, a paper width of 210000 at a scale of 1:500 gives 105000000 when scaled.
    return scaled ? v * fDrawScale : v;
}

void TLVXMeasure::SetLength(std::int32_t& field, float value) {
    // Negative results clamp to 0, and results above the int32 range clamp to its maximum, before
    // narrowing.
    std::int64_t base = fOwner ? fOwner->SetVal64(value, true) : Utils::SetBaseValue(value);
    base = std::clamp<std::int64_t>(base, 0, std::numeric_limits<std::int32_t>::max());
    field = static_cast<std::int32_t>(base);
}

float TLVXMeasure::GetLength(std::int32_t field) const {
    return fOwner ? fOwner->GetVal(field, true) : Utils::GetBaseValue(field);
}

namespace {
// Replaces the first "%d" with a, then the next one with b only when b is not negative; a missing
// "%d" leaves the text as it is.
std::string Format(std::string text, std::int64_t a, std::int64_t b = -1) {
    auto put = [&](std::int64_t v) {
        auto at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(v));
    };
    put(a);
    if (b >= 0) put(b);
    return text;
}

// The largest n for which larger * n still fits in int64; for a 297000 height that is about
// 3.1e13, and non-positive sizes allow any scale.
std::int64_t MaxScaleFor(std::int64_t a, std::int64_t b) {
    const std::int64_t larger = std::max(a, b);
    return larger <= 0 ? std::numeric_limits<std::int64_t>::max()
                       : std::numeric_limits<std::int64_t>::max() / larger;
}
}  // namespace

std::int64_t TLVXMeasure::MaxDrawScale() const { return MaxScaleFor(fPaperWidth, fPaperHeight); }

// Throws when the current scale times the larger of the two sizes would overflow int64.
void TLVXMeasure::CheckScaleFits(std::int32_t a, std::int32_t b) const {
    const std::int64_t max = MaxScaleFor(a, b);
    if (fDrawScale > max)
        throw EKELInvalidOperation(Format(
            "Drawing scale 1:%d cannot be represented with Int64 base coordinates for this paper size; maximum is 1:%d",
            fDrawScale, max));
}

void TLVXMeasure::NotifyMeasure() {
    // No change is reported while the owner is loading or reading, so file input does not raise
    // measure changes.
    if (fOwner && !fOwner->IsLoading() && !fOwner->IsReading())
        fOwner->ChangeValue(Types::TKEChange::chMeasure);
}

void TLVXMeasure::SetWidth(float value) {
    // Works on a copy so that a throw from the scale check leaves fWidth unchanged.
    std::int32_t w = fWidth;
    SetLength(w, value);
    CheckScaleFits(w, fHeight);
    fWidth = w;
}
void TLVXMeasure::SetHeight(float value) {
    std::int32_t h = fHeight;
    SetLength(h, value);
    CheckScaleFits(fWidth, h);
    fHeight = h;
}
void TLVXMeasure::SetPaperWidth(float value) {
    std::int32_t w = fPaperWidth;
    SetLength(w, value);
    CheckScaleFits(w, fPaperHeight);
    fPaperWidth = w;
}
void TLVXMeasure::SetPaperHeight(float value) {
    std::int32_t h = fPaperHeight;
    SetLength(h, value);
    CheckScaleFits(fPaperWidth, h);
    fPaperHeight = h;
}
void TLVXMeasure::SetPaperSizeMM(double width, double height) {
    // Converts millimetres to base units without the owner's unit conversion: 210 mm becomes
    // 210000.
    const auto w = static_cast<std::int32_t>(std::clamp<std::int64_t>(Utils::Round(width * 1000), 0, INT32_MAX));
    const auto h = static_cast<std::int32_t>(std::clamp<std::int64_t>(Utils::Round(height * 1000), 0, INT32_MAX));
    CheckScaleFits(w, h);
    fPaperWidth = w;
    fPaperHeight = h;
}
void TLVXMeasure::SetMarLeft(float value) {
    SetLength(fMarLeft, value);
    // fML keeps the clamped margin in millimetres, so 5000 base units give 5.0.
    fML = static_cast<float>(fMarLeft) / 1000.0f;
}
void TLVXMeasure::SetMarTop(float value) {
    SetLength(fMarTop, value);
    fMT = static_cast<float>(fMarTop) / 1000.0f;
}
void TLVXMeasure::SetDiHor(float value) {
    SetLength(fDiHor, value);
    fDH = static_cast<float>(fDiHor) / 1000.0f;
}
void TLVXMeasure::SetDiVer(float value) {
    SetLength(fDiVer, value);
    fDV = static_cast<float>(fDiVer) / 1000.0f;
}
// Counts are stored as given, with no range check and no notification.
void TLVXMeasure::SetNuHor(std::int32_t value) { fNuHor = value; }
void TLVXMeasure::SetNuVer(std::int32_t value) { fNuVer = value; }

float TLVXMeasure::GetWidth() const { return GetLength(fWidth); }
float TLVXMeasure::GetHeight() const { return GetLength(fHeight); }
float TLVXMeasure::GetMarLeft() const { return GetLength(fMarLeft); }
float TLVXMeasure::GetMarTop() const { return GetLength(fMarTop); }
float TLVXMeasure::GetDiHor() const { return GetLength(fDiHor); }
float TLVXMeasure::GetDiVer() const { return GetLength(fDiVer); }
float TLVXMeasure::GetPaperWidth() const { return GetLength(fPaperWidth); }
float TLVXMeasure::GetPaperHeight() const { return GetLength(fPaperHeight); }

void TLVXMeasure::SetDrawScale(std::int64_t n) {
    // Only drawing and interactive modes with an owner keep n; in every other case 1 is stored, so
    // any n given there ends as 1:1.
    const bool drawing = fOwner && (fOwner->GetEditorMode() == TKELEditorMode::emDrawing ||
                                    fOwner->GetEditorMode() == TKELEditorMode::emInteractive);
    const std::int64_t value = drawing ? n : 1;
    const std::int64_t max = MaxDrawScale();
    if (value < 1 || value > max)
        throw EKELArgumentOutOfRange(
            Format("Drawing scale must be between 1:1 and 1:%d for the current paper size", max));
    if (value == fDrawScale) return;
    fDrawScale = value;
    NotifyMeasure();
}

// Stored without a change notification.
void TLVXMeasure::SetContinousPaper(bool value) { fContinousPaper = value; }

}  // namespace Kel::Base
