#pragma once

// Measuring and laying out the text kinds (text, paragraph, rich text) with
// a measurer, writing the results back into the items; and noticing fonts
// that the measurer has to replace.

#include <optional>
#include <string>

#include "document/text_measure.h"

namespace Kel::Base {
class TLVXBaseItem;
}
namespace Kel::Text {
class TLVXBaseText;
class TLVXBasePara;
class TLVXBaseRichText;
}

namespace Kel::Host {

class THostLabel;
class TFreeTypeMeasurer;

// The displayed text's width (horizontal scale included), height and metrics.
void LayoutTextItem(const Base::ITextMeasurer& measurer, Text::TLVXBaseText& text);
// The lines of the displayed text in the box less padding; with
// auto-height the box takes the height the lines need.
void LayoutParaText(const Base::ITextMeasurer& measurer, Text::TLVXBasePara& para);
void LayoutRichText(const Base::ITextMeasurer& measurer, Text::TLVXBaseRichText& rich);
// Whichever of the three the item is; false for any other kind.
bool LayoutTextKinds(const Base::ITextMeasurer& measurer, Base::TLVXBaseItem& item);

// Lays out every text and rich text of a document just read (their measures
// are not stored in files) with the document's text layout.
void LayOutReadTexts(THostLabel& document);

// A warning when a font family the item asks for is not installed and
// another face stands in for it; nothing for other kinds.
std::optional<std::string> FontFallbackWarning(const TFreeTypeMeasurer& measurer, const Base::TLVXBaseItem& item);

}  // namespace Kel::Host
