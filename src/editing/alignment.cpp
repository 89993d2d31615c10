// Lining the selected items up on the first one: edges, centres, sizes and
// spacing. Each command is one undo step.
#include <algorithm>

#include "core/rounding.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "editing/move_bracket.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELMoveOpt;
using Types::TKELObjectAlign;

namespace {

void Shift(TLVXBaseItem& item, std::int64_t dx, std::int64_t dy) {
    if (dx != 0 || dy != 0) item.BaseMove(dx, dy, 0, 0, TKELMoveOpt::moAll, true);
}

std::int64_t CentreX(const Types::TKELRect& b) { return b.Left + (b.Right - b.Left) / 2; }
std::int64_t CentreY(const Types::TKELRect& b) { return b.Top + (b.Bottom - b.Top) / 2; }

// Kinds whose box takes a width and a height of their own: two-point boxes
// sized by their corners. Curves, polygons, radius kinds (circles and
// sectors keep their roundness) and barcodes (sized by their symbol) do not.
TLVX2DItem* Sizable(TLVXBaseItem* item) {
    switch (item->GetItemType()) {
        case TKELItemType::itBezier: case TKELItemType::itPolygon: case TKELItemType::itCircle:
        case TKELItemType::itSector: case TKELItemType::itLevel: case TKELItemType::itBarcode:
        case TKELItemType::itPDF417: case TKELItemType::itDataMatrix: case TKELItemType::itQRCode:
            return nullptr;
        default:
            break;
    }
    auto* box = dynamic_cast<TLVX2DItem*>(item);
    return box && box->NumPoints() == 2 ? box : nullptr;
}

}  // namespace

void TLVXBaseLabel::AlignObjects(TKELObjectAlign side) {
    if (fSelection.size() < 2) return;
    {
        TOwnUpdateBracket step(*this);
        const Types::TKELRect first = fSelection.front()->BoundsRect();
        for (std::size_t i = 1; i < fSelection.size(); ++i) {
            const auto& b = fSelection[i]->BoundsRect();
            switch (side) {
                case TKELObjectAlign::oaLeft: Shift(*fSelection[i], first.Left - b.Left, 0); break;
                case TKELObjectAlign::oaRight: Shift(*fSelection[i], first.Right - b.Right, 0); break;
                case TKELObjectAlign::oaTop: Shift(*fSelection[i], 0, first.Top - b.Top); break;
                case TKELObjectAlign::oaBottom: Shift(*fSelection[i], 0, first.Bottom - b.Bottom); break;
            }
        }
        FinishMove(false, false);
    }
    ChangeValue(Types::TKEChange::chSelect);
    CheckIntersetions();
}

void TLVXBaseLabel::CenterHorizontal() {
    if (fSelection.empty()) return;
    {
        TOwnUpdateBracket step(*this);
        if (fSelection.size() == 1) {
            const std::int64_t w = Measure().GetSize(Types::TKELMeasureType::mtLabelWidth, true);
            Shift(*fSelection.front(), w / 2 - CentreX(fSelection.front()->BoundsRect()), 0);
        } else {
            const std::int64_t line = CentreX(fSelection.front()->BoundsRect());
            for (std::size_t i = 1; i < fSelection.size(); ++i)
                Shift(*fSelection[i], line - CentreX(fSelection[i]->BoundsRect()), 0);
        }
        FinishMove(false, false);
    }
    CheckIntersetions();
}

void TLVXBaseLabel::CenterVertical() {
    if (fSelection.empty()) return;
    {
        TOwnUpdateBracket step(*this);
        if (fSelection.size() == 1) {
            const std::int64_t h = Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true);
            Shift(*fSelection.front(), 0, h / 2 - CentreY(fSelection.front()->BoundsRect()));
        } else {
            const std::int64_t line = CentreY(fSelection.front()->BoundsRect());
            for (std::size_t i = 1; i < fSelection.size(); ++i)
                Shift(*fSelection[i], 0, line - CentreY(fSelection[i]->BoundsRect()));
        }
        FinishMove(false, false);
    }
    CheckIntersetions();
}

void TLVXBaseLabel::SameWidth() {
    if (fSelection.size() < 2) return;
    TOwnUpdateBracket step(*this);
    const std::int64_t w = fSelection.front()->BoundsRect().GetWidth();
    for (std::size_t i = 1; i < fSelection.size(); ++i)
        if (auto* box = Sizable(fSelection[i])) box->SetBaseWidth(w);
    FinishMove(false, true);
}

void TLVXBaseLabel::SameHeight() {
    if (fSelection.size() < 2) return;
    TOwnUpdateBracket step(*this);
    const std::int64_t h = fSelection.front()->BoundsRect().GetHeight();
    for (std::size_t i = 1; i < fSelection.size(); ++i)
        if (auto* box = Sizable(fSelection[i])) box->SetBaseHeight(h);
    FinishMove(false, true);
}

namespace {

// Spacing along one axis: the items ordered by their near side; with
// gap < 0 and more than two items the outer ones stay and the inner ones
// spread so that all gaps are equal (the remainder of the division going
// to the first gaps); otherwise each follows its neighbour `gap` apart.
void Space(std::vector<TLVXBaseItem*> items, std::int64_t gap, bool horizontal) {
    auto nearSide = [horizontal](const TLVXBaseItem* i) {
        return horizontal ? i->BoundsRect().Left : i->BoundsRect().Top;
    };
    auto farSide = [horizontal](const TLVXBaseItem* i) {
        return horizontal ? i->BoundsRect().Right : i->BoundsRect().Bottom;
    };
    auto size = [&](const TLVXBaseItem* i) { return farSide(i) - nearSide(i); };
    std::stable_sort(items.begin(), items.end(),
                     [&](const TLVXBaseItem* a, const TLVXBaseItem* b) { return nearSide(a) < nearSide(b); });
    const auto n = static_cast<std::int64_t>(items.size());
    if (n < 2 || (gap < 0 && n < 3)) return;
    auto place = [&](TLVXBaseItem* item, std::int64_t at) {
        const std::int64_t d = at - nearSide(item);
        Shift(*item, horizontal ? d : 0, horizontal ? 0 : d);
    };
    if (gap < 0) {
        std::int64_t sizes = 0;
        for (const auto* item : items) sizes += size(item);
        const std::int64_t free = farSide(items.back()) - nearSide(items.front()) - sizes;
        std::int64_t used = nearSide(items.front()) + size(items.front());
        for (std::int64_t i = 1; i + 1 < n; ++i) {
            // Gap i of n - 1, as the share of the free room up to here.
            const std::int64_t start = used + (free * i) / (n - 1) - (free * (i - 1)) / (n - 1);
            place(items[static_cast<std::size_t>(i)], start);
            used = start + size(items[static_cast<std::size_t>(i)]);
        }
        return;
    }
    for (std::int64_t i = 1; i < n; ++i)
        place(items[static_cast<std::size_t>(i)], farSide(items[static_cast<std::size_t>(i - 1)]) + gap);
}

}  // namespace

void TLVXBaseLabel::SpaceHorizontal(double gap) {
    if (fSelection.size() < 2) return;
    TOwnUpdateBracket step(*this);
    Space(fSelection, gap < 0 ? -1 : Utils::Round(gap * static_cast<double>(DrawScale()) * 1000.0), true);
    FinishMove(false, false);
}

void TLVXBaseLabel::SpaceVertical(double gap) {
    if (fSelection.size() < 2) return;
    TOwnUpdateBracket step(*this);
    Space(fSelection, gap < 0 ? -1 : Utils::Round(gap * static_cast<double>(DrawScale()) * 1000.0), false);
    FinishMove(false, false);
}

}  // namespace Kel::Base
