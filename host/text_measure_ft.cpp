// Text measurement through fontconfig and FreeType.
//
// Advances are read unscaled, in font units, and scaled once per run: the
// result then does not depend on hinting or on a pixel grid, which is what
// base units (micrometres on the paper) need.
#include "host/text_measure_ft.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "host/host_document.h"
#include "host/text_layout.h"
#include "host/utf8_text.h"

namespace Kel::Host {

ETextMeasureError::~ETextMeasureError() = default;

namespace {

// The cached data for one character: its glyph index, which FreeType's FT_Get_Char_Index gives as
// 0 when the face has no glyph for it, and its unscaled advance.
struct TGlyph {
    FT_UInt index = 0;
    FT_Fixed advance = 0;  // font units
};

// One opened face with what a measurement needs from it.
struct TFace {
    FT_Face face = nullptr;
    std::string file;
    std::int64_t unitsPerEm = 2048;
    std::int64_t ascender = 0;
    std::int64_t descender = 0;  // positive: below the baseline
    std::int64_t underline = 0;  // positive: below the baseline
    bool kerning = false;
    std::unordered_map<char32_t, TGlyph> glyphs;

    TFace() = default;
    TFace(const TFace&) = delete;
    TFace& operator=(const TFace&) = delete;
    // TFace owns its FT_Face and cannot be copied, so each face is closed exactly once, here.
    ~TFace() {
        if (face) FT_Done_Face(face);
    }
};

// Rounds to the nearest base unit. For example, 1024 font units at height 3000 in a 2048-unit em
// gives 1500.
std::int64_t Scale(std::int64_t units, std::int64_t height, std::int64_t unitsPerEm) {
    return std::llround(static_cast<double>(units) * static_cast<double>(height) / static_cast<double>(unitsPerEm));
}

}  // namespace

struct TFreeTypeMeasurer::TImpl {
    std::mutex lock;
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // The key is name, bold and italic without height. Advances are kept unscaled, so one face
    // serves every size.
    std::map<std::tuple<std::string, bool, bool>, std::unique_ptr<TFace>> faces;

    ~TImpl() {
        // Faces are closed before the library is. Otherwise FT_Done_FreeType would free them
        // first, and each TFace destructor would then close a freed face.
        faces.clear();
        if (library) FT_Done_FreeType(library);
        if (config) FcConfigDestroy(config);
    }

    // The face fontconfig chooses for the request; cached. Called locked.
    TFace& FaceFor(const Base::TKELFontSpec& font) {
        // The name is used as given, so an empty name and "sans-serif" get separate cache entries
        // even though both resolve the same way.
        auto key = std::make_tuple(font.name, font.bold, font.italic);
        if (auto found = faces.find(key); found != faces.end()) return *found->second;

        FcPattern* pattern = FcPatternCreate();
        if (!pattern) throw ETextMeasureError("out of memory while looking for a font");
        const std::string family = font.name.empty() ? std::string("sans-serif") : font.name;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Fontconfig needs the configured substitutions and then the defaults applied to the
        // pattern before FcFontMatch can rank fonts against it.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);

        std::string file;
        int index = 0;
        if (match) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            // FC_INDEX picks the face inside a collection file. If the match has no index, it
            // stays 0.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternDestroy(match);
        }
        // The file is empty both when nothing matched and when the match named no file.
        if (file.empty())
            throw ETextMeasureError("no font found for '" + family +
                                    "': fontconfig knows no font at all (install fonts-liberation)");

        auto face = std::make_unique<TFace>();
        // When opening fails, the TFace is dropped with a null face, so its destructor has nothing
        // to close.
        if (FT_New_Face(library, file.c_str(), index, &face->face) != 0 || !face->face)
            throw ETextMeasureError("cannot open the font file '" + file + "' for '" + family + "'");
        // Scale divides by units_per_EM, so a face without outlines or with a zero em is refused
        // here.
        if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0)
            throw ETextMeasureError("the font file '" + file + "' for '" + family + "' has no outlines");
        face->file = file;
        face->unitsPerEm = face->face->units_per_EM;
        face->ascender = face->face->ascender;
        // FreeType gives the descender and underline position as negative below the baseline. They
        // are negated to match the positive-below convention of TFace.
        face->descender = -static_cast<std::int64_t>(face->face->descender);
        face->underline = -static_cast<std::int64_t>(face->face->underline_position);
        face->kerning = FT_HAS_KERNING(face->face);
        // The face is stored only after every check has passed, so a failed request is not cached
        // and is looked up again next time.
        auto& slot = faces[key];
        slot = std::move(face);
        return *slot;
    }

    const TGlyph& Glyph(TFace& face, char32_t code) {
        if (auto found = face.glyphs.find(code); found != face.glyphs.end()) return found->second;
        TGlyph glyph;
        glyph.index = FT_Get_Char_Index(face.face, code);
        // FT_LOAD_NO_SCALE returns the advance in font units. A glyph whose advance cannot be read
        // counts as zero width.
        if (FT_Get_Advance(face.face, glyph.index, FT_LOAD_NO_SCALE, &glyph.advance) != 0) glyph.advance = 0;
        return face.glyphs.emplace(code, glyph).first->second;
    }
};

TFreeTypeMeasurer::TFreeTypeMeasurer() : fImpl(std::make_unique<TImpl>()) {
    if (FT_Init_FreeType(&fImpl->library) != 0) throw ETextMeasureError("FreeType could not start");
    fImpl->config = FcInitLoadConfigAndFonts();
    if (!fImpl->config) throw ETextMeasureError("fontconfig could not load its configuration");
}

TFreeTypeMeasurer::~TFreeTypeMeasurer() = default;

Base::TKELTextExtent TFreeTypeMeasurer::Measure(std::string_view text, const Base::TKELFontSpec& font) const {
    // The lock covers the whole measurement because FaceFor and Glyph both insert into caches.
    // References into them stay valid, since map and unordered_map inserts do not move existing
    // elements.
    std::lock_guard guard(fImpl->lock);
    TFace& face = fImpl->FaceFor(font);
    std::int64_t units = 0;
    FT_UInt previous = 0;
    ForEachCodePoint(text, [&](char32_t code) {
        // Line breaks add no width and leave previous unchanged, so a kerning pair is taken across
        // them.
        if (code == U'\r' || code == U'\n') return;
        const TGlyph& glyph = fImpl->Glyph(face, code);
        // Kerning is applied only when the face has a kerning table and both glyphs exist.
        if (face.kerning && previous && glyph.index) {
            FT_Vector delta{};
            if (FT_Get_Kerning(face.face, previous, glyph.index, FT_KERNING_UNSCALED, &delta) == 0) units += delta.x;
        }
        units += glyph.advance;
        previous = glyph.index;
    });
    Base::TKELTextExtent extent;
    // A negative height is measured as 0, which makes every extent 0.
    const std::int64_t height = font.height < 0 ? 0 : font.height;
    extent.width = Scale(units, height, face.unitsPerEm);
    extent.ascent = Scale(face.ascender, height, face.unitsPerEm);
    extent.descent = Scale(face.descender, height, face.unitsPerEm);
    extent.underline = Scale(face.underline, height, face.unitsPerEm);
    return extent;
}

std::string TFreeTypeMeasurer::FontFile(const Base::TKELFontSpec& font) const {
    std::lock_guard guard(fImpl->lock);
    return fImpl->FaceFor(font).file;
}

std::string TFreeTypeMeasurer::FamilyName(const Base::TKELFontSpec& font) const {
    std::lock_guard guard(fImpl->lock);
    const TFace& face = fImpl->FaceFor(font);
    // family_name can be null, in which case the answer is an empty string.
    return face.face->family_name ? face.face->family_name : "";
}

const TFreeTypeMeasurer& DefaultTextMeasurer() {
    // A static local is built once, even with several threads. If its constructor throws, the next
    // call tries to build it again.
    static const TFreeTypeMeasurer measurer;
    return measurer;
}

std::optional<std::string> UseRealFonts(THostLabel& document) {
    try {
        document.SetTextLayout(TextLayoutWith(DefaultTextMeasurer()));
        return std::nullopt;
    } catch (const EKELError& e) {
        return e.what();
    }
}

}  // namespace Kel::Host
