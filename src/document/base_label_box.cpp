// The title block of flow charts and technical drawings: a frame round the
// page and a box in its bottom-right corner with the title, the author and
// (in drawings) the scale, on a layer of its own.
#include <string>
#include <vector>

#include "core/text_compare.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/brackets.h"
#include "document/interfaces.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/messages/messages.h"

namespace Kel::Base {

namespace {

// The three caption IDs are how a later call without a reset finds the scale, title and author
// captions again; they are matched with a case-insensitive ASCII comparison.
constexpr const char* kScaleId = "bxIDScale";
constexpr const char* kTitleId = "bxIDTitle";
constexpr const char* kAuthorId = "bxIDAuthor";

// A scale of 50 gives the text "1:50".
std::string ScaleText(std::int64_t scale) { return "1:" + std::to_string(scale); }

}  // namespace

void TLVXBaseLabel::FillBoxLayer(bool reset) {
    using Types::TKELEditorMode;
    using Types::TKELayerOp;
    // Only flow charts and drawings get a box; in any other mode the call returns before the
    // selection is touched.
    if (fEditorMode != TKELEditorMode::emFlowChart && fEditorMode != TKELEditorMode::emDrawing) return;
    ClearSelection(true);
    TLVXLayer* box = nullptr;
    for (const auto& layer : fLayers)
        if (layer->HasOption(TKELayerOp::lopBox)) {
            box = layer.get();
            break;
        }
    // With no box layer yet there are no items to update, so a layer that cannot be selected is
    // made and a full rebuild is forced.
    if (!box) {
        box = AddLayer();
        box->SetName(TLVXMsg::GetInfoValue("BoxLayer"));
        box->SetColor(Types::kOpaqueBlack);
        box->SetBackColor(Types::kOpaqueWhite);
        auto options = box->GetOptions();
        options.Include(TKELayerOp::lopBox);
        options.Exclude(TKELayerOp::lopSelectable);
        box->SetOptions(options);
        reset = true;
    }
    const std::int64_t s = DrawScale();
    const TLVXMeasure& m = *fMeasure;
    TUpdateBracket bracket(*this, true);
    // Without a reset the geometry stays as it is and only the text of the three known captions is
    // refreshed.
    if (!reset) {
        for (const auto& item : fItems) {
            auto* caption = dynamic_cast<IKELCaption*>(item.get());
            if (!caption) continue;
            if (Utils::SameTextAscii(item->GetID(), kScaleId)) caption->SetCaptionText(ScaleText(s));
            else if (Utils::SameTextAscii(item->GetID(), kTitleId)) caption->SetCaptionText(m.fTitle);
            else if (Utils::SameTextAscii(item->GetID(), kAuthorId)) caption->SetCaptionText(m.fAuthor);
        }
        return;
    }
    // The box items are gathered first and deleted afterwards, so the walk over fItems is over
    // before any item is deleted.
    std::vector<TLVXBaseItem*> old;
    for (const auto& item : fItems)
        if (item->GetLayer() == box) old.push_back(item.get());
    for (TLVXBaseItem* item : old) DeleteItem(item, true);

    // Paper millimetres from the label's bottom-right corner, at the scale.
    const std::int64_t w = std::int64_t{m.fWidth} * s, h = std::int64_t{m.fHeight} * s;
    // v * 1000 is truncated to an integer before the scale is applied: at scale 2, mm(10) is 20000
    // and mm(0.5) is 1000.
    auto mm = [&](double v) { return static_cast<std::int64_t>(v * 1000.0) * s; };
    const std::int32_t previous = fActiveLayer;
    // New items go on the active layer, so it points at the box while they are made and is put
    // back afterwards, also when a creation throws.
    fActiveLayer = LayerIdx(box);
    auto finish = [&](TLVXBaseItem* item, const char* id, float pen) {
        item->SetID(id);
        item->SetColor(Types::kOpaqueBlack);
        // A pen of 0 keeps the width the item was created with; the captions use it.
        if (pen > 0) item->SetPenWidth(pen);
        return item;
    };
    auto frame = [&](TLVXBaseItem* item, const char* id) {
        finish(item, id, 1.0f);
        if (auto* closed = dynamic_cast<TLVX2DItem*>(item)) closed->SetFilled(false);
    };
    auto text = [&](const char* id, std::int64_t x, std::int64_t y, const std::string& value, float height,
                    bool bold) {
        TLVXBaseItem* item = finish(NewText(x, y), id, 0);
        if (auto* caption = dynamic_cast<IKELCaption*>(item)) caption->SetCaption(value, "Verdana", height, bold);
    };
    try {
        const bool drawing = fEditorMode == TKELEditorMode::emDrawing;
        finish(NewLine(w - mm(90), h - mm(40), w - mm(10), h - mm(40)), "bxIDLine1", 0.5f);
        if (drawing) finish(NewLine(w - mm(40), h - mm(40), w - mm(40), h - mm(10)), "bxIDLine2", 0.5f);
        finish(NewLine(w - mm(90), h - mm(30), w - mm(40), h - mm(30)), "bxIDLine3", 0.5f);
        // The box spans x from w-90 to w-10 and y from h-50 to h-10 paper millimetres, so the
        // lines at h-40 and h-30 divide it.
        frame(NewRectangle(w - mm(90), h - mm(50), mm(80), mm(40)), "bxIDFrame");
        frame(NewRectangle(mm(10), mm(10), w - mm(20), h - mm(20)), "bxIDPageFrame");
        // The scale caption exists only in drawings and sits right of the vertical line at w-40.
        if (drawing) text(kScaleId, w - mm(25), h - mm(25), ScaleText(s), 8, true);
        text(kTitleId, w - mm(50), h - mm(45), m.fTitle, 5, false);
        text(kAuthorId, w - mm(65), h - mm(35), m.fAuthor, 4, false);
    } catch (...) {
        fActiveLayer = previous;
        throw;
    }
    fActiveLayer = previous;
}

}  // namespace Kel::Base
