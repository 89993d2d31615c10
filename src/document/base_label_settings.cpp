// Layers, settings and values in the document's unit.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/errors.h"
#include "core/rounding.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "editing/item_index.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/messages/messages.h"
#include "document/page_objects.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELEditorMode;
using Types::TKELUnits;

// ------------------------------------------------------------------ layers

TLVXLayer* TLVXBaseLabel::GetLayer(std::int32_t index) const {
    // Public layer indices are 1-based. Any index outside 1..count, such as 0 or count + 1, falls
    // back to the base layer instead of failing.
    if (index >= 1 && index <= GetLayersCount()) return fLayers[static_cast<std::size_t>(index - 1)].get();
    return GetBaseLayer();
}

TLVXLayer* TLVXBaseLabel::GetActiveLayer() const {
    // fActiveLayer is 0-based into fLayers, unlike the 1-based indices callers pass. An
    // out-of-range value yields the base layer.
    if (fActiveLayer >= 0 && fActiveLayer < GetLayersCount()) return fLayers[static_cast<std::size_t>(fActiveLayer)].get();
    return GetBaseLayer();
}

// Returns the 0-based position, or -1 when the layer is not held. SortItemsZLayer uses it as the
// sort key, so items on a layer not held sort first.
std::int32_t TLVXBaseLabel::LayerIdx(const TLVXLayer* layer) const {
    for (std::size_t i = 0; i < fLayers.size(); ++i)
        if (fLayers[i].get() == layer) return static_cast<std::int32_t>(i);
    return -1;
}

bool TLVXBaseLabel::SetActiveLayer(std::int32_t index) {
    // Takes a 1-based index and stores it 0-based. It returns false both for an invalid index and
    // when that layer is already active.
    if (index < 1 || index > GetLayersCount() || index - 1 == fActiveLayer) return false;
    fActiveLayer = index - 1;
    return true;
}

bool TLVXBaseLabel::ExchangeLayers(std::int32_t a, std::int32_t b) {
    // Layer 1 never takes part in an exchange: both indices must lie in 2..count. After the swap,
    // items are resorted by layer and the back layer is searched again, since its 1-based position
    // may have moved.
    if (a < 2 || b < 2 || a > GetLayersCount() || b > GetLayersCount()) return false;
    std::swap(fLayers[static_cast<std::size_t>(a - 1)], fLayers[static_cast<std::size_t>(b - 1)]);
    SortItemsZLayer();
    CheckBackLayer();
    return true;
}

bool TLVXBaseLabel::DeleteLayer(std::int32_t index) {
    // Deleting layer 1 is refused with false, while any other out-of-range index throws.
    if (index == 1) return false;
    if (index < 1 || index > GetLayersCount())
        throw EKELIndexError("List index out of bounds (" + std::to_string(index) + ")");
    TLVXLayer* doomed = fLayers[static_cast<std::size_t>(index - 1)].get();
    // Items on the layer being deleted are moved to the base layer before the layer is freed, so
    // no item keeps a pointer to it.
    for (const auto& item : fItems)
        if (item->GetLayer() == doomed) item->fLayer = GetBaseLayer();
    // Example: with five layers and fActiveLayer 3 (layer 4), deleting layer 2 (index - 1 = 1)
    // lowers fActiveLayer to 2, which is the same layer object, now number 3.
    if (fActiveLayer == index - 1) {
        fActiveLayer = 0;
    } else if (fActiveLayer > index - 1) {
        --fActiveLayer;  // the active layer keeps its identity
    }
    // Erasing the unique_ptr frees the layer, which is why the items were reassigned first.
    fLayers.erase(fLayers.begin() + (index - 1));
    SortItemsZLayer();
    CheckBackLayer();
    fModified = true;
    return true;
}

TLVXLayer* TLVXBaseLabel::AddLayer() {
    fLayers.push_back(std::make_unique<TLVXLayer>(this, TLVXMsg::GetInfoValue("NewLayer"),
                                                  Types::kOpaqueBlack, Types::kOpaqueWhite));
    CheckBackLayer();
    return fLayers.back().get();
}

void TLVXBaseLabel::GetLayersNames(std::vector<std::string>& names) const {
    names.clear();
    for (const auto& layer : fLayers) names.push_back(layer->GetName());
}

bool TLVXBaseLabel::HasBackMargins() const {
    // fIdxBack is 1-based, with -1 for none. The guard stops GetLayer from falling back to the
    // base layer for -1.
    return fIdxBack >= 1 && GetLayer(fIdxBack)->HasMargins();
}

void TLVXBaseLabel::CheckBackLayer() {
    // The scan runs from the last layer down, so the highest-numbered visible layer with the image
    // or map option becomes the back layer and fNeedReadImg is raised. If none qualifies, fIdxBack
    // stays -1 and fNeedReadImg keeps its value.
    fIdxBack = -1;
    for (std::int32_t i = GetLayersCount(); i >= 1; --i) {
        const TLVXLayer* layer = fLayers[static_cast<std::size_t>(i - 1)].get();
        if (layer->HasOption(Types::TKELayerOp::lopVisible) &&
            (layer->HasOption(Types::TKELayerOp::lopImage) || layer->HasOption(Types::TKELayerOp::lopMap))) {
            fIdxBack = i;
            fNeedReadImg = true;
            return;
        }
    }
}

void TLVXBaseLabel::SetLayerZOrder(bool value) {
    // Only an actual change of the flag leads to a sort. Switching it off calls SortItemsZLayer,
    // which then returns at once and leaves the current order.
    if (fLayerZOrder == value) return;
    fLayerZOrder = value;
    SortItemsZLayer();
}

void TLVXBaseLabel::SortItemsZLayer() {
    // With layer ordering off, or fewer than two layers, item order is left alone.
    if (!fLayerZOrder || fLayers.size() < 2) return;
    // stable_sort keeps the existing relative order of items within each layer, so their z-order
    // there survives. The item index is told afterwards.
    std::stable_sort(fItems.begin(), fItems.end(), [this](const auto& a, const auto& b) {
        return LayerIdx(a->GetLayer()) < LayerIdx(b->GetLayer());
    });
    fItemIndex->OrderChanged();
}

std::string TLVXBaseLabel::GetAbsoluteImagePath(std::string_view fileName) const {
    // Any directory part of fileName is dropped. For example, "/old/dir/logo.png" with
    // fImageFolder "img" becomes "img/logo.png", using the platform's separator.
    const std::string bare = std::filesystem::path(fileName).filename().string();
    return (std::filesystem::path(fImageFolder) / bare).string();
}

// ---------------------------------------------------------------- settings

void TLVXBaseLabel::SetUnits(TKELUnits unit) {
    // While loading or reading, the unit is stored as given, with no restriction and no
    // notification. Outside those, an unchanged unit is a no-op.
    if (unit == fUnits || fLoading || IsReading()) {
        if (fLoading || IsReading()) fUnits = unit;
        return;
    }
    // In labelling and flow-chart modes, a unit for which IsRestrictedToMM holds becomes
    // millimetres. The following check then stops if that is already the current unit.
    if ((fEditorMode == TKELEditorMode::emLabelling || fEditorMode == TKELEditorMode::emFlowChart) &&
        Utils::IsRestrictedToMM(unit))
        unit = TKELUnits::unMM;
    if (unit == fUnits) return;
    fUnits = unit;
    ChangeValue(TKEChange::chUnits);
    // fUpdate is raised only around the paint notification.
    fUpdate = true;
    ChangeValue(TKEChange::chPaint);
    fUpdate = false;
}

void TLVXBaseLabel::SetEditorMode(TKELEditorMode mode) {
    if (mode == fEditorMode) return;
    fEditorMode = mode;
    // The name is reset only outside loading, so a loaded document keeps the name read with it.
    if (!fLoading)
        fMeasure->fLabelName = TLVXMsg::GetInfoValue(mode == TKELEditorMode::emLabelling ? "LabelName" : "DrawingName");
    // Labelling and flow chart force a draw scale of 1, and every mode except labelling switches
    // to continuous paper.
    if (mode == TKELEditorMode::emLabelling || mode == TKELEditorMode::emFlowChart) fMeasure->fDrawScale = 1;
    if (mode != TKELEditorMode::emLabelling) fMeasure->SetContinousPaper(true);
    if (!fLoading) {
        ChangeValue(TKEChange::chMeasure);
        ChangeValue(TKEChange::chUnits);
    }
}

void TLVXBaseLabel::SetBackSurf(const TLVXBackSurf* value) {
    // A null argument is ignored. Otherwise the owned object takes the contents through Assign,
    // and the caller keeps its object.
    if (value) fBackSurf->Assign(*value);
}
void TLVXBaseLabel::SetSettings(const TLVXSettings* value) {
    if (value) fSettings->Assign(*value);
}
void TLVXBaseLabel::SetMeasure(const TLVXMeasure* value) {
    if (value) fMeasure->Assign(*value);
}

// ----------------------------------------------------- values in the unit

namespace {
TKELUnits Effective(TKELUnits unit, bool restricted) { return Utils::EffectiveUnit(unit, restricted); }
}  // namespace

float TLVXBaseLabel::GetVal(std::int32_t base, bool restricted) const {
    return Utils::GetValue(base, Effective(fUnits, restricted));
}

std::int64_t TLVXBaseLabel::SetVal64(double value, bool restricted) const {
    // Multiplies a value in the effective unit by that unit's factor and rounds it to base units.
    return Utils::Round(value * static_cast<double>(Utils::UnitFactor(Effective(fUnits, restricted))));
}

std::int32_t TLVXBaseLabel::SetVal(float value, bool restricted) const {
    // The 64-bit result is clamped into the int32 range rather than wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(SetVal64(value, restricted), INT32_MIN, INT32_MAX));
}

double TLVXBaseLabel::UnitValue(double mm, bool restricted) const {
    // Unrestricted values stay in millimetres. Restricted ones convert only for decimetre, metre,
    // foot and yard; for example, 1524 mm with unFt gives 5. Inch and centimetre stay in
    // millimetres.
    if (!restricted) return mm;
    switch (fUnits) {
        case TKELUnits::unDM: return mm / 100.0;
        case TKELUnits::unM: return mm / 1000.0;
        case TKELUnits::unFt: return mm / 304.8;
        case TKELUnits::unYd: return mm / 914.4;
        default: return mm;
    }
}

double TLVXBaseLabel::BaseValue(double mm) const {
    // Unlike UnitValue, this also converts inch and centimetre and ignores restriction. For
    // example, 50.8 mm with unINCH gives 2.
    switch (fUnits) {
        case TKELUnits::unINCH: return mm / 25.4;
        case TKELUnits::unCM: return mm / 10.0;
        case TKELUnits::unDM: return mm / 100.0;
        case TKELUnits::unM: return mm / 1000.0;
        case TKELUnits::unFt: return mm / 304.8;
        case TKELUnits::unYd: return mm / 914.4;
        default: return mm;
    }
}

// A draw scale of 0 or below is treated as 1, so GetValMM never divides by zero.
std::int64_t TLVXBaseLabel::DrawScale() const { return std::max<std::int64_t>(1, fMeasure->fDrawScale); }

double TLVXBaseLabel::GetValMM(std::int64_t base) const {
    // There are 1000 base units per millimetre times the draw scale: base 6000 at scale 3 gives 2
    // mm.
    return static_cast<double>(base) / (static_cast<double>(DrawScale()) * 1000.0);
}

// Multiplies by 1000 only, with no draw scale applied.
std::int64_t TLVXBaseLabel::SetValMM(double mm) const { return Utils::Round(mm * 1000.0); }

// 2000 base units per draw-scale step, which GetValMM reads back as 2 mm at any scale.
std::int64_t TLVXBaseLabel::BaseMoveInc() const { return DrawScale() * 2000; }

namespace {
// Gives the divisor that turns a value in the unit into inches: 1 for inch, 2.54 for centimetre,
// and 25.4 for every other unit, as if millimetres.
double PerInchDivisor(TKELUnits unit) {
    switch (unit) {
        case TKELUnits::unINCH: return 1.0;
        case TKELUnits::unCM: return 2.54;
        default: return 25.4;
    }
}
}  // namespace

double TLVXBaseLabel::GetDrawValue(float value, std::int32_t dpi) const {
    // Only labelling mode reads the value in the document unit; other modes always take
    // millimetres. For example, 10 cm at 300 dpi gives 10 * 300 / 2.54, about 1181.1.
    const double divisor = fEditorMode == TKELEditorMode::emLabelling ? PerInchDivisor(fUnits) : 25.4;
    return static_cast<double>(value) * dpi / divisor;
}

double TLVXBaseLabel::GetDrawValue(std::int64_t base, std::int32_t dpi) const {
    // Base units count as 25400 per inch (1000 per mm), with no draw scale: 25400 at 96 dpi gives
    // 96.
    return base == 0 ? 0.0 : static_cast<double>(base) * dpi / 25400.0;
}

std::int64_t TLVXBaseLabel::GetPrintFromBase(std::int64_t base, std::int32_t dpi) const {
    return Utils::Round(static_cast<double>(base) * dpi / 25400.0);
}

std::int64_t TLVXBaseLabel::GetPrintValue(float value, std::int32_t dpi) const {
    // Uses the unit's divisor in every editor mode, unlike GetDrawValue.
    return Utils::Round(static_cast<double>(value) * dpi / PerInchDivisor(fUnits));
}

double TLVXBaseLabel::GetDataDrawValue(double value, std::int32_t dpi) const {
    // Outside labelling, this converts millimetres to dots like GetDrawValue. In labelling it goes
    // the other way, from dots back to the unit: 300 at 300 dpi with unINCH gives 1. A dpi of 0
    // gives 0.
    if (fEditorMode != TKELEditorMode::emLabelling) return value * dpi / 25.4;
    return dpi == 0 ? 0.0 : value * PerInchDivisor(fUnits) / dpi;
}

double TLVXBaseLabel::GetDataPrintValue(double value, std::int32_t dpi) const {
    // A dpi of 0 returns 0 instead of dividing by zero.
    return dpi == 0 ? 0.0 : value * PerInchDivisor(fUnits) / dpi;
}

}  // namespace Kel::Base
