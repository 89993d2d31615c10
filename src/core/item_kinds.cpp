/*
 * Names and starting point counts of item kinds come from one constant table indexed by the
 * enumeration's ordinal. The static_assert fails the build when the table's length and the
 * enumeration's last value disagree. Values past the end fall back to "None" and 1.
 */
#include "core/item_kinds.h"

#include <array>
#include <string_view>

namespace Kel::Utils {

namespace {

struct ItemKindRow {
    std::string_view name;
    std::int32_t points;
};

// clang-format off
constexpr std::array<ItemKindRow, 30> kItemKinds{{
    {"Undefined", 1}, {"Point", 1},      {"Line", 2},       {"ArrowLine", 4},
    {"Polyline", 0},  {"Arc", 2},        {"Rectangle", 2},  {"Polygon", 0},
    {"Circle", 2},    {"Ellipse", 2},    {"Text", 2},       {"Paragraph", 2},
    {"Barcode", 2},   {"PDF417", 2},     {"DataMatrix", 2}, {"QRCode", 2},
    {"Image", 2},     {"FlowDiagram", 2}, {"Link", 1},      {"Table", 2},
    {"Polytext", 2},  {"Rank", 2},       {"NutriScore", 2}, {"Level", 2},
    {"Symbol", 3},    {"Bezier", 0},     {"Dimension", 10}, {"Sector", 2},
    {"Package", 2},   {"RichText", 2},
}};
// clang-format on
static_assert(kItemKinds.size() == static_cast<std::size_t>(Types::TKELItemType::itRichText) + 1);

}  // namespace

std::string NameItem(Types::TKELItemType type) {
    auto index = static_cast<std::size_t>(type);
    return std::string(index < kItemKinds.size() ? kItemKinds[index].name : "None");
}

std::int32_t NumPointsItem(Types::TKELItemType type) noexcept {
    auto index = static_cast<std::size_t>(type);
    // Polyline, Polygon and Bezier rows hold 0, since their points are added one by one.
    return index < kItemKinds.size() ? kItemKinds[index].points : 1;
}

}  // namespace Kel::Utils
