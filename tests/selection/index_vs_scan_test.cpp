// The spatial index against a scan of every item, the way the searches are
// defined: 10,000 seeded random queries of each kind on a drawing of mixed
// kinds must give identical answers, before and after the drawing changes
// under the index (moves, resizes, deletions, new items, order, layers,
// undo and redo).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/base_item.h"
#include "document/layer.h"
#include "editing/eligibility.h"
#include "selection/mixed_drawing.h"

namespace Kel::Testing {
namespace {

using Base::TLVXBaseItem;
using Host::THostLabel;
using Types::TKELRect;
using Types::TKELSnap;

// ------------------------------------------------------------- the reference

TLVXBaseItem* ScanPick(THostLabel& doc, std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    for (auto it = doc.Items().rbegin(); it != doc.Items().rend(); ++it)
        if (Base::Eligible(**it) && (*it)->Pick(x, y, gap, flag)) return it->get();
    return nullptr;
}

std::vector<TLVXBaseItem*> ScanRect(THostLabel& doc, const TKELRect& rect, bool cross) {
    std::vector<TLVXBaseItem*> found;
    for (auto it = doc.Items().rbegin(); it != doc.Items().rend(); ++it)
        if (Base::Eligible(**it) && (*it)->SearchRect(rect, cross)) found.push_back(it->get());
    return found;
}

bool ScanSnap(THostLabel& doc, std::int64_t x, std::int64_t y, std::int64_t gap, TKELSnap snap,
              Types::TKELRef& ref) {
    for (auto it = doc.Items().rbegin(); it != doc.Items().rend(); ++it)
        if (Base::Eligible(**it) && (*it)->CheckPoint(x, y, gap, snap, ref)) return true;
    return false;
}

// ------------------------------------------------------------------ queries

class IndexAgainstScan : public ::testing::Test {
protected:
    void SetUp() override { Selection::AddMixedItems(doc, 1'500, 11, {.side = 300'000}); }

    // A pointer near a random item's corner or centre, so that most queries
    // hit something and many land on edges.
    void Near(std::int64_t& x, std::int64_t& y) {
        const auto& items = doc.Items();
        const auto& b = items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)]->BoundsRect();
        std::uniform_int_distribution<std::int64_t> jitter(-2'000, 2'000);
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0: x = b.Left, y = b.Top; break;
            case 1: x = b.Right, y = b.Bottom; break;
            case 2: x = (b.Left + b.Right) / 2, y = (b.Top + b.Bottom) / 2; break;
            default: x = b.Left, y = b.Bottom; break;
        }
        if (std::uniform_int_distribution<int>(0, 2)(random) != 0) x += jitter(random), y += jitter(random);
    }
    std::int64_t Gap() { return std::uniform_int_distribution<std::int64_t>(0, 3'000)(random); }

    void ComparePicks(int count) {
        for (int i = 0; i < count; ++i) {
            std::int64_t x = 0, y = 0;
            Near(x, y);
            const std::int64_t gap = Gap();
            const bool flag = i % 2 == 0;
            ASSERT_EQ(doc.ItemAt(x, y, gap, flag), ScanPick(doc, x, y, gap, flag))
                << "pick at " << x << "," << y << " gap " << gap;
        }
    }

    void CompareBands(int count) {
        std::uniform_int_distribution<std::int64_t> size(0, 60'000);
        for (int i = 0; i < count; ++i) {
            std::int64_t x = 0, y = 0;
            Near(x, y);
            const TKELRect band(x - size(random), y - size(random), x + size(random), y + size(random));
            const bool cross = i % 2 == 1;
            ASSERT_EQ(doc.ItemsInRect(band, cross), ScanRect(doc, band, cross))
                << (cross ? "crossing" : "window") << " band " << band.Left << "," << band.Top;
        }
    }

    void CompareSnaps(int count) {
        const TKELSnap kinds[] = {TKELSnap::snEnd, TKELSnap::snMiddle, TKELSnap::snCenter, TKELSnap::snPerpendicular,
                                  TKELSnap::snTangent, TKELSnap::snPoint, TKELSnap::snRefSymbol, TKELSnap::snGrid};
        for (int i = 0; i < count; ++i) {
            std::int64_t x = 0, y = 0, fx = 0, fy = 0;
            Near(x, y);
            Near(fx, fy);
            const std::int64_t gap = Gap();
            const TKELSnap snap = kinds[static_cast<std::size_t>(i) % std::size(kinds)];
            Types::TKELRef indexed, scanned;
            indexed.Reset(true);
            // Half the queries carry a previously snapped point (perpendicular
            // and tangent snaps start from it).
            if (i % 2 == 0) indexed.lbX = fx, indexed.lbY = fy;
            scanned = indexed;
            const bool a = doc.SearchPoint(x, y, gap, snap, indexed, false);
            const bool b = ScanSnap(doc, x, y, gap, snap, scanned);
            ASSERT_EQ(a, b) << "snap " << static_cast<int>(snap) << " at " << x << "," << y << " gap " << gap;
            ASSERT_EQ(indexed.bX, scanned.bX);
            ASSERT_EQ(indexed.bY, scanned.bY);
            ASSERT_EQ(indexed.fType, scanned.fType);
        }
    }

    void CompareAll() {
        ComparePicks(10'000);
        CompareBands(10'000);
        CompareSnaps(10'000);
    }

    // Changes every way the index must follow.
    void Disturb() {
        std::uniform_int_distribution<std::int64_t> step(-30'000, 30'000);
        for (int round = 0; round < 20; ++round) {
            doc.ClearSelection(false);
            for (int k = 0; k < 25; ++k)
                doc.AddToSelection(doc.GetItem(std::uniform_int_distribution<std::int32_t>(1, doc.GetItemsCount())(random)),
                                   false);
            switch (round % 5) {
                case 0: doc.MoveBaseSelection(step(random), step(random), false, false); break;
                case 1: doc.MoveBaseSize(step(random), step(random), -1, -1, Types::TKELMoveOpt::moBotRight, false, false); break;
                case 2: doc.AlignObjects(Types::TKELObjectAlign::oaRight); break;
                case 3: doc.BringToFront(); break;
                default: doc.DeleteSelection(); break;
            }
        }
        doc.ClearSelection(false);
        Selection::AddMixedItems(doc, 200, 12, {.side = 300'000});
        doc.Undo();  // the last round's deletion comes back
        doc.Undo();
        doc.Redo();
        // A hidden layer and a locked one take some items out of reach.
        Base::TLVXLayer* hidden = doc.AddLayer();
        hidden->SetOptions({Types::TKELayerOp::lopSelectable});
        Base::TLVXLayer* locked = doc.AddLayer();
        locked->SetOptions({Types::TKELayerOp::lopVisible});
        for (std::int32_t i = 1; i <= doc.GetItemsCount(); i += 7) doc.GetItem(i)->SetLayer(i % 2 ? hidden : locked);
        doc.SetLayerZOrder(true);
    }

    THostLabel doc;
    std::mt19937_64 random{2024};
};

TEST_F(IndexAgainstScan, FreshDrawing) { CompareAll(); }

TEST_F(IndexAgainstScan, AfterTheDrawingChanged) {
    Disturb();
    CompareAll();
}

// The document's own scan (index switched off) is the same reference.
TEST_F(IndexAgainstScan, SwitchedOffTheDocumentScans) {
    doc.SetIndexedSearch(false);
    ComparePicks(500);
    CompareBands(500);
}

}  // namespace
}  // namespace Kel::Testing
