#pragma once

// Text measurement with real fonts: fontconfig picks the face for a family
// name (so "Arial", "Times New Roman" and "Courier New" find their
// metric-compatible Liberation faces where the originals are not
// installed), FreeType reads its advances and line metrics in font units,
// and the results are scaled to the requested em height in base units.
//
// Faces and glyph advances are cached per family and style for the
// measurer's lifetime. Every call takes one internal lock, so one measurer
// may serve several threads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "document/text_measure.h"

namespace Kel::Host {

// No font could be found or opened for a request.
class ETextMeasureError : public EKELError {
public:
    using EKELError::EKELError;
    ~ETextMeasureError() override;
};

class TFreeTypeMeasurer final : public Base::ITextMeasurer {
public:
    // Raises ETextMeasureError when FreeType or fontconfig cannot start.
    TFreeTypeMeasurer();
    ~TFreeTypeMeasurer() override;

    Base::TKELTextExtent Measure(std::string_view text, const Base::TKELFontSpec& font) const override;

    // The font file that serves a family and style (for diagnostics and tests).
    std::string FontFile(const Base::TKELFontSpec& font) const;
    // The family name of that file, as the font itself states it.
    std::string FamilyName(const Base::TKELFontSpec& font) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> fImpl;
};

// The process's shared measurer, made on first use.
const TFreeTypeMeasurer& DefaultTextMeasurer();

class THostLabel;
// Lays the document's texts out in the real fonts from now on; without a
// font to be had, leaves them as they are and answers why, for commands
// that go on serving everything else.
std::optional<std::string> UseRealFonts(THostLabel& document);

}  // namespace Kel::Host
