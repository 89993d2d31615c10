/*
 * Turns marked-up text with tags such as <B>, <FS:12>, <FC:#RRGGBB>, <C> and <BR> into runs of
 * plain text. Each run points at a format in a shared table that holds each distinct format once.
 * The runs are then laid out word by word into positioned pieces that fit a width and height, and
 * those pieces are grouped into lines. Callers go ParseRichTextInto, then CalcPrintLayout, then
 * LinesOf, passing the same formats vector along. Separate helpers balance push tags
 * (NormalizeRichText) and map caret positions between the marked-up and the plain text, where each
 * break counts as one character.
 */
#include "items/text/markup/rich_markup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace Kel::Text {

namespace {

using Types::TKELHorzAlign;

// UTF-8 continuation bytes have the form 10xxxxxx, so Chars counts code points by skipping them:
// the two bytes of "é" count as 1.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::int32_t Chars(std::string_view text) {
    std::int32_t n = 0;
    for (const char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

// For every position of the text, where the next ">" stands (size when none).
std::vector<std::size_t> NextCloses(std::string_view text) {
    // Built backwards in one pass so every lookup in ExtractTag is constant time: "a>b" gives {1,
    // 1, 3, 3}. The table must be built from the same text it is used with.
    std::vector<std::size_t> next(text.size() + 1, text.size());
    for (std::size_t i = text.size(); i-- > 0;) next[i] = text[i] == '>' ? i : next[i + 1];
    return next;
}

// These tags save the current format on the stack; their closing forms restore it.
bool IsPushTag(std::string_view name) {
    return name == "B" || name == "I" || name == "U" || name == "S" || name == "FN" || name == "FS" ||
           name == "FC" || name == "BC";
}

// Spaces around the number and one leading "+" are allowed, and all the rest must be digits: " +12
// " gives 12, while "1x" and "" give nothing.
std::optional<std::int64_t> ParseInteger(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// RRGGBB becomes opaque; up to eight digits are AARRGGBB as written.
std::optional<Types::TAlphaColor> ParseColor(std::string_view s) {
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.empty() || s.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // Exactly six digits get alpha FF, so "FF0000" becomes 0xFFFF0000. Any other length is taken
    // as the raw value, so "80FF0000" stays 0x80FF0000.
    return s.size() == 6 ? (0xFF000000u | v) : v;
}

// Compares every field, so two formats share one table index only when all of them are equal.
struct TFormatLess {
    bool operator()(const TRichTextFormat& a, const TRichTextFormat& b) const {
        return std::tie(a.FontName, a.FontSize, a.FontColor, a.BackColor, a.Bold, a.Italic, a.Underline, a.Strikeout) <
               std::tie(b.FontName, b.FontSize, b.FontColor, b.BackColor, b.Bold, b.Italic, b.Underline, b.Strikeout);
    }
};

class TParser {
public:
    // Both alignments start at the paragraph alignment. A closing alignment tag goes back to the
    // paragraph alignment, not to an earlier nested one.
    TParser(std::vector<TRichTextFormat>& formats, std::vector<TRichTextParsedSegment>& segments,
            const TRichTextFormat& base, TKELHorzAlign align)
        : fFormats(formats), fSegments(segments), fCurrent(base), fParaAlign(align), fAlign(align) {}

    // When ignoreLineBreaks is set, CR and LF are kept as ordinary characters inside the runs.
    void Run(std::string_view text, bool ignoreLineBreaks) {
        const auto closes = NextCloses(text);
        std::string tag, value;
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if ((c == '\r' || c == '\n') && !ignoreLineBreaks) {
                Emit(true);
                ++i;
                // A CR LF or LF CR pair counts as one break, while CR CR or LF LF counts as two.
                if (i < text.size() && (text[i] == '\r' || text[i] == '\n') && text[i] != c) ++i;
                continue;
            }
            if (c == '<') {
                std::size_t p = i;
                // When no ">" follows, the "<" falls through and is kept as a literal character.
                if (ExtractTag(text, p, tag, value, &closes)) {
                    // A break ends the run it follows; any other tag ends
                    // the run before it without one.
                    if (tag != "BR" && !fPending.empty()) Emit(false);
                    Apply(tag, value);
                    i = p;
                    continue;
                }
            }
            fPending.push_back(c);
            ++i;
        }
        // Trailing text becomes a run without a break; an empty text yields no segments at all.
        if (!fPending.empty()) Emit(false);
    }

private:
    void Emit(bool lineBreak) {
        // The run takes the format and alignment current at emit time, which is why tags emit the
        // pending text before they change either one.
        fSegments.push_back({std::move(fPending), FindOrAddFormat(), lineBreak, fAlign});
        fPending.clear();
    }

    // The map turns a format into its index in fFormats, so repeated formats are stored once.
    std::int32_t FindOrAddFormat() {
        const auto found = fIndex.find(fCurrent);
        if (found != fIndex.end()) return found->second;
        const auto idx = static_cast<std::int32_t>(fFormats.size());
        fFormats.push_back(fCurrent);
        fIndex.emplace(fCurrent, idx);
        return idx;
    }

    void Push() { fStack.push_back(fCurrent); }

    void Apply(const std::string& tag, const std::string& value) {
        // BR emits even an empty pending text, so an empty line still gets its own segment marked
        // as a break.
        if (tag == "BR") return Emit(true);
        if (tag == "L") fAlign = TKELHorzAlign::haLeft;
        else if (tag == "C") fAlign = TKELHorzAlign::haCenter;
        else if (tag == "R") fAlign = TKELHorzAlign::haRight;
        else if (tag == "/L" || tag == "/C" || tag == "/R") fAlign = fParaAlign;
        else if (tag.size() > 1 && tag[0] == '/' && IsPushTag(std::string_view(tag).substr(1))) {
            if (!fStack.empty()) {
                fCurrent = std::move(fStack.back());
                fStack.pop_back();
            }
        } else if (IsPushTag(tag)) {
            Push();
            if (tag == "B") fCurrent.Bold = true;
            else if (tag == "I") fCurrent.Italic = true;
            else if (tag == "U") fCurrent.Underline = true;
            else if (tag == "S") fCurrent.Strikeout = true;
            else if (tag == "FN") fCurrent.FontName = value;
            else if (tag == "FS") {
                // Values from 1 to 100 are scaled by 1000 (FS:12 gives 12000); larger values up to
                // kMaxRichFontSize are taken as they are. A bad value keeps the size but still
                // pushes, so its closing tag stays paired.
                if (const auto n = ParseInteger(value); n && *n > 0 && *n <= kMaxRichFontSize)
                    fCurrent.FontSize = static_cast<std::int32_t>(*n <= 100 ? *n * 1000 : *n);
            } else if (tag == "FC") {
                if (const auto c = ParseColor(value)) fCurrent.FontColor = *c;
            } else if (tag == "BC") {
                if (const auto c = ParseColor(value)) fCurrent.BackColor = *c;
            }
        }
    }

    std::vector<TRichTextFormat>& fFormats;
    std::vector<TRichTextParsedSegment>& fSegments;
    std::map<TRichTextFormat, std::int32_t, TFormatLess> fIndex;
    TRichTextFormat fCurrent;
    std::vector<TRichTextFormat> fStack;
    TKELHorzAlign fParaAlign;
    TKELHorzAlign fAlign;
    std::string fPending;
};

}  // namespace

// pos must point at "<". The name ends at the first ":" or "=", whatever follows is the value, and
// only the name is upper-cased: "<fs=12>" gives "FS" and "12", "</b>" gives "/B". On success pos
// moves past ">". On failure pos, tag and value are left unchanged.
bool ExtractTag(std::string_view text, std::size_t& pos, std::string& tag, std::string& value,
                const std::vector<std::size_t>* nextClose) {
    if (pos >= text.size() || text[pos] != '<') return false;
    // find returns npos when there is no ">", and min turns that into size so the next check
    // rejects it.
    const std::size_t close = nextClose ? (*nextClose)[pos] : std::min(text.find('>', pos), text.size());
    if (close >= text.size()) return false;
    std::string_view inner = text.substr(pos + 1, close - pos - 1);
    const bool closing = !inner.empty() && inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    const std::size_t split = inner.find_first_of(":=");
    const std::string_view name = inner.substr(0, split);
    value = split == std::string_view::npos ? std::string() : std::string(inner.substr(split + 1));
    tag = closing ? "/" : "";
    for (const char c : name) tag.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    pos = close + 1;
    return true;
}

void ParseRichTextInto(std::string_view text, const TRichTextFormat& base, TKELHorzAlign align,
                       std::vector<TRichTextFormat>& formats, std::vector<TRichTextParsedSegment>& segments,
                       bool ignoreLineBreaks) {
    // Clearing both outputs makes every FormatIdx in segments index only this text's formats.
    formats.clear();
    segments.clear();
    TParser(formats, segments, base, align).Run(text, ignoreLineBreaks);
}

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Closes tags so they nest. A close that skips inner open tags first closes those:
// "<B><I>x</B>y</I>" becomes "<B><I>x</I></B>y", and the stray "</I>" is dropped. Non-push tags
// are copied as written.
std::string NormalizeRichText(std::string_view text) {
    const auto closes = NextCloses(text);
    std::string out;
    out.reserve(text.size());
    std::vector<std::string> open;
    // Per-name counts tell whether a closing tag matches anything open without scanning the stack.
    std::map<std::string, std::size_t> counts;
    std::string tag, value;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t p = i;
        if (text[i] != '<' || !ExtractTag(text, p, tag, value, &closes)) {
            out.push_back(text[i++]);
            continue;
        }
        const std::string_view original = text.substr(i, p - i);
        i = p;
        if (IsPushTag(tag)) {
            open.push_back(tag);
            ++counts[tag];
        } else if (tag.size() > 1 && tag[0] == '/' && IsPushTag(std::string_view(tag).substr(1))) {
            const std::string name = tag.substr(1);
            if (counts[name] == 0) {
                // A tag that closes nothing goes, unless it stands between
                // two line breaks that would then read as one "\r\n" pair.
                const bool splitsBreaks = !out.empty() && i < text.size() && IsLineBreak(out.back()) &&
                                          IsLineBreak(text[i]) && text[i] != out.back();
                if (splitsBreaks) out.append(original);
                continue;
            }
            // This loop always finds name, because its count above zero means it is still in open.
            // Closers added here use the upper-case names.
            while (open.back() != name) {
                out += "</" + open.back() + ">";
                --counts[open.back()];
                open.pop_back();
            }
            --counts[name];
            open.pop_back();
        }
        out.append(original);
    }
    // A "<" that no ">" follows is text; closing tags after it would turn
    // it and the text behind it into one tag, so such a text keeps its
    // open tags open (they end with the text anyway).
    const std::size_t lastOpen = text.rfind('<');
    if (lastOpen != std::string_view::npos && closes[lastOpen] >= text.size()) return out;
    while (!open.empty()) {
        out += "</" + open.back() + ">";
        open.pop_back();
    }
    return out;
}

// Adds one "\n" per break, which matches the plain positions that SegmentAtPlainPos and the
// position mappers count.
std::string PlainTextOf(const std::vector<TRichTextParsedSegment>& segments) {
    std::string plain;
    for (const auto& s : segments) {
        plain += s.Text;
        if (s.IsLineBreak) plain += "\n";
    }
    return plain;
}

namespace {

// Walks the marked-up text item by item (a character, a line break or a
// tag), calling step(richChars, plainChars) for each; stops when it returns false.
template <class Step>
void WalkRich(std::string_view rich, Step step) {
    const auto closes = NextCloses(rich);
    std::string tag, value;
    for (std::size_t i = 0; i < rich.size();) {
        std::size_t p = i;
        if (rich[i] == '<' && ExtractTag(rich, p, tag, value, &closes)) {
            // A tag's rich width is its length in code points. Only BR adds a plain character.
            if (!step(Chars(rich.substr(i, p - i)), tag == "BR" ? 1 : 0)) return;
            i = p;
        } else if (rich[i] == '\r' || rich[i] == '\n') {
            // A CR LF pair is two rich characters but one plain one.
            const bool pair = i + 1 < rich.size() && (rich[i + 1] == '\r' || rich[i + 1] == '\n') && rich[i + 1] != rich[i];
            if (!step(pair ? 2 : 1, 1)) return;
            i += pair ? 2 : 1;
        } else {
            std::size_t next = i + 1;
            while (next < rich.size() && IsContinuation(rich[next])) ++next;
            if (!step(1, 1)) return;
            i = next;
        }
    }
}

}  // namespace

// Moves past tags that come before the target character, so the rich position lands after them: in
// "<B>ab", plain 0 maps to rich 3. A position past the end maps to the full rich length.
std::int32_t PlainPosToRichPos(std::string_view rich, std::int32_t plainPos) {
    std::int32_t richAt = 0, plainAt = 0;
    WalkRich(rich, [&](std::int32_t r, std::int32_t p) {
        if (p > 0 && plainAt >= plainPos) return false;
        richAt += r;
        plainAt += p;
        return true;
    });
    return richAt;
}

// Counts only the items that end at or before richPos, so a position inside a tag or inside a CR
// LF pair maps to its start. In "<B>ab", rich 2 gives 0 and rich 4 gives 1.
std::int32_t RichPosToPlainPos(std::string_view rich, std::int32_t richPos) {
    std::int32_t richAt = 0, plainAt = 0;
    WalkRich(rich, [&](std::int32_t r, std::int32_t p) {
        if (richAt + r > richPos) return false;
        richAt += r;
        plainAt += p;
        return true;
    });
    return plainAt;
}

// A position at a run's end belongs to that run only when the run ends in a break or is the last
// one. Otherwise it starts the next run. With "ab", "cd"+break and "ef": 2 gives (1,0), 4 gives
// (1,2) and 5 gives (2,0). Past the end it returns false and leaves the outputs unset.
bool SegmentAtPlainPos(const std::vector<TRichTextParsedSegment>& segments, std::int32_t plainPos,
                       std::int32_t& segIdx, std::int32_t& posInSeg) {
    if (plainPos < 0) return false;
    std::int32_t start = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::int32_t length = Chars(segments[i].Text);
        const bool last = i + 1 == segments.size();
        if (plainPos < start + length || (plainPos == start + length && (last || segments[i].IsLineBreak))) {
            segIdx = static_cast<std::int32_t>(i);
            posInSeg = plainPos - start;
            return true;
        }
        start += length + (segments[i].IsLineBreak ? 1 : 0);
    }
    return false;
}

namespace {

class TLayout {
public:
    TLayout(const std::vector<TRichTextFormat>& formats, std::vector<TRichTextDrawSegment>& out, std::int64_t maxWidth,
            std::int64_t maxHeight, std::int64_t lineHeight, double lineSpacing, const TKELMeasureTextFunc& measure)
        : fFormats(formats),
          fOut(out),
          fMaxWidth(maxWidth),
          fMaxHeight(maxHeight),
          fLineHeightParam(lineHeight),
          fSpacing(lineSpacing),
          fMeasure(measure) {}

    // Spaces collapse. Runs of spaces between words become one measured blank, and a space at a
    // run's edge becomes one blank unless the line is still empty. A line's height is the largest
    // FontSize placed on it.
    void Run(const std::vector<TRichTextParsedSegment>& segments, TKELHorzAlign paraAlign) {
        TKELHorzAlign align = paraAlign;
        bool endedBlank = false;
        for (const auto& run : segments) {
            if (fStopped) return;
            // Runs whose format index is out of range are skipped without placing anything.
            if (run.FormatIdx < 0 || static_cast<std::size_t>(run.FormatIdx) >= fFormats.size()) continue;
            const TRichTextFormat& f = fFormats[static_cast<std::size_t>(run.FormatIdx)];
            const std::int64_t size = f.FontSize;
            align = run.HorzAlign;
            fLineSize = std::max(fLineSize, size);
            bool blankPlaced = false;
            // A trailing space of the previous run is placed here, at the start of this run, in
            // this run's format. Coordinates are integers, so fX >= 1 means the line already holds
            // something.
            if (endedBlank && fX >= 1) {
                PlaceBlank(run, f, size);
                blankPlaced = true;
            }
            const std::string_view text = run.Text;
            if (!text.empty() && text.front() == ' ' && fX >= 1 && !blankPlaced) PlaceBlank(run, f, size);
            bool firstWord = true;
            for (std::size_t i = 0; i < text.size() && !fStopped;) {
                while (i < text.size() && text[i] == ' ') ++i;
                if (i >= text.size()) break;
                std::size_t end = i;
                while (end < text.size() && text[end] != ' ') ++end;
                PlaceWord(run, f, size, text.substr(i, end - i), !firstWord, align);
                firstWord = false;
                i = end;
            }
            endedBlank = !text.empty() && text.back() == ' ';
            if (run.IsLineBreak && !fStopped) {
                Finish(align);
                // The next line starts one tallest font times the spacing lower: 12000 at 1.5
                // gives 18000.
                fY += std::llround(static_cast<double>(fLineSize) * fSpacing);
                fX = 0;
                fLineSize = 0;
                endedBlank = false;
                // The height check uses the lineHeight argument, not the sizes actually placed,
                // and a stop drops every later run.
                if (fY + fLineHeightParam > fMaxHeight) fStopped = true;
            }
        }
        // Flushes the last line, which has no break of its own.
        if (!fStopped) Finish(align);
    }

private:
    void Place(const TRichTextParsedSegment& run, std::string_view text, std::int64_t width, std::int64_t size) {
        fLine.push_back({std::string(text), run.FormatIdx, fX, fY, width, size, run.HorzAlign, false});
        fX += width;
    }
    void PlaceBlank(const TRichTextParsedSegment& run, const TRichTextFormat& f, std::int64_t size) {
        Place(run, " ", fMeasure(" ", f), size);
    }

    void PlaceWord(const TRichTextParsedSegment& run, const TRichTextFormat& f, std::int64_t size,
                   std::string_view word, bool afterBlank, TKELHorzAlign align) {
        const std::int64_t ww = fMeasure(word, f);
        const std::int64_t sw = afterBlank && fX >= 1 ? fMeasure(" ", f) : 0;
        // Wraps only when the line already holds something, so a word wider than maxWidth still
        // sits alone on a line. At maxWidth 100, fX 80, blank 5 and word 20, the total of 105
        // wraps. The blank before a wrapped word is dropped.
        if (fX >= 1 && fX + sw + ww > fMaxWidth) {
            Finish(align);
            fY += std::llround(static_cast<double>(fLineSize) * fSpacing);
            fX = 0;
            fLineSize = size;
            // If the new line cannot fit its first word, that word is dropped and the layout
            // stops.
            if (fY + fLineSize > fMaxHeight) {
                fStopped = true;
                return;
            }
        } else if (sw > 0) {
            Place(run, " ", sw, size);
        }
        Place(run, word, ww, size);
    }

    // Shifts the whole line within maxWidth using the alignment of the line's last run. With
    // maxWidth 100 and a width of 60, center shifts by 20 and right by 40. A line wider than
    // maxWidth gets a negative shift.
    void Finish(TKELHorzAlign align) {
        std::int64_t w = 0;
        for (const auto& s : fLine) w += s.Width;
        std::int64_t shift = 0;
        if (align == TKELHorzAlign::haCenter) shift = (fMaxWidth - w) / 2;
        else if (align == TKELHorzAlign::haRight) shift = fMaxWidth - w;
        for (auto& s : fLine) {
            s.X += shift;
            fOut.push_back(std::move(s));
        }
        // Marks the line's last piece as a break. An empty line adds no piece, but Y still moves
        // on for it.
        if (!fOut.empty() && !fLine.empty()) fOut.back().IsLineBreak = true;
        fLine.clear();
    }

    const std::vector<TRichTextFormat>& fFormats;
    std::vector<TRichTextDrawSegment>& fOut;
    std::vector<TRichTextDrawSegment> fLine;
    std::int64_t fMaxWidth, fMaxHeight, fLineHeightParam;
    double fSpacing;
    const TKELMeasureTextFunc& fMeasure;
    std::int64_t fX = 0, fY = 0, fLineSize = 0;
    bool fStopped = false;
};

}  // namespace

void CalcPrintLayout(const std::vector<TRichTextParsedSegment>& segments, const std::vector<TRichTextFormat>& formats,
                     std::vector<TRichTextDrawSegment>& drawSegments, std::int64_t maxWidth, std::int64_t maxHeight,
                     std::int64_t lineHeight, double lineSpacing, TKELHorzAlign horzAlign,
                     const TKELMeasureTextFunc& measure) {
    drawSegments.clear();
    // Spacing that is zero, negative, NaN or infinite becomes 1.0; the negated comparison also
    // catches NaN.
    if (!(lineSpacing > 0) || !std::isfinite(lineSpacing)) lineSpacing = 1.0;
    TLayout(formats, drawSegments, maxWidth, maxHeight, lineHeight, lineSpacing, measure).Run(segments, horzAlign);
}

std::vector<TRichTextLine> LinesOf(const std::vector<TRichTextDrawSegment>& drawSegments,
                                   const std::vector<TRichTextFormat>& formats, double ascentShare) {
    std::vector<TRichTextLine> lines;
    for (std::size_t i = 0; i < drawSegments.size(); ++i) {
        const auto& d = drawSegments[i];
        // A new line starts wherever Y changes, and the line takes the alignment of its first
        // piece.
        if (lines.empty() || i == 0 || drawSegments[i - 1].Y != d.Y) {
            lines.emplace_back();
            lines.back().HorzAlign = d.HorzAlign;
        }
        auto& line = lines.back();
        TRichTextSegment s{d.Text, {}, d.Width, d.Height};
        // Pieces with an out-of-range format keep a default-constructed format.
        if (d.FormatIdx >= 0 && static_cast<std::size_t>(d.FormatIdx) < formats.size())
            s.Format = formats[static_cast<std::size_t>(d.FormatIdx)];
        line.Segments.push_back(std::move(s));
        line.Width += d.Width;
        line.Height = std::max(line.Height, d.Height);
        // The ascent is recomputed from the tallest piece so far: height 12000 with share 0.8
        // gives ascent 9600 and descent 2400.
        line.Ascent = std::llround(static_cast<double>(line.Height) * ascentShare);
        line.Descent = line.Height - line.Ascent;
    }
    return lines;
}

}  // namespace Kel::Text
