// Line breaking and placement of text in a box.
#include "host/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/cancellation.h"
#include "host/text_items_layout.h"
#include "host/utf8_text.h"
#include "items/flow/base_flow.h"

namespace Kel::Host {

namespace {

using Base::TKELFontSpec;

bool IsBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

class TBreaker {
public:
    TBreaker(const Base::ITextMeasurer& measurer, std::string_view text, const TKELFontSpec& font,
             std::int64_t maxWidth)
        : fMeasurer(measurer), fText(text), fFont(font), fMaxWidth(maxWidth) {
        for (std::size_t i = 0; i < text.size();) {
            fChars.push_back(DecodeUtf8At(text, i));
            i += fChars.back().length;
        }
    }

    std::vector<TTextLine> Run() {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= fChars.size(); ++i) {
            if (i < fChars.size() && !IsBreak(fChars[i].code)) continue;
            Paragraph(start, i);
            // CR LF is one break.
            if (i + 1 < fChars.size() && fChars[i].code == U'\r' && fChars[i + 1].code == U'\n') ++i;
            start = i + 1;
        }
        return std::move(fLines);
    }

private:
    // The width of the characters [a, b).
    std::int64_t Width(std::size_t a, std::size_t b) const {
        if (a >= b) return 0;
        const std::size_t from = fChars[a].offset;
        const std::size_t to = fChars[b - 1].offset + fChars[b - 1].length;
        return fMeasurer.Measure(fText.substr(from, to - from), fFont).width;
    }
    bool Fits(std::int64_t width) const { return fMaxWidth <= 0 || width <= fMaxWidth; }

    void Emit(std::size_t a, std::size_t b, std::int64_t width) {
        fLines.push_back({static_cast<std::int32_t>(a + 1), static_cast<std::int32_t>(b), width});
    }

    // The end e in (a, b] of the longest run [a, e) that fits, found by
    // doubling and then halving the run, so that breaking a word of n
    // characters into lines measures O(log n) runs per line instead of
    // one run per character; the first character is taken even when it
    // alone does not fit. `width` receives the run's width.
    std::size_t LongestFit(std::size_t a, std::size_t b, std::int64_t& width) const {
        std::size_t good = a + 1;
        width = Width(a, good);
        if (!Fits(width)) return good;
        std::size_t step = 1;
        std::size_t bad = b + 1;  // the first end known not to fit
        while (good < b) {
            const std::size_t probe = std::min(b, good + step);
            const std::int64_t w = Width(a, probe);
            if (!Fits(w)) {
                bad = probe;
                break;
            }
            good = probe;
            width = w;
            step *= 2;
        }
        while (bad - good > 1 && good < b) {
            const std::size_t probe = good + (bad - good) / 2;
            const std::int64_t w = Width(a, probe);
            if (Fits(w)) {
                good = probe;
                width = w;
            } else {
                bad = probe;
            }
        }
        return good;
    }

    // Characters [a, b) of one word on a line of their own, broken between
    // characters when the word alone is too wide; the last piece stays open
    // as the current line.
    void StartLine(std::size_t a, std::size_t b) {
        fLineStart = a;
        fLineEnd = b;
        for (;;) {
            CheckCancelled();
            std::int64_t width = 0;
            const std::size_t end = LongestFit(fLineStart, fLineEnd, width);
            if (end == fLineEnd || fLineEnd - fLineStart <= 1) {
                fLineWidth = end == fLineEnd ? width : Width(fLineStart, fLineEnd);
                return;
            }
            Emit(fLineStart, end, width);
            fLineStart = end;
        }
    }

    // Past this many characters a line's width is taken as the sum of its
    // words' widths, which differs from measuring the whole line only by
    // kerning across word gaps, so that a line of many narrow words is not
    // measured again for every word.
    static constexpr std::size_t kExactLineChars = 2048;

    void Paragraph(std::size_t a, std::size_t b) {
        if (fMaxWidth <= 0) {
            // Nothing wraps: the paragraph is one line without its trailing blanks.
            std::size_t end = b;
            while (end > a && IsSpace(fChars[end - 1].code)) --end;
            if (end == a) Emit(a, a, 0);
            else Emit(a, end, Width(a, end));
            return;
        }
        bool open = false;
        std::size_t i = a;
        while (i < b) {
            std::size_t wordStart = i;
            while (wordStart < b && IsSpace(fChars[wordStart].code)) ++wordStart;
            if (wordStart == b) break;
            std::size_t wordEnd = wordStart;
            while (wordEnd < b && !IsSpace(fChars[wordEnd].code)) ++wordEnd;
            if (!open) {
                // Spaces that open a paragraph are kept; spaces at a wrap are not.
                StartLine(a, wordEnd);
                open = true;
            } else if (const std::int64_t width = wordEnd - fLineStart <= kExactLineChars
                                                      ? Width(fLineStart, wordEnd)
                                                      : fLineWidth + Width(fLineEnd, wordEnd);
                       Fits(width)) {
                fLineEnd = wordEnd;
                fLineWidth = width;
            } else {
                Emit(fLineStart, fLineEnd, fLineWidth);
                StartLine(wordStart, wordEnd);
            }
            i = wordEnd;
        }
        if (open) Emit(fLineStart, fLineEnd, fLineWidth);
        else Emit(a, a, 0);  // an empty line keeps its height
    }

    const Base::ITextMeasurer& fMeasurer;
    std::string_view fText;
    const TKELFontSpec& fFont;
    std::int64_t fMaxWidth;
    std::vector<TUtf8Char> fChars;
    std::vector<TTextLine> fLines;
    std::size_t fLineStart = 0;
    std::size_t fLineEnd = 0;
    std::int64_t fLineWidth = 0;
};

}  // namespace

std::int64_t LineAdvance(const Base::TKELTextExtent& metrics, double interline) {
    return std::llround(static_cast<double>(metrics.ascent + metrics.descent) * interline);
}

TTextBlock BreakText(const Base::ITextMeasurer& measurer, std::string_view text, const TKELFontSpec& font,
                     std::int64_t maxWidth, double interline) {
    TTextBlock block;
    block.metrics = measurer.Measure("", font);
    if (text.empty()) return block;
    block.lines = TBreaker(measurer, text, font, maxWidth).Run();
    for (const auto& line : block.lines) block.width = std::max(block.width, line.width);
    block.height = block.metrics.ascent + block.metrics.descent +
                   static_cast<std::int64_t>(block.lines.size() - 1) * LineAdvance(block.metrics, interline);
    return block;
}

std::vector<Base::TxtLines> PlaceText(const TTextBlock& block, const TTextBox& box) {
    std::vector<Base::TxtLines> placed;
    if (block.lines.empty()) return placed;
    const std::int64_t left = std::min(box.left, box.right) + box.padX;
    const std::int64_t right = std::max(box.left, box.right) - box.padX;
    const std::int64_t top = std::min(box.top, box.bottom) + box.padY;
    const std::int64_t bottom = std::max(box.top, box.bottom) - box.padY;
    std::int64_t y = top;
    switch (box.vert) {
        case Types::TKELVertAlign::vaTop: break;
        case Types::TKELVertAlign::vaCenter: y = top + (bottom - top - block.height) / 2; break;
        case Types::TKELVertAlign::vaBottom: y = bottom - block.height; break;
    }
    y += block.metrics.ascent;
    const std::int64_t advance = LineAdvance(block.metrics, box.interline);
    for (const auto& line : block.lines) {
        std::int64_t x = left;
        switch (box.horz) {
            case Types::TKELHorzAlign::haLeft:
            case Types::TKELHorzAlign::haJustify: break;
            case Types::TKELHorzAlign::haCenter: x = left + (right - left - line.width) / 2; break;
            case Types::TKELHorzAlign::haRight: x = right - line.width; break;
        }
        if (line.toPos >= line.fromPos) placed.push_back({line.fromPos, line.toPos, x, y});
        y += advance;
    }
    return placed;
}

TKELFontSpec FlowFont(const Base::TLVXBaseFlow& flow) {
    TKELFontSpec font;
    font.name = flow.GetFontName();
    font.height = flow.GetBaseFontHeight();
    font.bold = flow.GetBold();
    font.italic = flow.GetItalic();
    return font;
}

void LayoutFlowText(const Base::ITextMeasurer& measurer, Base::TLVXBaseFlow& flow) {
    const auto b = flow.Box();
    TTextBox box;
    box.left = b.x1;
    box.top = b.y1;
    box.right = b.x2;
    box.bottom = b.y2;
    box.padX = flow.GetBasePadX();
    box.padY = flow.GetBasePadY();
    box.horz = flow.GetHorzAlign();
    box.vert = flow.GetVertAlign();
    box.interline = flow.GetInterline();
    const std::int64_t inner = std::llabs(b.W()) - 2 * box.padX;
    const TTextBlock block = BreakText(measurer, flow.GetText(), FlowFont(flow), std::max<std::int64_t>(inner, 0),
                                       box.interline);
    flow.SetTextPoints(PlaceText(block, box));
    const auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
    };
    flow.SetFontMetrics(clamp(block.metrics.ascent), clamp(block.metrics.descent), clamp(block.metrics.underline));
}

std::function<void(Base::TLVXBaseItem&)> TextLayoutWith(const Base::ITextMeasurer& measurer) {
    return [&measurer](Base::TLVXBaseItem& item) {
        if (auto* flow = dynamic_cast<Base::TLVXBaseFlow*>(&item)) LayoutFlowText(measurer, *flow);
        else if (!LayoutTextKinds(measurer, item)) LayoutLineCaption(measurer, item);
    };
}

}  // namespace Kel::Host
