// `lavix barcode`: one symbol as an SVG document or as its pattern.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <cerrno>
#include <cstring>

#include "barcode_tool.h"
#include "commands.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Barcode;

// Printed to out as it stands on --help, with exit 0; Parse returns at --help before any other
// argument is checked.
constexpr const char* kHelp =
    "usage: lavix barcode SYMBOLOGY TEXT [options]\n"
    "       lavix barcode SYMBOLOGY --text-file FILE [options]\n"
    "  SYMBOLOGY  ean13 ean8 upca upce0 code39 code39ex code93 code93ex codabar\n"
    "             ean128a ean128b ean128c ean128auto code128a code128b code128c\n"
    "             code128auto inter_25 indus_25 matrix_25 code11 msi postnet,\n"
    "             or qrcode pdf417 datamatrix\n"
    "  TEXT       the text, UTF-8; - reads it from standard input\n"
    "  --text-file FILE      read the text from FILE (up to 64 KiB); from a file or\n"
    "                        standard input one final line end is not part of the text\n"
    "  --strict              refuse (exit 2, nothing written) where the symbol would\n"
    "                        differ from the request; without it a warning says how\n"
    "  --module MM           module width in millimetres (default 0.3; linear at least 0.12)\n"
    "  --height MM           bar height (linear, default 10, at least 2), row height\n"
    "                        (pdf417, default 2 modules, at least 0.26) or module height\n"
    "                        (qrcode, at least 0.19; datamatrix)\n"
    "  --quiet-zone N        light margin in modules on each side: default 10 for linear\n"
    "                        symbols (11 for ean13, whose first digit stands in it),\n"
    "                        4 for qrcode, 2 for pdf417 and 1 for datamatrix, all around\n"
    "  --format F            svg (default): an SVG document; pattern: the bar pattern\n"
    "                        of a linear symbol or the module matrix of a 2-D one\n"
    "  -o FILE               write to FILE whole or not at all (default, or -, standard output)\n"
    "linear symbols:\n"
    "  --check               add the check character (ean/upc: the text may leave it out)\n"
    "  --check-type T        scheme of that character for inter_25 indus_25 matrix_25\n"
    "                        and msi: mod10 (default), mod10right, msi, msi10\n"
    "                        (msi takes msi or msi10; code11 always uses mod11)\n"
    "  --ratio R             wide-to-narrow ratio of code39 code39ex codabar code11 msi\n"
    "                        and the 2 of 5 symbologies (default 3; 2 to 3 for code39,\n"
    "                        inter_25 and indus_25, 2.25 to 3 for matrix_25, else 1 to 6)\n"
    "  --ignore-parentheses  drop the parentheses around GS1 application identifiers\n"
    "  --no-text             no human-readable text under the symbol\n"
    "  --text-distance MM    gap between the bars and the text (default 0)\n"
    "  --font FAMILY         font family of the text (default Arial)\n"
    "  --font-size MM        text height (default 3, at least 1)\n"
    "qrcode (always error correction level L):\n"
    "  --encoding E          automatic (default): numeric, alphanumeric or bytes as the\n"
    "                        text needs, Latin-1 bytes when every character is below\n"
    "                        U+0100, else EF BB BF and the UTF-8 bytes;\n"
    "                        numeric: digits only; alphanumeric: 0-9 A-Z space $%*+-./:\n"
    "                        only; iso88591: Latin-1 bytes, characters above U+00FF\n"
    "                        left out (these three drop what they cannot carry);\n"
    "                        utf8nobom: the bytes EF BB BF, then the UTF-8 bytes;\n"
    "                        utf8bom: the UTF-8 bytes alone (the two names are historic)\n"
    "pdf417 (any bytes, up to 928 codewords; see docs/BARCODES.md):\n"
    "  --level L             error correction level 0 to 8, or auto (default: 2 to 5\n"
    "                        by the amount of data)\n"
    "  --columns N           data columns, 1 to 30 (default automatic)\n"
    "  --rows N              rows, 3 to 90 (default automatic)\n"
    "  --truncated           the truncated form, without right row indicators\n"
    "datamatrix:\n"
    "  --size S              auto (default, the smallest square), rectangle (the smallest\n"
    "                        rectangle), or one of 10x10 12x12 ... 144x144, 8x18 8x32\n"
    "                        12x26 12x36 16x36 16x48\n"
    "PDF417 and Data Matrix hold Latin-1: characters above U+00FF are written as their\n"
    "UTF-8 bytes, with a warning.\n"
    "exit: 0 written, 1 the output could not be written, 2 wrong arguments, a text the\n"
    "symbology cannot hold, or a warning under --strict\n";

// The most any symbol holds is a few thousand bytes.
constexpr std::size_t kMaxTextFile = 64 * 1024;

// Bit flags so that one option row can name several families; kAny is 1|2|4|8 = 15, and Parse
// tests a row's Families against the symbology's single flag with &.
enum TFamily : unsigned { kLinear = 1, kQr = 2, kPdf = 4, kDm = 8, kAny = 15 };

// One row per option name as typed on the command line.
struct TOptionName {
    const char* Name;
    // When set, Parse takes the next argument as the value whatever it looks like, so "-o
    // --strict" writes to a file named --strict.
    bool TakesValue;
    unsigned Families;
    // Only rows limited to some families need this text; the kAny rows never fail the family test,
    // so theirs stays empty.
    const char* Applies;  // for the message when used with another family
};

// Names are matched exactly, with no "--name=value" form; an argument not found here is positional
// or refused as unknown.
constexpr TOptionName kOptionNames[] = {
    {"--help", false, kAny, ""},
    {"--strict", false, kAny, ""},
    {"--text-file", true, kAny, ""},
    {"--module", true, kAny, ""},
    {"--height", true, kAny, ""},
    {"--quiet-zone", true, kAny, ""},
    {"--format", true, kAny, ""},
    {"-o", true, kAny, ""},
    {"--check", false, kLinear, "linear symbols"},
    {"--check-type", true, kLinear, "linear symbols"},
    {"--ratio", true, kLinear, "linear symbols"},
    {"--ignore-parentheses", false, kLinear, "linear symbols"},
    {"--no-text", false, kLinear, "linear symbols"},
    {"--text-distance", true, kLinear, "linear symbols"},
    {"--font", true, kLinear, "linear symbols"},
    {"--font-size", true, kLinear, "linear symbols"},
    {"--encoding", true, kQr, "qrcode"},
    {"--level", true, kPdf, "pdf417"},
    {"--columns", true, kPdf, "pdf417"},
    {"--rows", true, kPdf, "pdf417"},
    {"--truncated", false, kPdf, "pdf417"},
    {"--size", true, kDm, "datamatrix"},
};

// Thrown for every argument error; RunBarcode catches it, prints the message with a pointer to
// --help, and exits with kExitUsage.
class TUsage {
public:
    explicit TUsage(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

// from_chars must consume the whole string, so "1.5mm" or " 2" is refused, and NaN or infinity is
// refused by isfinite. lowIncluded decides whether low itself passes: with low 0 and lowIncluded
// false, "0" is refused but "0.001" is accepted.
std::optional<double> ParseNumber(const std::string& text, double low, double high, bool lowIncluded) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, value);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) return std::nullopt;
    if (value < low || (!lowIncluded && value == low) || value > high) return std::nullopt;
    return value;
}

// Lengths run up to 1000 mm; zero is allowed only where the caller asks, which here is
// --text-distance alone.
double Length(const std::string& option, const std::string& value, bool zeroAllowed = false) {
    const auto v = ParseNumber(value, 0, 1000, zeroAllowed);
    if (!v)
        throw TUsage(option + " needs a length in millimetres " + (zeroAllowed ? "from 0" : "above 0") +
                     " and up to 1000, not '" + value + "'");
    return *v;
}

// "3.0" is refused because parsing stops at the dot, and a number past int's range fails with an
// error code before the range test.
int Whole(const std::string& option, const std::string& value, int low, int high) {
    int v = 0;
    const char* end = value.data() + value.size();
    const auto res = std::from_chars(value.data(), end, v);
    if (res.ec != std::errc() || res.ptr != end || v < low || v > high)
        throw TUsage(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not '" + value + "'");
    return v;
}

// Linear search over the table; on a miss the message lists every name in table order, e.g.
// "unknown format 'png' (svg, pattern)". substr(2) drops the leading "--" that every caller's
// option name has.
template <typename T, std::size_t N>
T Named(const std::string& option, const std::string& value, const std::array<std::pair<const char*, T>, N>& names) {
    std::string all;
    for (const auto& [name, v] : names) {
        if (value == name) return v;
        all += std::string(all.empty() ? "" : ", ") + name;
    }
    throw TUsage("unknown " + option.substr(2) + " '" + value + "' (" + all + ")");
}

// Called only after the positional count is checked, so an unknown symbology is reported before
// any option's family is tested.
unsigned FamilyOf(const std::string& symbology) {
    if (symbology == "qrcode") return kQr;
    if (symbology == "pdf417") return kPdf;
    if (symbology == "datamatrix") return kDm;
    if (IsLinearName(symbology)) return kLinear;
    throw TUsage("unknown symbology '" + symbology + "'");
}

// A text from a file or standard input, without the line end that ends a file.
std::string ReadText(std::istream& in, const std::string& source) {
    // Read in 4096-byte chunks; the condition also accepts the last short read, where read fails
    // but gcount still counts the bytes it got.
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // The size is checked after each chunk, so at most one chunk beyond 64 KiB is held before
        // refusing. The line end is removed afterwards, so 64 KiB of text plus "\n" is refused.
        if (text.size() > kMaxTextFile)
            throw TUsage(source + " holds more than 64 KiB: no symbol takes a text that long");
    }
    // Every read loop ends in eof and fail; only bad() marks a real read error.
    if (in.bad()) throw TUsage("cannot read " + source);
    // Only one line end goes: "abc\n\n" becomes "abc\n". "\r\n" is tested first so that no lone CR
    // is left behind.
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    else if (text.ends_with('\n')) text.pop_back();
    return text;
}

// Switches ignore v; a repeated option overwrites the earlier value. --help and --text-file are
// handled by Parse and never arrive here.
void SetOption(TOptions& o, const std::string& arg, const std::string& v) {
    using Kel::Types::TKELCheckType;
    using Kel::Qrcode::TQRCodeEncoding;
    using Kel::Pdf417::TKELPdf417CorrectionLevel;
    if (arg == "--check") o.Check = true;
    else if (arg == "--ignore-parentheses") o.IgnoreParentheses = true;
    else if (arg == "--no-text") o.NoText = true;
    else if (arg == "--truncated") o.Truncated = true;
    else if (arg == "--strict") o.Strict = true;
    else if (arg == "-o") o.Output = v;
    else if (arg == "--module") o.Module = Length(arg, v);
    else if (arg == "--height") o.Height = Length(arg, v);
    else if (arg == "--text-distance") o.TextDistance = Length(arg, v, true);
    else if (arg == "--font-size") o.FontSize = Length(arg, v);
    else if (arg == "--quiet-zone") o.QuietZone = Whole(arg, v, 0, 100);
    else if (arg == "--columns") o.Columns = Whole(arg, v, 1, 30);
    else if (arg == "--rows") o.Rows = Whole(arg, v, 3, 90);
    else if (arg == "--ratio") {
        // Only the range 0 < r ≤ 100 is checked here; the help text's narrower ranges per
        // symbology are not tested in this function.
        const auto r = ParseNumber(v, 0, 100, false);
        if (!r) throw TUsage("--ratio needs a number above 0 and up to 100, not '" + v + "'");
        o.Ratio = r;
    } else if (arg == "--font") {
        // The size limit counts bytes, not characters. Any byte below 0x20 is refused, tabs and
        // line ends included, as is invalid UTF-8.
        if (v.empty() || v.size() > 100 || v.find_first_of("\t\n\r") != std::string::npos ||
            InvalidUtf8At(v) || std::any_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            throw TUsage("--font needs a family name of 1 to 100 characters, UTF-8, on one line");
        o.FontFamily = v;
    } else if (arg == "--format") {
        // true selects the Pattern text instead of the SVG document in RunBarcode.
        static constexpr std::array<std::pair<const char*, bool>, 2> names = {{{"svg", false}, {"pattern", true}}};
        o.Pattern = Named(arg, v, names);
    } else if (arg == "--encoding") {
        static constexpr std::array<std::pair<const char*, TQRCodeEncoding>, 6> names = {{
            {"automatic", TQRCodeEncoding::Automatic}, {"numeric", TQRCodeEncoding::Numeric},
            {"alphanumeric", TQRCodeEncoding::Alphanumeric}, {"iso88591", TQRCodeEncoding::ISO88591},
            {"utf8nobom", TQRCodeEncoding::UTF8NoBOM}, {"utf8bom", TQRCodeEncoding::UTF8BOM},
        }};
        o.Encoding = Named(arg, v, names);
    } else if (arg == "--check-type") {
        // All six names map here, whatever the linear symbology, including mod10upce and mod11,
        // which the help text does not list.
        static constexpr std::array<std::pair<const char*, TKELCheckType>, 6> names = {{
            {"mod10", TKELCheckType::ctMod10}, {"mod10right", TKELCheckType::ctMod10Right},
            {"mod10upce", TKELCheckType::ctMod10UPCE}, {"mod11", TKELCheckType::ctMod11},
            {"msi", TKELCheckType::ctMSI}, {"msi10", TKELCheckType::ctMSI10},
        }};
        o.CheckType = Named(arg, v, names);
    } else if (arg == "--level") {
        // Anything but "auto" goes through Whole, so "9" or "x" is refused with the 0 to 8 range.
        if (v == "auto") o.Level = TKELPdf417CorrectionLevel::Auto;
        else o.Level = static_cast<TKELPdf417CorrectionLevel>(Whole(arg, v, 0, 8));
    } else if (arg == "--size") {
        using namespace Kel::Datamatrix;
        // auto and rectangle set only the shape and leave DmSize as it stands; a named size sets
        // only DmSize and keeps the shape.
        if (v == "auto") {
            o.DmShape = TECC200Shape::ecc200_Square;
        } else if (v == "rectangle") {
            o.DmShape = TECC200Shape::ecc200_Rectangle;
        } else if (const auto size = DataMatrixSize(v)) {
            o.DmSize = *size;
        } else {
            throw TUsage("unknown size '" + v + "' (auto, rectangle, 10x10 ... 144x144, 8x18 ... 16x48)");
        }
    }
}

// The options and the text; what was given for another family of symbols is
// refused, not ignored.
TOptions Parse(CommandArgs args, bool& help) {
    // Options may come before, between or after the positionals, so family checks wait until the
    // symbology is known.
    TOptions o;
    std::vector<std::string> positional;
    std::optional<std::string> textFile;
    std::vector<const TOptionName*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const TOptionName* option = nullptr;
        for (const auto& n : kOptionNames)
            if (arg == n.Name) option = &n;
        if (!option) {
            // A word with one dash is taken as a positional while fewer than two are held, so
            // "code39 -ABC" takes -ABC as the text. A word with two dashes is always refused, and
            // "-" alone is positional, meaning standard input.
            const bool looksLikeOption = arg.size() > 1 && arg[0] == '-';
            if (looksLikeOption && (positional.size() >= 2 || arg[1] == '-'))
                throw TUsage("unknown argument '" + arg + "'");
            positional.push_back(arg);
            continue;
        }
        // Returns at once: arguments after --help are not checked, while errors before it have
        // already thrown.
        if (arg == "--help") {
            help = true;
            return o;
        }
        if (option->TakesValue && i + 1 >= args.size()) throw TUsage(arg + " needs a value");
        const std::string value = option->TakesValue ? args[++i] : std::string();
        // Each given option is remembered for the family check after the loop.
        given.push_back(option);
        if (arg == "--text-file") textFile = value;
        else SetOption(o, arg, value);
    }
    // With --text-file only the symbology may be positional; a TEXT given as well is refused.
    const std::size_t wanted = textFile ? 1 : 2;
    if (positional.size() != wanted)
        throw TUsage(textFile ? "needs a symbology, and the text from --text-file only"
                              : "needs a symbology and a text");
    o.Symbology = positional[0];
    const unsigned family = FamilyOf(o.Symbology);
    // For example, "qrcode X --ratio 2" gives "--ratio applies to linear symbols only".
    for (const TOptionName* n : given)
        if (!(n->Families & family)) throw TUsage(std::string(n->Name) + " applies to " + n->Applies + " only");
    if (o.CheckType && !o.Check) throw TUsage("--check-type goes with --check");
    if (textFile) {
        // The text is read only after every argument check, so wrong arguments never consume
        // standard input. Binary mode keeps CR bytes for ReadText to judge.
        std::ifstream in(*textFile, std::ios::binary);
        if (!in) throw TUsage("cannot read " + *textFile + ": " + std::strerror(errno));
        o.Text = ReadText(in, *textFile);
    } else if (positional[1] == "-") {
        o.Text = ReadText(std::cin, "standard input");
    } else {
        o.Text = positional[1];
    }
    return o;
}

// Any other name has already passed FamilyOf as a linear symbology.
TSymbol Build(const TOptions& o) {
    if (o.Symbology == "qrcode") return QRCode(o);
    if (o.Symbology == "pdf417") return Pdf417(o);
    if (o.Symbology == "datamatrix") return DataMatrix(o);
    return Linear(o);
}

// The order is parse, build, warnings, --strict, output; a usage or text error or a --strict
// refusal exits kExitUsage before anything is written.
int RunBarcode(CommandArgs args, std::ostream& out, std::ostream& err) {
    TOptions o;
    try {
        bool help = false;
        o = Parse(args, help);
        if (help) {
            out << kHelp;
            return kExitOk;
        }
    } catch (const TUsage& e) {
        err << "lavix barcode: " << e.Message << "\ntry 'lavix barcode --help'\n";
        return kExitUsage;
    }

    TSymbol symbol;
    try {
        symbol = Build(o);
    } catch (const TInvalidText& e) {
        err << "lavix barcode: invalid text for " << o.Symbology << ": " << e.Message << "\n";
        return kExitUsage;
    }
    // Warnings are printed even under --strict, before the refusal, so the user sees what would
    // differ.
    for (const auto& w : symbol.Warnings) err << "lavix barcode: warning: " << w << "\n";
    if (o.Strict && !symbol.Warnings.empty()) {
        err << "lavix barcode: --strict: nothing written, the symbol would differ from the request\n";
        return kExitUsage;
    }

    // Only the selected form is built; with --format pattern, SvgDocument is never called.
    const std::string content = o.Pattern ? symbol.Pattern : SvgDocument(symbol);
    if (o.Output == "-") {
        // Cleared so that a nonzero errno afterwards comes from this write; a failure that sets
        // none is reported as EIO.
        errno = 0;
        out << content;
        out.flush();
        if (out) return kExitOk;
        err << "lavix barcode: cannot write standard output: " << std::strerror(errno ? errno : EIO) << "\n";
        return kExitFailure;
    }
    std::string error;
    // Any other path goes through WriteWhole, and its reason goes to err with exit kExitFailure.
    if (!WriteWhole(o.Output, content, error)) {
        err << "lavix barcode: " << error << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

// The command is registered while static objects are initialised, before any command runs.
const bool kRegistered = RegisterCommand(
    {"barcode", "write a barcode symbol as SVG or as its bar pattern or module matrix", &RunBarcode});

}  // namespace
