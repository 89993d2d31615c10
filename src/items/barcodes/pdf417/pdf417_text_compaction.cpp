#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/pdf417/pdf417_error.h"

namespace Kel::Pdf417 {

namespace {

// Text compaction packs two values of 0 to 29 into one codeword; values 27 to
// 29 (25 to 29 in the mixed sub-mode) are the sub-mode switches below.
constexpr int kLatchLower = 27;      // from alpha and mixed
constexpr int kShiftAlpha = 27;      // from lower, for one character
constexpr int kLatchMixed = 28;      // from alpha and lower
constexpr int kLatchAlphaMixed = 28; // from mixed
constexpr int kLatchPunct = 25;      // from mixed
constexpr int kShiftPunct = 29;      // from alpha, lower and mixed, for one character
constexpr int kLatchAlphaPunct = 29; // from punctuation
constexpr int kPadValue = 29;
constexpr int kLatchText = 900;

// The character sets of the four sub-modes, in value order.
constexpr std::string_view kAlphaChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
constexpr std::string_view kLowerChars = "abcdefghijklmnopqrstuvwxyz ";
constexpr std::string_view kMixedChars = "0123456789&\r\t,:#-.$/+%*=^";
constexpr std::string_view kPunctChars = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";
constexpr int kMixedSpace = 26;

using TModeValues = std::array<std::array<std::int8_t, 128>, 4>;

constexpr TModeValues BuildModeValues() {
    TModeValues values{};
    for (auto& mode : values)
        for (auto& v : mode) v = -1;
    const std::string_view sets[4] = {kAlphaChars, kLowerChars, kMixedChars, kPunctChars};
    for (int mode = 0; mode < 4; ++mode)
        for (std::size_t i = 0; i < sets[mode].size(); ++i)
            values[mode][static_cast<unsigned char>(sets[mode][i])] = static_cast<std::int8_t>(i);
    values[2][' '] = kMixedSpace;
    return values;
}

constexpr TModeValues kModeValues = BuildModeValues();

// The value of c in the sub-mode, or -1 when the sub-mode lacks it.
int TextValue(TKELPdf417TextMode mode, char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 128 ? kModeValues[static_cast<int>(mode)][code] : -1;
}

bool In(TKELPdf417TextMode mode, char c) { return TextValue(mode, c) >= 0; }

constexpr std::array<bool, 256> BuildCompactible() {
    std::array<bool, 256> table{};
    for (const auto& mode : kModeValues)
        for (std::size_t code = 0; code < mode.size(); ++code)
            if (mode[code] >= 0) table[code] = true;
    return table;
}

constexpr std::array<bool, 256> kCompactible = BuildCompactible();

bool IsTextCompactible(char c) { return kCompactible[static_cast<unsigned char>(c)]; }

// Characters only the punctuation sub-mode has.
bool PunctOnly(char c) {
    return In(TKELPdf417TextMode::tmPunct, c) && !In(TKELPdf417TextMode::tmMixed, c);
}

// Pairs values into codewords as they come.
class TValuePairer {
public:
    explicit TValuePairer(TCodeWordWriter& out) : fOut(out) {}

    bool Put(int value) {
        if (fPending < 0) {
            fPending = value;
            return true;
        }
        const int pending = fPending;
        fPending = -1;
        return fOut.Put(static_cast<std::uint16_t>(pending * 30 + value));
    }
    // An odd count is completed with a punctuation shift, which a reader ignores.
    bool Finish() { return fPending < 0 || Put(kPadValue); }

private:
    TCodeWordWriter& fOut;
    int fPending = -1;
};

}  // namespace

bool TPDF417::ValidText(std::string_view aText, std::size_t aPos, std::size_t& aRunLength) {
    // The run ends where a digit run long enough for numeric compaction starts.
    std::size_t end = aPos;
    std::size_t digitRun = 0;
    while (end < aText.size() && IsTextCompactible(aText[end])) {
        if (aText[end] >= '0' && aText[end] <= '9') {
            if (ValidNumeric(aText, end, digitRun)) break;
            // The whole digit run is too short: take it in one step.
            end += digitRun;
            continue;
        }
        ++end;
    }
    aRunLength = end - aPos;
    return aRunLength >= 6 || (aRunLength >= 1 && end == aText.size());
}

bool TPDF417::EncodeText(std::string_view aSegment, bool aLatch, TCodeWordWriter& aOut) {
    using enum TKELPdf417TextMode;
    for (char c : aSegment)
        if (!IsTextCompactible(c))
            throw EPdf417Error("PDF417 text compaction: the byte " +
                               std::to_string(static_cast<unsigned char>(c)) +
                               " has no text value");
    if (aLatch && !aOut.Put(kLatchText))
        return false;
    // Every text segment starts in alpha: the latch resets the sub-mode.
    TValuePairer values(aOut);
    TKELPdf417TextMode mode = tmAlpha;
    std::size_t i = 0;
    while (i < aSegment.size()) {
        const char c = aSegment[i];
        const int value = TextValue(mode, c);
        if (value >= 0) {
            if (!values.Put(value)) return false;
            ++i;
            continue;
        }
        // A switch is needed. Shift for a lone character, latch when the next
        // one wants the same sub-mode too.
        const bool nextToo = i + 1 < aSegment.size();
        const char next = nextToo ? aSegment[i + 1] : '\0';
        bool ok = true;
        switch (mode) {
            case tmAlpha:
            case tmLower:
                if (mode == tmAlpha && In(tmLower, c)) {
                    ok = values.Put(kLatchLower);
                    mode = tmLower;
                } else if (mode == tmLower && In(tmAlpha, c)) {
                    if (nextToo && In(tmAlpha, next) && next != ' ') {
                        ok = values.Put(kLatchMixed) && values.Put(kLatchAlphaMixed);
                        mode = tmAlpha;
                    } else {
                        ok = values.Put(kShiftAlpha) && values.Put(TextValue(tmAlpha, c));
                        ++i;
                    }
                } else if (In(tmMixed, c) &&
                           !(In(tmPunct, c) && !(nextToo && In(tmMixed, next)))) {
                    // Characters of both mixed and punctuation (",.:-$/*") alone
                    // between letters are cheaper as a punctuation shift.
                    ok = values.Put(kLatchMixed);
                    mode = tmMixed;
                } else if (nextToo && PunctOnly(next) && PunctOnly(c)) {
                    ok = values.Put(kLatchMixed) && values.Put(kLatchPunct);
                    mode = tmPunct;
                } else {
                    ok = values.Put(kShiftPunct) && values.Put(TextValue(tmPunct, c));
                    ++i;
                }
                break;
            case tmMixed:
                if (In(tmAlpha, c)) {
                    ok = values.Put(kLatchAlphaMixed);
                    mode = tmAlpha;
                } else if (In(tmLower, c)) {
                    ok = values.Put(kLatchLower);
                    mode = tmLower;
                } else if (nextToo && PunctOnly(next) && PunctOnly(c)) {
                    ok = values.Put(kLatchPunct);
                    mode = tmPunct;
                } else {
                    ok = values.Put(kShiftPunct) && values.Put(TextValue(tmPunct, c));
                    ++i;
                }
                break;
            case tmPunct:
            case tmNone:
                // The only way out of punctuation is back to alpha; the
                // character is then looked at again from there.
                ok = values.Put(kLatchAlphaPunct);
                mode = tmAlpha;
                break;
        }
        if (!ok) return false;
    }
    return values.Finish();
}

}  // namespace Kel::Pdf417
