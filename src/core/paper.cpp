/*
 * Paper sizes live in one constant table of 27 rows, each holding a name, a width and height in
 * millimetres, and a printer code. Lookups scan the table in order, so the first matching row
 * wins.
 */
#include "core/paper.h"

#include <array>

#include "core/text_compare.h"

namespace Kel {

namespace {

using Types::TKELPaper;

// clang-format off
constexpr std::array<TKELPaper, 27> kPapers{{
    {"A4",                210,    297,    9},
    {"STATEMENT",         139.7,  215.9,  6},
    {"EXECUTIVE",         184.15, 266.7,  7},
    {"LETTER",            215.9,  279.4,  1},
    {"LEGAL",             215.9,  355.6,  5},
    {"A5",                148,    210,    11},
    {"A3",                297,    420,    8},
    {"TABLOID",           279.4,  431.8,  3},
    {"LEDGER",            431.8,  279.4,  4},
    {"B4",                250,    354,    12},
    {"B5",                182,    257,    13},
    {"Quarto",            215,    275,    15},
    {"Sobre DL",          110,    220,    27},
    {"Sobre C5",          162,    229,    28},
    {"Sobre C3",          324,    458,    29},
    {"Sobre C4",          229,    324,    30},
    {"Sobre C6",          114,    162,    31},
    {"Sobre C65",         114,    229,    32},
    {"Sobre B4",          250,    353,    33},
    {"Sobre B5",          176,    250,    34},
    {"Sobre B6",          176,    125,    35},
    {"Italy",             110,    230,    36},
    {"B4 (ISO)",          250,    353,    42},
    {"Japanese Postcard", 100,    148,    43},
    {"Japanese Doble",    200,    148,    82},
    {"Sobre Invite",      220,    220,    47},
    {"User",              200,    200,    256},
}};
// clang-format on

}  // namespace

// The span views the static table, so it stays valid for the program's life.
std::span<const TKELPaper> Types::PaperSizes() noexcept { return kPapers; }

std::int32_t Utils::GetPaperSize(std::string_view name, double& width, double& height) noexcept {
    for (const auto& paper : kPapers) {
        // Names are compared with SameTextAscii, so "a4" finds the A4 row. On no match, width and
        // height keep their values.
        if (SameTextAscii(paper.Name, name)) {
            width = paper.Width;
            height = paper.Height;
            return paper.Code;
        }
    }
    return -1;
}

std::int32_t Utils::UserPaperIndex() noexcept {
    // This returns a row position, not the code: "User" is the last row, 26.
    for (std::size_t i = 0; i < kPapers.size(); ++i)
        if (kPapers[i].Code == Types::kUserPaperCode) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace Kel
