// `lavix barcode` for the linear symbologies.
#include <algorithm>
#include <array>
#include <cmath>

#include "barcode_tool.h"
#include "items/barcodes/barcode_symbol.h"
#include "items/barcodes/linear/barcode.h"
#include "svg/ex_svg.h"

namespace Kel::Tool::Barcode {

namespace {

using Kel::Types::TKELBarType;
using Kel::Types::TKELCheckType;
using Kel::Utils::TBarcode;

// How --check and --ratio act on a symbology.
enum class TCheck : std::uint8_t {
    Optional,  // --check adds the symbology's check character
    Scheme,    // --check adds a check digit of the --check-type scheme
    Built,     // the standard puts its check characters in every symbol
};

// One supported symbology: its command-line name, its encoder type, and the rule text used as the
// error message for bad input. It also records how --check and --check-type act on it, and whether
// --ratio applies.
struct TLinearName {
    const char* Name;
    TKELBarType Type;
    const char* Rule;
    TCheck Check;
    bool TwoWidths;  // wide elements follow --ratio
};

// The table order is the order LinearNames prints; Find and IsLinearName match names exactly.
constexpr std::array<TLinearName, 23> kLinear = {{
    {"ean13", TKELBarType::btEAN13, "EAN-13 takes exactly 13 digits, or up to 13 with --check", TCheck::Optional, false},
    {"ean8", TKELBarType::btEAN8, "EAN-8 takes exactly 8 digits, or up to 8 with --check", TCheck::Optional, false},
    {"upca", TKELBarType::btUPCA, "UPC-A takes exactly 12 digits, or up to 12 with --check", TCheck::Optional, false},
    {"upce0", TKELBarType::btUPCE0, "UPC-E takes exactly 8 digits, or up to 8 with --check",
     TCheck::Optional, false},
    {"code39", TKELBarType::btCODE39, "Code 39 takes letters, digits, space and $ % * + - . /", TCheck::Optional, true},
    {"code39ex", TKELBarType::btCODE39EX, "Code 39 full ASCII takes characters with codes 0 to 127", TCheck::Optional,
     true},
    {"code93", TKELBarType::btCODE93, "Code 93 takes capital letters, digits, space and $ % + - . /", TCheck::Built,
     false},
    {"code93ex", TKELBarType::btCODE93EX, "Code 93 full ASCII takes characters with codes 0 to 127", TCheck::Built,
     false},
    {"codabar", TKELBarType::btCODABAR, "Codabar takes digits and $ + - . / :", TCheck::Built, true},
    {"ean128a", TKELBarType::btEAN128A, "GS1-128 code set A takes characters with codes 0 to 95", TCheck::Built, false},
    {"ean128b", TKELBarType::btEAN128B, "GS1-128 code set B takes characters with codes 32 to 127", TCheck::Built,
     false},
    {"ean128c", TKELBarType::btEAN128C, "GS1-128 code set C takes digits (and parentheses with --ignore-parentheses)",
     TCheck::Built, false},
    {"ean128auto", TKELBarType::btEAN128AUTO, "GS1-128 takes characters of code sets A and B", TCheck::Built, false},
    {"code128a", TKELBarType::btCODE128A, "Code 128 code set A takes characters with codes 0 to 95", TCheck::Built,
     false},
    {"code128b", TKELBarType::btCODE128B, "Code 128 code set B takes characters with codes 32 to 127", TCheck::Built,
     false},
    {"code128c", TKELBarType::btCODE128C,
     "Code 128 code set C takes digits (and parentheses with --ignore-parentheses)", TCheck::Built, false},
    {"code128auto", TKELBarType::btCODE128AUTO,
     "Code 128 takes characters of code sets A and B and the function characters", TCheck::Built, false},
    {"inter_25", TKELBarType::btINTER_25, "Interleaved 2 of 5 takes digits only", TCheck::Scheme, true},
    {"indus_25", TKELBarType::btINDUS_25, "Industrial 2 of 5 takes digits only", TCheck::Scheme, true},
    {"matrix_25", TKELBarType::btMATRIX_25, "Matrix 2 of 5 takes digits only", TCheck::Scheme, true},
    {"code11", TKELBarType::btCODE11, "Code 11 takes digits and -", TCheck::Scheme, true},
    {"msi", TKELBarType::btMSI, "MSI Plessey takes digits only", TCheck::Scheme, true},
    {"postnet", TKELBarType::btPOSTNET, "POSTNET takes digits only", TCheck::Built, false},
}};

// No reader takes a longer linear symbol; the encoder refuses it.
constexpr std::size_t kMaxLinearText = 4096;

// Names a check scheme for warnings; "?" is returned for a value outside the listed enumerators.
const char* CheckName(TKELCheckType t) {
    switch (t) {
        case TKELCheckType::ctNone: return "none";
        case TKELCheckType::ctMod10: return "mod10";
        case TKELCheckType::ctMod10UPCE: return "mod10upce";
        case TKELCheckType::ctMod10Right: return "mod10right";
        case TKELCheckType::ctMod11: return "mod11";
        case TKELCheckType::ctMSI: return "msi";
        case TKELCheckType::ctMSI10: return "msi10";
    }
    return "?";
}

std::string Number(double value) { return Kel::Barcode::SvgMillimetres(value); }

// Throws for a name not in kLinear.
const TLinearName& Find(std::string_view name) {
    for (const auto& k : kLinear)
        if (name == k.Name) return k;
    throw TInvalidText("unknown symbology");
}

// What the encoder changes in the text on its way into the symbol.
void NoteTextChanges(const TLinearName& kind, const std::string& latin, const std::string& prepared,
                     const std::string& digitCtrl, std::vector<std::string>& warnings) {
    // Warns only when uppercasing changes the text, that is, when it holds small letters.
    if (kind.Type == TKELBarType::btCODE39 && TBarcode::UpperCase(latin) != latin)
        warnings.push_back("Code 39 has no small letters: " + Quoted(latin) + " is encoded as " +
                           Quoted(TBarcode::UpperCase(latin)));
    // Detects the added leading 0 by length: 3 digits plus a 1-digit check give 4, so a prepared
    // text of 5 means one character was put in front.
    if (kind.Type == TKELBarType::btINTER_25 && prepared.size() == latin.size() + digitCtrl.size() + 1)
        warnings.push_back("Interleaved 2 of 5 encodes digits in pairs: a leading 0 was added, the symbol holds " +
                           Quoted(prepared));
}

void NoteOptions(const TLinearName& kind, const TOptions& o, std::vector<std::string>& warnings) {
    if (o.Check && kind.Check == TCheck::Built)
        warnings.push_back(std::string("--check adds nothing to ") + kind.Name +
                           ": its standard puts its check characters in every symbol");
    if (o.CheckType) {
        // The effective scheme is only compared in the Scheme branch; other symbologies get the
        // fixed-check warning instead.
        const TKELCheckType used = TBarcode::EffectiveCheck(kind.Type, *o.CheckType);
        if (kind.Check != TCheck::Scheme)
            warnings.push_back(std::string("--check-type does not apply to ") + kind.Name +
                               ": its check character is fixed by its standard");
        else if (used != *o.CheckType)
            warnings.push_back(std::string("--check-type ") + CheckName(*o.CheckType) + " does not apply to " +
                               kind.Name + ": " + CheckName(used) + " was used");
    }
    if (o.Ratio && !kind.TwoWidths)
        warnings.push_back(std::string("--ratio does nothing for ") + kind.Name +
                           ": its elements are whole modules");
}

}  // namespace

bool IsLinearName(std::string_view name) {
    return std::any_of(kLinear.begin(), kLinear.end(), [&](const auto& k) { return name == k.Name; });
}

std::string LinearNames() {
    std::string out;
    // Names are joined with single spaces, with none leading or trailing.
    for (const auto& k : kLinear) out += std::string(out.empty() ? "" : " ") + k.Name;
    return out;
}

TSymbol Linear(const TOptions& o) {
    const TLinearName& kind = Find(o.Symbology);
    TSymbol s;
    // The byte position in the message is 1-based.
    if (auto at = InvalidUtf8At(o.Text))
        throw TInvalidText("the text is not UTF-8 (byte " + std::to_string(*at + 1) + ")");
    // The command line is UTF-8; the linear encoders take Latin-1.
    const auto latin = Kel::Barcode::Utf8ToLatin1(o.Text);
    // An empty optional means some character lies above U+00FF.
    if (!latin) throw TInvalidText(std::string(kind.Rule) + " (characters above U+00FF cannot be encoded)");
    if (latin->empty()) throw TInvalidText(std::string(kind.Rule) + "; the text is empty");
    // The length limit counts Latin-1 bytes, one per character.
    if (latin->size() > kMaxLinearText)
        throw TInvalidText("a linear symbol takes at most " + Grouped(kMaxLinearText) + " characters; this text has " +
                           Grouped(latin->size()));
    std::string digitCtrl;
    auto plan = Kel::Types::TKEL128AutoType::at128None;
    // mod10 is the scheme when --check-type is absent.
    const auto scheme = o.CheckType.value_or(TKELCheckType::ctMod10);
    // Validation comes before PrepareBarcode, so any rejected text gets the symbology's rule as
    // the message.
    if (!TBarcode::IsValidCode(*latin, kind.Type, o.Check, o.IgnoreParentheses)) throw TInvalidText(kind.Rule);
    const std::string prepared =
        TBarcode::PrepareBarcode(*latin, kind.Type, o.Check, o.IgnoreParentheses, false, digitCtrl, plan, scheme);
    const std::string pattern = TBarcode::FillBarPattern(prepared, kind.Type, plan, !o.NoText);
    // An empty result from either step is treated as text that cannot be encoded.
    if (prepared.empty() || pattern.empty())
        throw TInvalidText(std::string(kind.Rule) + "; this text cannot be encoded");
    // Warnings are collected only after encoding succeeded, so a failing text throws without them.
    NoteOptions(kind, o, s.Warnings);
    NoteTextChanges(kind, *latin, prepared, digitCtrl, s.Warnings);

    Kel::Barcode::TLinearLayoutInput in;
    in.CodeType = kind.Type;
    in.Pattern = pattern;
    in.Prepared = prepared;
    // People read GS1 identifiers with their parentheses, so the caption keeps them.
    in.Caption = *latin + digitCtrl;
    in.Valid = true;
    if (o.Module) {
        // Without --module, BarWidth keeps the layout input's default; a value below 120 is raised
        // and warned about.
        in.BarWidth = std::max(120, ToBase(*o.Module));
        if (in.BarWidth != ToBase(*o.Module)) s.Warnings.push_back("--module below 0.12 mm: 0.12 mm was used");
    }
    if (o.Height) {
        // Bar height is raised to at least 2000, with a warning.
        in.BarHeight = std::max(2000, ToBase(*o.Height));
        if (in.BarHeight != ToBase(*o.Height)) s.Warnings.push_back("--height below 2 mm: 2 mm was used");
    }
    if (o.Ratio) {
        float low = 0, high = 0;
        // The ratio is clamped to the symbology's range. The warning is given only for two-width
        // symbologies, because NoteOptions already warned about the others.
        TBarcode::RatioRange(kind.Type, low, high);
        in.Factor = static_cast<float>(std::clamp(*o.Ratio, static_cast<double>(low), static_cast<double>(high)));
        if (kind.TwoWidths && static_cast<double>(in.Factor) != *o.Ratio)
            s.Warnings.push_back(std::string("--ratio of ") + kind.Name + " is kept within " + Number(low) + " and " +
                                 Number(high) + ": " + Number(in.Factor) + " was used");
    }
    // EAN-13's standard asks 11 modules left of the symbol, where its first digit stands.
    const int quiet = o.QuietZone.value_or(kind.Type == TKELBarType::btEAN13 ? 11 : 10);
    in.PaddingX = quiet * in.BarWidth;
    in.ShowNumber = !o.NoText;
    // Without --text-distance, Distance keeps its default, which the height below still adds.
    if (o.TextDistance) in.Distance = ToBase(*o.TextDistance);
    // 3000 is the font size when --font-size is absent; Ascent and Descent then keep the layout
    // defaults.
    std::int32_t fontSize = 3000;
    if (o.FontSize) {
        fontSize = std::max(1000, ToBase(*o.FontSize));
        if (fontSize != ToBase(*o.FontSize)) s.Warnings.push_back("--font-size below 1 mm: 1 mm was used");
        // The line keeps the proportions of the default font's metrics.
        in.Ascent = static_cast<std::int32_t>(std::lround(2716.0 * fontSize / 3000.0));
        in.Descent = static_cast<std::int32_t>(std::lround(636.0 * fontSize / 3000.0));
    }
    const auto layout = Kel::Barcode::LayoutLinear(in);

    const std::string fill = " fill=\"#000000\"";
    // The family is escaped for SVG text and defaults to Arial; the size is written through
    // Millimetres.
    const std::string font = " font-family=\"" + Kel::Utils::TExSVG::ScapeText(o.FontFamily.value_or("Arial")) +
                             "\" font-size=\"" + Millimetres(fontSize) + "\"" + fill;
    // Pattern gets a trailing newline.
    s.Pattern = pattern + "\n";
    s.Width = layout.Width;
    // The layout's height leaves the gap above the text out.
    s.Height = layout.Height + (in.ShowNumber ? in.Distance : 0);
    // Elements are placed at the origin, since the padding is already inside the layout.
    s.Elements = Kel::Barcode::LinearElements(layout, 0, 0, Millimetres, fill, font);
    return s;
}

}  // namespace Kel::Tool::Barcode
