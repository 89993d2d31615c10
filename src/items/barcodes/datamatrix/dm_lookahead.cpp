/*
 * Chooses which encodation should carry the data from a given position by simulating the codeword
 * cost of each of the six modes, one character at a time. The costs live in an array of twelfths
 * of a codeword, and each character adds its cost in every mode. After four characters the
 * whole-codeword totals are compared by fixed rules until one mode wins or the data ends. IndexOf
 * and ModeOf map between the encoder's mode enum and the array index.
 */
#include "items/barcodes/datamatrix/dm_lookahead.h"

#include <algorithm>
#include <array>

namespace Kel::Datamatrix::detail {
namespace {

constexpr int kUnit = 12;

// Array positions of the six cost counters; kModes is their count.
enum : std::size_t { kAscii, kC40, kText, kX12, kEdifact, kBase256, kModes };

bool IsExtended(std::uint8_t c) { return c >= 128; }
bool IsUpper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsNativeC40(std::uint8_t c) { return c == ' ' || IsDigit(c) || IsUpper(c); }
bool IsNativeText(std::uint8_t c) { return c == ' ' || IsDigit(c) || (c >= 'a' && c <= 'z'); }
bool IsX12TermSep(std::uint8_t c) { return c == '\r' || c == '*' || c == '>'; }
bool IsNativeX12(std::uint8_t c) { return IsX12TermSep(c) || c == ' ' || IsDigit(c) || IsUpper(c); }
bool IsNativeEdifact(std::uint8_t c) { return c >= 32 && c <= 94; }

// Rounds a count up to a whole codeword: 13 twelfths becomes 24.
int CeilUnits(int v) { return (v + kUnit - 1) / kUnit * kUnit; }

TKELEncodeMode ModeOf(std::size_t index) {
    static constexpr TKELEncodeMode kOrder[kModes] = {TKELEncodeMode::emASCII, TKELEncodeMode::emC40,
                                                       TKELEncodeMode::emText, TKELEncodeMode::emX12,
                                                       TKELEncodeMode::emEDIFACT, TKELEncodeMode::emBase256};
    return kOrder[index];
}

std::size_t IndexOf(TKELEncodeMode mode) {
    switch (mode) {
        case TKELEncodeMode::emASCII: return kAscii;
        case TKELEncodeMode::emC40: return kC40;
        case TKELEncodeMode::emText: return kText;
        case TKELEncodeMode::emX12: return kX12;
        case TKELEncodeMode::emEDIFACT: return kEdifact;
        case TKELEncodeMode::emBase256: return kBase256;
    }
    // Reached only for a value outside the listed enumerators.
    return kAscii;
}

// The smallest of the whole counts other than those excluded.
int MinOf(const std::array<int, kModes>& n, std::initializer_list<std::size_t> of) {
    // Starts high enough that an empty list returns 1 << 30.
    int m = 1 << 30;
    for (std::size_t i : of) m = std::min(m, n[i]);
    return m;
}

}  // namespace

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

TKELEncodeMode LookAheadTest(std::span<const std::uint8_t> data, std::size_t pos, TKELEncodeMode current) {
    // At or past the end there is nothing to weigh, so the current mode stays.
    if (pos >= data.size()) return current;
    std::array<int, kModes> count{};
    if (current == TKELEncodeMode::emASCII) {
        // From ASCII, every other mode costs one latch codeword and Base 256 a quarter more. From
        // any other mode, ASCII costs one unlatch, the rest two, and the current mode nothing.
        count = {0, kUnit, kUnit, kUnit, kUnit, kUnit + kUnit / 4};
    } else {
        count = {kUnit, 2 * kUnit, 2 * kUnit, 2 * kUnit, 2 * kUnit, 2 * kUnit + kUnit / 4};
        count[IndexOf(current)] = 0;
    }
    std::size_t processed = 0;
    while (true) {
        std::array<int, kModes> whole{};
        if (pos + processed == data.size()) {
            // At the end of the data ASCII wins any tie. A single unique minimum goes to Base 256,
            // EDIFACT, Text or X12, checked in that order, and anything else, ties included,
            // yields C40.
            for (std::size_t i = 0; i < kModes; ++i) whole[i] = CeilUnits(count[i]) / kUnit;
            const int least = *std::min_element(whole.begin(), whole.end());
            if (whole[kAscii] == least) return TKELEncodeMode::emASCII;
            if (std::count(whole.begin(), whole.end(), least) == 1) {
                for (std::size_t i : {kBase256, kEdifact, kText, kX12})
                    if (whole[i] == least) return ModeOf(i);
            }
            return TKELEncodeMode::emC40;
        }
        const std::uint8_t c = data[pos + processed];
        ++processed;

        // A digit costs half a codeword, since pairs share one. Any other character first rounds
        // ASCII up to a whole codeword, then adds one, or two for bytes above 127.
        if (IsDigit(c))
            count[kAscii] += kUnit / 2;
        else
            count[kAscii] = CeilUnits(count[kAscii]) + (IsExtended(c) ? 2 * kUnit : kUnit);
        // Native characters cost two thirds of a codeword (8 twelfths), shifted ones four thirds
        // and extended ones eight thirds.
        count[kC40] += IsNativeC40(c) ? 8 : IsExtended(c) ? 32 : 16;
        count[kText] += IsNativeText(c) ? 8 : IsExtended(c) ? 32 : 16;
        count[kX12] += IsNativeX12(c) ? 8 : IsExtended(c) ? 52 : 40;
        count[kEdifact] += IsNativeEdifact(c) ? 9 : IsExtended(c) ? 51 : 39;
        count[kBase256] += kUnit;  // no FNC1 or reader programming in this encoder

        // No decision is taken on fewer than four characters.
        if (processed < 4) continue;
        for (std::size_t i = 0; i < kModes; ++i) whole[i] = CeilUnits(count[i]) / kUnit;
        // From ASCII on "1234", ASCII holds 24 twelfths (2 codewords), C40, Text, X12 and EDIFACT
        // 4 codewords and Base 256 6, so ASCII is chosen.
        if (whole[kAscii] < MinOf(whole, {kBase256, kC40, kText, kX12, kEdifact})) return TKELEncodeMode::emASCII;
        if (whole[kBase256] < whole[kAscii] || whole[kBase256] + 1 < MinOf(whole, {kC40, kText, kX12, kEdifact}))
            return TKELEncodeMode::emBase256;
        if (whole[kEdifact] + 1 < MinOf(whole, {kBase256, kC40, kText, kX12, kAscii})) return TKELEncodeMode::emEDIFACT;
        if (whole[kText] + 1 < MinOf(whole, {kBase256, kC40, kEdifact, kX12, kAscii})) return TKELEncodeMode::emText;
        if (whole[kX12] + 1 < MinOf(whole, {kBase256, kC40, kEdifact, kText, kAscii})) return TKELEncodeMode::emX12;
        if (whole[kC40] + 1 < MinOf(whole, {kAscii, kBase256, kEdifact, kText})) {
            if (whole[kC40] < whole[kX12]) return TKELEncodeMode::emC40;
            // When C40 and X12 tie, X12 wins only if an X12 terminator turns up further on before
            // any character outside the X12 set.
            if (whole[kC40] == whole[kX12]) {
                for (std::size_t p = pos + processed + 1; p < data.size(); ++p) {
                    if (IsX12TermSep(data[p])) return TKELEncodeMode::emX12;
                    if (!IsNativeX12(data[p])) break;
                }
                return TKELEncodeMode::emC40;
            }
        }
    }
}

}  // namespace Kel::Datamatrix::detail
