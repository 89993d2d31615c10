/*
 * Measures text items with an ITextMeasurer and writes the results back: plain text gets its width
 * and font metrics, paragraphs are broken with BreakText and placed with PlaceText, and rich text
 * measures each formatted run through a callback. Paragraph layout divides the draw scale out of
 * item sizes for the measurer and multiplies it back into the results. LayoutTextKinds picks the
 * routine by dynamic type; FontFallbackWarning compares each requested family with the one the
 * measurer serves.
 */
#include "host/text_items_layout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

#include "core/text_compare.h"
#include "host/host_document.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "items/text/base_rich_text.h"
#include "items/text/base_text.h"

namespace Kel::Host {

namespace {

// Negative values become 0 and values past the int32 range its maximum.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

Base::TKELFontSpec SpecOf(const Types::TKELFont& font, double ratio) {
    Base::TKELFontSpec spec;
    spec.name = font.Name;
    // The height is scaled by the item's ratio and kept at least 1, e.g. height 10 at ratio 0.04
    // rounds to 0 and becomes 1.
    spec.height = std::max<std::int64_t>(1, std::llround(font.Height * ratio));
    spec.bold = font.Bold;
    spec.italic = font.Italic;
    return spec;
}

// At least 1, so the divisions by the scale never divide by zero.
std::int64_t ScaleOf(const Base::TLVXBaseItem& item) { return std::max<std::int64_t>(1, item.Owner()->DrawScale()); }

// Families fontconfig serves with a metric-compatible face of another name.
bool SameFamily(const std::string& asked, const std::string& served) {
    static const std::pair<const char*, const char*> kAliases[] = {
        {"Arial", "Liberation Sans"},        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},  {"Courier", "Liberation Mono"},
    };
    // Names compare by SameTextAscii; an alias counts only from the asked name to the served one.
    if (Utils::SameTextAscii(asked, served)) return true;
    for (const auto& [a, s] : kAliases)
        if (Utils::SameTextAscii(asked, a) && Utils::SameTextAscii(served, s)) return true;
    return false;
}

}  // namespace

void LayoutTextItem(const Base::ITextMeasurer& measurer, Text::TLVXBaseText& text) {
    std::string shown = text.GetDisplayText();
    // Line breaks are dropped so the text is measured as a single line.
    std::erase_if(shown, [](char c) { return c == '\r' || c == '\n'; });
    const auto extent = measurer.Measure(shown, SpecOf(text.GetFont(), text.GetRatio()));
    const auto width = std::llround(static_cast<double>(extent.width) * text.GetScaleX());
    text.SetMeasured(Clamp32(width), Clamp32(extent.ascent + extent.descent), Clamp32(extent.ascent),
                     Clamp32(extent.descent), Clamp32(extent.underline));
}

void LayoutParaText(const Base::ITextMeasurer& measurer, Text::TLVXBasePara& para) {
    const std::int64_t s = ScaleOf(para);
    const auto spec = SpecOf(para.GetFont(), para.GetRatio());
    const std::int64_t boxWidth = std::llabs(para.BaseWidth()) / s;
    // The width passed on is kept at 1 or more, since BreakText does not wrap at all for a width
    // of 0 or less.
    const std::int64_t inner = std::max<std::int64_t>(0, boxWidth - 2 * para.GetBasePadX());
    const TTextBlock block = BreakText(measurer, para.GetDisplayText(), spec, std::max<std::int64_t>(inner, 1),
                                       para.GetInterline());
    // Empty text needs no height. E.g. s = 10, needed 120 and current 1000: with auto-increase the
    // height becomes 1200.
    const std::int64_t needed = block.lines.empty() ? 0 : block.height + 2 * para.GetBasePadY();
    const std::int64_t current = std::llabs(para.BaseHeight());
    if ((para.GetIncHeight() && needed * s > current) || (para.GetDecHeight() && needed * s < current))
        para.SetLaidOutHeight(needed * s);
    TTextBox box;
    box.right = boxWidth;
    // Read again rather than reusing current, since the height may have been set just above.
    box.bottom = std::llabs(para.BaseHeight()) / s;
    box.padX = para.GetBasePadX();
    box.padY = para.GetBasePadY();
    box.horz = para.GetHorzAlign();
    box.vert = para.GetVertAlign();
    box.interline = para.GetInterline();
    std::vector<Text::TxtLines> lines = PlaceText(block, box);
    // Stored relative to the box, from the top of each line, at drawing scale.
    for (auto& line : lines) {
        // The layout counts to the last character; the record holds the count.
        line.ToPos = line.ToPos - line.FromPos + 1;
        line.BaseX *= s;
        // PlaceText returns baselines; taking off the ascent gives each line's top.
        line.BaseY = (line.BaseY - block.metrics.ascent) * s;
    }
    para.SetLayout(std::move(lines), Clamp32(block.metrics.ascent + block.metrics.descent),
                   Clamp32(block.metrics.ascent), Clamp32(block.metrics.descent), Clamp32(block.metrics.underline));
}

void LayoutRichText(const Base::ITextMeasurer& measurer, Text::TLVXBaseRichText& rich) {
    const double ratio = rich.GetRatio();
    const auto base = measurer.Measure("", SpecOf(rich.GetFont(), ratio));
    // The share of the line height above the baseline, e.g. ascent 80 and descent 20 give 0.8; 0.8
    // is also the fallback when the measurer reports no height.
    const double share = base.ascent + base.descent > 0
                             ? static_cast<double>(base.ascent) / static_cast<double>(base.ascent + base.descent)
                             : 0.8;
    rich.Layout(
        [&](std::string_view text, const Text::TRichTextFormat& f) {
            Base::TKELFontSpec spec;
            spec.name = f.FontName;
            spec.height = std::max<std::int64_t>(1, std::llround(f.FontSize * ratio));
            spec.bold = f.Bold;
            spec.italic = f.Italic;
            return measurer.Measure(text, spec).width;
        },
        share);
}

bool LayoutTextKinds(const Base::ITextMeasurer& measurer, Base::TLVXBaseItem& item) {
    // Rich text is tested before paragraph, so an item of both types is laid out as rich text.
    if (auto* text = dynamic_cast<Text::TLVXBaseText*>(&item)) {
        LayoutTextItem(measurer, *text);
    } else if (auto* rich = dynamic_cast<Text::TLVXBaseRichText*>(&item)) {
        LayoutRichText(measurer, *rich);
    } else if (auto* para = dynamic_cast<Text::TLVXBasePara*>(&item)) {
        LayoutParaText(measurer, *para);
    } else {
        return false;
    }
    return true;
}

void LayOutReadTexts(THostLabel& document) {
    for (const auto& item : document.Items()) {
        const auto kind = item->GetItemType();
        // Only the itText and itRichText kinds are laid out here; other kinds are left as read.
        if (kind == Types::TKELItemType::itText || kind == Types::TKELItemType::itRichText)
            document.LayOutText(*item);
    }
}

std::optional<std::string> FontFallbackWarning(const TFreeTypeMeasurer& measurer, const Base::TLVXBaseItem& item) {
    // A set, so a family named by several formats is checked once and listed in set order.
    std::set<std::string> families;
    bool bold = false, italic = false;
    if (const auto* text = dynamic_cast<const Text::TLVXBaseText*>(&item)) {
        families.insert(text->GetFontName());
        bold = text->GetBold();
        italic = text->GetItalic();
    } else if (const auto* para = dynamic_cast<const Text::TLVXBasePara*>(&item)) {
        families.insert(para->GetFontName());
        bold = para->GetBold();
        italic = para->GetItalic();
        if (const auto* rich = dynamic_cast<const Text::TLVXBaseRichText*>(&item))
            for (const auto& f : rich->Formats()) families.insert(f.FontName);
    } else {
        return std::nullopt;
    }
    std::string missing;
    for (const auto& family : families) {
        Base::TKELFontSpec spec;
        spec.name = family;
        // The item's bold and italic apply to every family, those of the rich text formats
        // included.
        spec.bold = bold;
        spec.italic = italic;
        const std::string served = measurer.FamilyName(spec);
        if (SameFamily(family, served)) continue;
        // Each entry reads like "Foo" (drawn in "Liberation Sans"), joined by commas.
        missing += (missing.empty() ? "" : ", ") + std::string("\"") + family + "\" (drawn in \"" + served + "\")";
    }
    if (missing.empty()) return std::nullopt;
    return Utils::NameItem(item.GetItemType()) + " " + item.GetID() + ": font family not installed: " + missing;
}

}  // namespace Kel::Host
