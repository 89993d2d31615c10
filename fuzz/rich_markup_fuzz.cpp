// The rich-text markup: parsing, repair, caret mapping and layout of any
// text never crash, and repairing twice changes nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "items/text/markup/rich_markup.h"

namespace Kel::Fuzz {
namespace {

// Aborting marks the current input as a failure for libFuzzer, so every Check below turns a broken
// rule into a reported crash.
void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace
}  // namespace Kel::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Text;
    // The raw bytes serve as the markup unchanged, so the text may hold invalid UTF-8, unclosed
    // tags or stray markup characters.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TRichTextFormat base;
    base.FontName = "Arial";
    base.FontSize = 5000;
    std::vector<TRichTextFormat> formats;
    std::vector<TRichTextParsedSegment> segments;
    ParseRichTextInto(text, base, Kel::Types::TKELHorzAlign::haLeft, formats, segments, false);
    // Each parsed segment must point into the formats list that the same parse filled.
    for (const auto& s : segments)
        Kel::Fuzz::Check(s.FormatIdx >= 0 && static_cast<std::size_t>(s.FormatIdx) < formats.size());

    // Repair is idempotent and keeps what the text says.
    const std::string normalized = NormalizeRichText(text);
    Kel::Fuzz::Check(NormalizeRichText(normalized) == normalized);
    std::vector<TRichTextFormat> repairedFormats;
    std::vector<TRichTextParsedSegment> repaired;
    ParseRichTextInto(normalized, base, Kel::Types::TKELHorzAlign::haLeft, repairedFormats, repaired, false);
    // Parsing the repaired text must yield the same plain text as the raw one, so repair may
    // change only markup and never the words.
    Kel::Fuzz::Check(PlainTextOf(repaired) == PlainTextOf(segments));

    const auto length = static_cast<std::int32_t>(text.size());
    // The end of the markup maps to a plain position within 0..length; half of it gives an inner
    // caret to map back and to look up a segment.
    const std::int32_t plain = RichPosToPlainPos(text, length);
    Kel::Fuzz::Check(plain >= 0 && plain <= length);
    Kel::Fuzz::Check(PlainPosToRichPos(text, plain / 2) <= length);
    std::int32_t seg = 0, pos = 0;
    (void)SegmentAtPlainPos(segments, plain / 2, seg, pos);

    std::vector<TRichTextDrawSegment> drawn;
    // The width is the byte count times half the font size, so "abc" at size 5000 measures 3 *
    // 2500 = 7500.
    const TKELMeasureTextFunc measure = [](std::string_view t, const TRichTextFormat& f) {
        return static_cast<std::int64_t>(t.size()) * (f.FontSize / 2);
    };
    // The layout results are ignored; only a crash or an abort fails here.
    CalcPrintLayout(segments, formats, drawn, 100000, 200000, 5000, 1.0, Kel::Types::TKELHorzAlign::haCenter, measure);
    (void)LinesOf(drawn, formats, 0.8);
    return 0;
}
