/*
 * Builds the JSON that describes a drawing, reading the document only. ModeName and UnitName map
 * an enum ordinal to a fixed spelling by its position in a table, and the From functions search
 * the same tables back. DrawingSummary takes the header values, counts every item by layer and by
 * kind in one pass, and lists kept items in a second pass. It then appends the array that
 * DrawingWarnings builds in its own walk over the items.
 */
#include "host/drawing_summary.h"
#include "host/text_items_layout.h"
#include "host/text_measure_ft.h"

#include <array>
#include <map>

#include "core/item_kinds.h"
#include "document/layer.h"
#include "document/measure.h"
#include "items/barcodes/barcode_item.h"
#include "items/links/base_link.h"

namespace Kel::Host {

namespace {

// The position in this table is the enum ordinal. ModeName indexes it and ModeFromName returns the
// index, so the order has to follow TKELEditorMode's declaration.
constexpr std::array<std::string_view, 4> kModeNames = {"labelling", "flowchart", "drawing", "interactive"};
// Indexed by TKELUnits ordinal in the same way as kModeNames, so the two orders have to agree.
constexpr std::array<std::string_view, 7> kUnitNames = {"mm", "inch", "cm", "dm", "m", "ft", "yd"};

// Divides by 1000 and rounds to three decimals. For example, 210000 gives 210.0 and 1234 gives
// 1.234.
double Millimetres(std::int32_t base) { return Json::RoundTo3(base / 1000.0); }

}  // namespace

std::string ModeName(Types::TKELEditorMode mode) {
    const auto i = static_cast<std::size_t>(mode);
    // An ordinal past the table still yields a name. ModeFromName of that name then returns
    // ordinal 0, not the value that came in.
    return i < kModeNames.size() ? std::string(kModeNames[i]) : "labelling";
}

std::optional<Types::TKELEditorMode> ModeFromName(std::string_view name) {
    // The comparison is exact and case-sensitive, so "Drawing" returns nullopt.
    for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == name) return static_cast<Types::TKELEditorMode>(i);
    return std::nullopt;
}

std::string UnitName(Types::TKELUnits unit) {
    const auto i = static_cast<std::size_t>(unit);
    // Falls back to "mm" for an ordinal past the table, so UnitFromName cannot recover such a
    // value.
    return i < kUnitNames.size() ? std::string(kUnitNames[i]) : "mm";
}

std::optional<Types::TKELUnits> UnitFromName(std::string_view name) {
    for (std::size_t i = 0; i < kUnitNames.size(); ++i)
        if (kUnitNames[i] == name) return static_cast<Types::TKELUnits>(i);
    return std::nullopt;
}

Json::TJsonArray DrawingWarnings(const THostLabel& document) {
    Json::TJsonArray warnings;
    for (const auto& item : document.Items()) {
        // A link can add two lines, one for each end whose id names no item. Any other item adds
        // at most one line, from the first branch that applies: kept, then invalid barcode, then
        // font fallback.
        if (const auto* link = dynamic_cast<const F2d::TLVXBaseLink*>(item.get())) {
            // An id of 0 leaves that end unattached and gives no warning. Only a nonzero id that
            // FromItem cannot resolve is reported.
            if (link->GetFromID() != 0 && !link->FromItem())
                warnings.Add("link " + link->GetID() + " starts at item " + std::to_string(link->GetFromID()) +
                             ", which the drawing does not hold");
            if (link->GetToID() != 0 && !link->ToItem())
                warnings.Add("link " + link->GetID() + " ends at item " + std::to_string(link->GetToID()) +
                             ", which the drawing does not hold");
        } else if (THostLabel::IsKept(*item)) {
            // Because this branch comes before the barcode and font checks, a kept item never
            // reports those as well.
            warnings.Add(Utils::NameItem(item->GetItemType()) + " " + item->GetID() + ": " + kKeptNotDrawn +
                         " (this build does not implement the kind)");
        } else if (const auto* barcode = dynamic_cast<const Base::TLVXBaseBarcode*>(item.get());
                   barcode && !barcode->GetIsValid()) {
            warnings.Add("barcode " + barcode->GetID() + " cannot encode its text \"" + barcode->GetCode() +
                         "\" in its symbology");
        } else if (const auto font = FontFallbackWarning(DefaultTextMeasurer(), *item)) {
            warnings.Add(*font);
        }
    }
    return warnings;
}

Json::TJsonObject DrawingSummary(const THostLabel& document) {
    Json::TJsonObject summary;
    summary.Set("version", std::int64_t{document.GetReadedVer()});
    summary.Set("mode", ModeName(document.GetEditorMode()));
    summary.Set("units", UnitName(document.GetUnits()));
    Json::TJsonObject label;
    label.Set("name", document.Measure().fLabelName);
    label.Set("width_mm", Millimetres(document.Measure().fWidth));
    label.Set("height_mm", Millimetres(document.Measure().fHeight));
    label.Set("scale", document.DrawScale());
    summary.Set("label", std::move(label));

    // Holds one counter per layer, indexed by LayerIdx's zero-based position. Layers are fetched
    // below by GetLayer(i) from 1, which is why that loop reads perLayer[i - 1].
    std::vector<std::int64_t> perLayer(static_cast<std::size_t>(document.GetLayersCount()), 0);
    std::map<std::string, std::int64_t> perKind;
    for (const auto& item : document.Items()) {
        const auto layer = document.LayerIdx(item->GetLayer());
        // An item whose layer LayerIdx cannot place is still counted by kind but in no layer. The
        // layer totals can therefore fall short of item_count.
        if (layer >= 0 && static_cast<std::size_t>(layer) < perLayer.size()) ++perLayer[static_cast<std::size_t>(layer)];
        // std::map keeps the kinds sorted by name, so the "items" object lists them alphabetically
        // and contains only kinds that occur.
        ++perKind[Utils::NameItem(item->GetItemType())];
    }
    Json::TJsonArray layers;
    for (std::int32_t i = 1; i <= document.GetLayersCount(); ++i) {
        const Base::TLVXLayer* layer = document.GetLayer(i);
        Json::TJsonObject entry;
        entry.Set("name", layer->GetName());
        entry.Set("visible", layer->HasOption(Types::TKELayerOp::lopVisible));
        entry.Set("export", layer->HasOption(Types::TKELayerOp::lopExport));
        entry.Set("items", perLayer[static_cast<std::size_t>(i - 1)]);
        layers.Add(std::move(entry));
    }
    summary.Set("layers", std::move(layers));
    Json::TJsonObject kinds;
    for (const auto& [name, count] : perKind) kinds.Set(name, count);
    summary.Set("items", std::move(kinds));
    // Comes from GetItemsCount, not from summing the per-kind counts.
    summary.Set("item_count", std::int64_t{document.GetItemsCount()});
    Json::TJsonArray kept;
    for (const auto& item : document.Items()) {
        if (!THostLabel::IsKept(*item)) continue;
        Json::TJsonObject entry;
        entry.Set("id", item->GetID());
        entry.Set("kind", Utils::NameItem(item->GetItemType()));
        entry.Set("status", kKeptNotDrawn);
        kept.Add(std::move(entry));
    }
    summary.Set("kept", std::move(kept));
    // Kept items show up both in "kept" and as one line each in these warnings.
    summary.Set("warnings", DrawingWarnings(document));
    return summary;
}

}  // namespace Kel::Host
