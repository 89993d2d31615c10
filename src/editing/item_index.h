#pragma once

// A spatial index of the document's items by their bounding rectangles, so
// that picking, snapping and rectangle selection touch only the items near
// the pointer or inside the band instead of every item of the drawing.
//
// A hierarchical grid: an item lives in one cell of the level whose cells
// are at least as large as its bigger side (cells of 2^10 base units at
// level 0, doubling per level), keyed by its top-left corner. A query visits
// at each occupied level the few cells an item reaching the query could
// start in. Insertion, removal and relocation are constant time, which a
// drawing edited on every pointer event needs more than a perfectly packed
// tree.
//
// The index answers with candidates only: every item whose indexed bounds
// meet the query rectangle (edges included), topmost first. The caller
// applies the item's own test, so the answers equal those of a scan over
// all items provided an item's hit test, snap points and band test never
// reach beyond its bounds widened by the tolerance.
//
// Bounds changes arrive through TItemBounds and are only noted; the index
// brings the noted items up to date at the next query, so that a move of
// many items costs one relocation per item, once.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/rect.h"

namespace Kel::Base {

class TLVXBaseItem;

class TItemIndex {
public:
    TItemIndex();
    ~TItemIndex();
    TItemIndex(const TItemIndex&) = delete;
    TItemIndex& operator=(const TItemIndex&) = delete;

    // A new item on top of all others.
    void Add(TLVXBaseItem* item);
    void Remove(const TLVXBaseItem* item);
    // The item's bounds changed; items the index does not hold are ignored.
    void Touch(const TLVXBaseItem* item);
    void Clear();
    // The stacking order changed: it is read again from `order` (bottom
    // first) at the next query.
    void OrderChanged() { fOrderStale = true; }
    std::size_t Count() const { return fEntries.size(); }

    // The items whose bounds meet `rect` (edges included), topmost first.
    // `order` is the document's item list, read only when the order changed.
    void Query(const Types::TKELRect& rect, const std::vector<std::unique_ptr<TLVXBaseItem>>& order,
               std::vector<TLVXBaseItem*>& out);

private:
    struct TEntry {
        TLVXBaseItem* item = nullptr;
        Types::TKELRect rect;
        std::uint64_t z = 0;
        std::int32_t level = -1;
        std::int64_t cx = 0;
        std::int64_t cy = 0;
        bool dirty = false;
    };
    struct TCellKey {
        std::int64_t x;
        std::int64_t y;
        friend bool operator==(const TCellKey&, const TCellKey&) = default;
    };
    struct TCellHash {
        std::size_t operator()(const TCellKey& k) const noexcept;
    };
    using TCells = std::unordered_map<TCellKey, std::vector<TEntry*>, TCellHash>;
    static constexpr int kLevels = 56;

    void Place(TEntry& entry);
    void Unplace(TEntry& entry);
    void Flush(const std::vector<std::unique_ptr<TLVXBaseItem>>& order);
    void Collect(const TCells& cells, const Types::TKELRect& rect, std::vector<TEntry*>& hits) const;

    std::unordered_map<const TLVXBaseItem*, std::unique_ptr<TEntry>> fEntries;
    std::vector<TCells> fLevels;
    std::vector<TEntry*> fDirty;
    std::vector<std::unique_ptr<TEntry>> fRetired;
    std::uint64_t fNextZ = 0;
    bool fOrderStale = false;
};

}  // namespace Kel::Base
