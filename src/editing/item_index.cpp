/*
 * Keeps a grid index of item bounds, with one hash map of cells per level. An item's level is
 * chosen by its larger side, and its cell is its top-left corner shifted down by that level's cell
 * size. Add, Remove and Touch only register, unregister or mark entries. Query runs Flush first,
 * which relocates marked entries and renumbers z when asked, then has Collect scan every level and
 * sorts the hits. Marked entries that are removed stay alive in fRetired until that Flush, so
 * fDirty never holds a pointer to freed memory.
 */
#include "editing/item_index.h"

#include <algorithm>
#include <limits>

#include "document/base_item.h"

namespace Kel::Base {

using Types::TKELRect;

namespace {

constexpr int kBaseShift = 10;  // level 0 cells are 2^10 base units (about a millimetre)
constexpr int kTopShift = 62;

// 128-bit arithmetic lets coordinate differences and offsets pass the 64-bit range without
// overflow, before CellOf clamps them.
__extension__ using Wide = __int128;

// v >> shift for a value that may lie beyond 64 bits, clamped first.
std::int64_t CellOf(Wide v, int shift) {
    constexpr auto kLow = std::numeric_limits<std::int64_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int64_t>::max();
    // A value below the int64 range becomes its minimum, so a query near the lowest coordinates
    // still maps to the lowest cell instead of wrapping.
    const std::int64_t clamped = v < kLow ? kLow : (v > kHigh ? kHigh : static_cast<std::int64_t>(v));
    return clamped >> shift;
}

TKELRect Normalized(const TKELRect& r) {
    TKELRect n = r;
    n.NormalizeRect();
    return n;
}

int LevelOf(const TKELRect& r) {
    const auto width = static_cast<std::uint64_t>(Wide{r.Right} - r.Left);
    const auto height = static_cast<std::uint64_t>(Wide{r.Bottom} - r.Top);
    const std::uint64_t extent = std::max(width, height);
    int shift = kBaseShift;
    while (shift < kTopShift && (std::uint64_t{1} << shift) < extent) ++shift;
    return shift - kBaseShift;
}

bool Meets(const TKELRect& a, const TKELRect& b) {
    // The comparisons are inclusive, so rectangles that share only an edge or a corner meet.
    return a.Left <= b.Right && a.Right >= b.Left && a.Top <= b.Bottom && a.Bottom >= b.Top;
}

}  // namespace

std::size_t TItemIndex::TCellHash::operator()(const TCellKey& k) const noexcept {
    // Spreads x by a multiplication and folds in y, then mixes high bits into low ones before the
    // result is used as the bucket hash.
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(k.y);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

// One cell map per level, 53 in all, where the vector position is the level.
TItemIndex::TItemIndex() : fLevels(kTopShift - kBaseShift + 1) {}
TItemIndex::~TItemIndex() = default;

void TItemIndex::Place(TEntry& entry) {
    // The rect must already be set; the shift is arithmetic, so Left 5000 at level 2 (shift 12)
    // gives cx 1, and Left -1 gives cx -1.
    entry.level = LevelOf(entry.rect);
    const int shift = kBaseShift + entry.level;
    entry.cx = entry.rect.Left >> shift;
    entry.cy = entry.rect.Top >> shift;
    fLevels[static_cast<std::size_t>(entry.level)][TCellKey{entry.cx, entry.cy}].push_back(&entry);
}

void TItemIndex::Unplace(TEntry& entry) {
    // Level -1 marks an entry that is in no cell, so unplacing twice does nothing.
    if (entry.level < 0) return;
    auto& cells = fLevels[static_cast<std::size_t>(entry.level)];
    const auto cell = cells.find(TCellKey{entry.cx, entry.cy});
    if (cell != cells.end()) {
        auto& list = cell->second;
        const auto at = std::find(list.begin(), list.end(), &entry);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        // Empty cells are erased, so a map's size counts only occupied cells, which Collect's span
        // test and empty check rely on.
        if (list.empty()) cells.erase(cell);
    }
    entry.level = -1;
}

void TItemIndex::Add(TLVXBaseItem* item) {
    // Null and already indexed items are ignored, so an item is never placed twice.
    if (!item || fEntries.contains(item)) return;
    auto entry = std::make_unique<TEntry>();
    entry->item = item;
    entry->rect = Normalized(item->BoundsRect());
    // Each new entry gets a larger z than every existing one, which puts it on top until Flush
    // renumbers.
    entry->z = ++fNextZ;
    Place(*entry);
    fEntries.emplace(item, std::move(entry));
}

void TItemIndex::Remove(const TLVXBaseItem* item) {
    const auto found = fEntries.find(item);
    if (found == fEntries.end()) return;
    Unplace(*found->second);
    // fDirty still points at a marked entry; moving it to fRetired keeps that pointer valid, and
    // the null item makes Flush skip it.
    if (found->second->dirty) {
        // Still listed as noted: kept until the next query forgets it.
        found->second->item = nullptr;
        fRetired.push_back(std::move(found->second));
    }
    fEntries.erase(found);
}

void TItemIndex::Touch(const TLVXBaseItem* item) {
    const auto found = fEntries.find(item);
    // An entry already marked is not queued again, so fDirty holds each entry at most once.
    if (found == fEntries.end() || found->second->dirty) return;
    found->second->dirty = true;
    fDirty.push_back(found->second.get());
}

void TItemIndex::Clear() {
    fEntries.clear();
    for (auto& cells : fLevels) cells.clear();
    fDirty.clear();
    fRetired.clear();
    fNextZ = 0;
    fOrderStale = false;
}

void TItemIndex::Flush(const std::vector<std::unique_ptr<TLVXBaseItem>>& order) {
    for (TEntry* entry : fDirty) {
        entry->dirty = false;
        if (!entry->item) continue;
        const TKELRect now = Normalized(entry->item->BoundsRect());
        // Unchanged bounds leave the entry in its cell.
        if (now == entry->rect) continue;
        Unplace(*entry);
        entry->rect = now;
        Place(*entry);
    }
    fDirty.clear();
    // No marked pointers remain, so the retired entries can be freed.
    fRetired.clear();
    if (!fOrderStale) return;
    fOrderStale = false;
    fNextZ = 0;
    // `order` is bottom first, so its first indexed item gets z 1; items of `order` that the index
    // does not hold are skipped.
    for (const auto& item : order)
        if (const auto found = fEntries.find(item.get()); found != fEntries.end()) found->second->z = ++fNextZ;
}

void TItemIndex::Collect(const TCells& cells, const TKELRect& rect, std::vector<TEntry*>& hits) const {
    auto take = [&](const std::vector<TEntry*>& list) {
        for (TEntry* entry : list)
            if (Meets(entry->rect, rect)) hits.push_back(entry);
    };
    if (cells.empty()) return;
    // `cells` must be an element of fLevels, because its offset in the vector is taken as its
    // level.
    const int level = static_cast<int>(&cells - fLevels.data());
    const int shift = kBaseShift + level;
    const Wide size = Wide{1} << shift;
    // An item of this level reaches at most one cell size to the right of
    // and below its own corner.
    const std::int64_t x0 = CellOf(Wide{rect.Left} - size, shift);
    const std::int64_t x1 = CellOf(Wide{rect.Right}, shift);
    const std::int64_t y0 = CellOf(Wide{rect.Top} - size, shift);
    const std::int64_t y1 = CellOf(Wide{rect.Bottom}, shift);
    // Counts the cell keys in the range. Example: shift 12 with Left 5000 and Right 9000 gives x0
    // = (5000 - 4096) >> 12 = 0 and x1 = 2, so three columns.
    const Wide span = (Wide{x1} - x0 + 1) * (Wide{y1} - y0 + 1);
    // When the range holds more keys than there are occupied cells, walking the occupied cells
    // costs fewer lookups than probing every key.
    if (span > static_cast<Wide>(cells.size())) {
        for (const auto& [key, list] : cells)
            if (key.x >= x0 && key.x <= x1 && key.y >= y0 && key.y <= y1) take(list);
        return;
    }
    // Each loop compares with the last key before incrementing, so a range clamped up to the int64
    // maximum cannot overflow cx or cy.
    for (std::int64_t cy = y0;; ++cy) {
        for (std::int64_t cx = x0;; ++cx) {
            if (const auto cell = cells.find(TCellKey{cx, cy}); cell != cells.end()) take(cell->second);
            if (cx == x1) break;
        }
        if (cy == y1) break;
    }
}

void TItemIndex::Query(const TKELRect& rect, const std::vector<std::unique_ptr<TLVXBaseItem>>& order,
                       std::vector<TLVXBaseItem*>& out) {
    // Flushing first makes the rects and z values reflect every Touch, Remove and OrderChanged
    // since the last query.
    Flush(order);
    out.clear();
    const TKELRect query = Normalized(rect);
    std::vector<TEntry*> hits;
    for (const auto& cells : fLevels) Collect(cells, query, hits);
    // Descending z lists the topmost item first.
    std::sort(hits.begin(), hits.end(), [](const TEntry* a, const TEntry* b) { return a->z > b->z; });
    out.reserve(hits.size());
    for (const TEntry* entry : hits) out.push_back(entry->item);
}

}  // namespace Kel::Base
