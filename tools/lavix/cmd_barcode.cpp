// `lavix barcode`: one symbol as an SVG document or as its pattern.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "commands.h"
#include "core/errors.h"
#include "items/barcodes/barcode_symbol.h"
#include "items/barcodes/datamatrix/dm_ecc200.h"
#include "items/barcodes/linear/barcode.h"
#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/qrcode/qr_encoder.h"

namespace {

using namespace LavixTool;
using Kel::Types::TKELBarType;

constexpr const char* kUsage =
    "usage: lavix barcode SYMBOLOGY TEXT [--check] [--ignore-parentheses]\n"
    "         [--encoding automatic|numeric|alphanumeric|iso88591|utf8nobom|utf8bom]\n"
    "         [--module MM] [--height MM] [--no-text] [--format svg|pattern] [-o FILE]\n"
    "  SYMBOLOGY  ean13 ean8 upca upce0 code39 code39ex code93 code93ex codabar\n"
    "             ean128a ean128b ean128c ean128auto code128a code128b code128c\n"
    "             code128auto inter_25 indus_25 matrix_25 code11 msi postnet,\n"
    "             or qrcode pdf417 datamatrix\n"
    "  --check               add the check character (linear symbols)\n"
    "  --ignore-parentheses  drop the parentheses around GS1 application identifiers\n"
    "  --encoding E          character set of a QR Code (default automatic)\n"
    "  --module MM           module width in millimetres (default 0.3)\n"
    "  --height MM           bar height (linear, default 10), row height (pdf417)\n"
    "                        or module height (qrcode, datamatrix)\n"
    "  --no-text             no human-readable text under a linear symbol\n"
    "  --format F            svg (default): an SVG document; pattern: the bar pattern\n"
    "                        of a linear symbol or the module matrix of a 2-D one\n"
    "  -o FILE               write to FILE (default, or -, standard output)\n";

struct TLinearName {
    const char* Name;
    TKELBarType Type;
    const char* Rule;
};

constexpr std::array<TLinearName, 23> kLinear = {{
    {"ean13", TKELBarType::btEAN13, "EAN-13 takes exactly 13 digits, or up to 13 with --check"},
    {"ean8", TKELBarType::btEAN8, "EAN-8 takes exactly 8 digits, or up to 8 with --check"},
    {"upca", TKELBarType::btUPCA, "UPC-A takes exactly 12 digits, or up to 12 with --check"},
    {"upce0", TKELBarType::btUPCE0, "UPC-E takes exactly 8 digits, or up to 8 with --check"},
    {"code39", TKELBarType::btCODE39, "Code 39 takes letters, digits, space and $ % * + - . /"},
    {"code39ex", TKELBarType::btCODE39EX, "Code 39 full ASCII takes characters with codes 0 to 127"},
    {"code93", TKELBarType::btCODE93, "Code 93 takes capital letters, digits, space and $ % + - . /"},
    {"code93ex", TKELBarType::btCODE93EX, "Code 93 full ASCII takes characters with codes 0 to 127"},
    {"codabar", TKELBarType::btCODABAR, "Codabar takes digits and $ + - . / :"},
    {"ean128a", TKELBarType::btEAN128A, "GS1-128 code set A takes characters with codes 0 to 95"},
    {"ean128b", TKELBarType::btEAN128B, "GS1-128 code set B takes characters with codes 32 to 127"},
    {"ean128c", TKELBarType::btEAN128C,
     "GS1-128 code set C takes digits (and parentheses with --ignore-parentheses)"},
    {"ean128auto", TKELBarType::btEAN128AUTO, "GS1-128 takes characters of code sets A and B"},
    {"code128a", TKELBarType::btCODE128A, "Code 128 code set A takes characters with codes 0 to 95"},
    {"code128b", TKELBarType::btCODE128B, "Code 128 code set B takes characters with codes 32 to 127"},
    {"code128c", TKELBarType::btCODE128C,
     "Code 128 code set C takes digits (and parentheses with --ignore-parentheses)"},
    {"code128auto", TKELBarType::btCODE128AUTO,
     "Code 128 takes characters of code sets A and B and the function characters"},
    {"inter_25", TKELBarType::btINTER_25, "Interleaved 2 of 5 takes digits only"},
    {"indus_25", TKELBarType::btINDUS_25, "Industrial 2 of 5 takes digits only"},
    {"matrix_25", TKELBarType::btMATRIX_25, "Matrix 2 of 5 takes digits only"},
    {"code11", TKELBarType::btCODE11, "Code 11 takes digits and -"},
    {"msi", TKELBarType::btMSI, "MSI Plessey takes digits only"},
    {"postnet", TKELBarType::btPOSTNET, "POSTNET takes digits only"},
}};

struct TOptions {
    std::string Symbology;
    std::string Text;
    bool Check = false;
    bool IgnoreParentheses = false;
    std::optional<Kel::Qrcode::TQRCodeEncoding> Encoding;
    std::optional<double> Module;
    std::optional<double> Height;
    bool NoText = false;
    bool Pattern = false;
    std::string Output = "-";
};

// A symbol ready to print: its SVG elements and size, or its pattern text.
struct TSymbol {
    std::vector<std::string> Elements;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::string Pattern;
};

class TInvalidText {
public:
    explicit TInvalidText(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

std::optional<double> ParseMillimetres(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, value);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value) || value <= 0 || value > 1000)
        return std::nullopt;
    return value;
}

std::int32_t ToBase(double mm) { return static_cast<std::int32_t>(std::lround(mm * 1000.0)); }

std::string Number(double base) { return Kel::Barcode::SvgMillimetres(base / 1000.0); }

const std::string kFill = " fill=\"#000000\"";

TSymbol Linear(const TLinearName& kind, const TOptions& o) {
    using Kel::Utils::TBarcode;
    // The command line is UTF-8; the linear encoders take Latin-1.
    const auto latin = Kel::Barcode::Utf8ToLatin1(o.Text);
    if (!latin) throw TInvalidText(std::string(kind.Rule) + " (characters above U+00FF cannot be encoded)");
    if (!TBarcode::IsValidCode(*latin, kind.Type, o.Check, o.IgnoreParentheses))
        throw TInvalidText(kind.Rule);
    std::string digitCtrl;
    auto plan = Kel::Types::TKEL128AutoType::at128None;
    const std::string prepared =
        TBarcode::PrepareBarcode(*latin, kind.Type, o.Check, o.IgnoreParentheses, false, digitCtrl, plan);
    const std::string pattern = TBarcode::FillBarPattern(prepared, kind.Type, plan, !o.NoText);
    if (prepared.empty() || pattern.empty()) throw TInvalidText(std::string(kind.Rule) + "; this text cannot be encoded");

    Kel::Barcode::TLinearLayoutInput in;
    in.CodeType = kind.Type;
    in.Pattern = pattern;
    in.Prepared = prepared;
    // People read GS1 identifiers with their parentheses, so the caption keeps them.
    in.Caption = *latin + digitCtrl;
    in.Valid = true;
    if (o.Module) in.BarWidth = std::max(120, ToBase(*o.Module));
    if (o.Height) in.BarHeight = std::max(2000, ToBase(*o.Height));
    in.ShowNumber = !o.NoText;
    const auto layout = Kel::Barcode::LayoutLinear(in);

    TSymbol s;
    s.Pattern = pattern + "\n";
    s.Width = layout.Width;
    s.Height = layout.Height;
    s.Elements = Kel::Barcode::LinearElements(layout, 0, 0, Number, kFill,
                                               " font-family=\"Arial\" font-size=\"3\"" + kFill);
    return s;
}

TSymbol Matrix(const Kel::Barcode::TModuleRows& rows, std::int32_t moduleW, std::int32_t moduleH,
               std::int32_t padX, std::int32_t padY) {
    TSymbol s;
    s.Pattern = Kel::Barcode::MatrixText(rows);
    const std::size_t cols = rows.empty() ? 0 : rows.front().size();
    s.Width = 2 * static_cast<std::int64_t>(padX) + static_cast<std::int64_t>(cols) * moduleW;
    s.Height = 2 * static_cast<std::int64_t>(padY) + static_cast<std::int64_t>(rows.size()) * moduleH;
    s.Elements = Kel::Barcode::MatrixRowPaths(rows, padX, padY, moduleW, moduleH, Number, kFill);
    return s;
}

TSymbol QRCode(const TOptions& o) {
    using namespace Kel::Qrcode;
    TQRCode qr;
    try {
        TEncoder::Encode(o.Text, o.Encoding.value_or(TQRCodeEncoding::Automatic), TErrorCorrectionLevel(), qr);
    } catch (const Kel::EKELError&) {
        qr.Clear();
    }
    if (qr.Matrix.IsEmpty())
        throw TInvalidText("a QR Code holds at most the capacity of version 40 at level L");
    Kel::Barcode::TModuleRows rows(static_cast<std::size_t>(qr.Matrix.Height()));
    for (int y = 0; y < qr.Matrix.Height(); ++y)
        for (int x = 0; x < qr.Matrix.Width(); ++x) rows[y].push_back(qr.Matrix.Get(x, y) == 1 ? 1 : 0);
    const std::int32_t m = o.Module ? std::max(1, ToBase(*o.Module)) : 300;
    const std::int32_t h = o.Height ? std::max(190, ToBase(*o.Height)) : std::max(190, m);
    return Matrix(rows, m, h, 2000, 2000);
}

TSymbol Pdf417(const TOptions& o) {
    using namespace Kel::Pdf417;
    TPDF417 encoder;
    TCodeWords words{};
    if (!encoder.Build(words, o.Text, TKELPdf417CorrectionLevel::Auto)) {
        std::string why = encoder.FaultText();
        throw TInvalidText("PDF417 takes 1 to about 1850 printable ASCII characters (codes 32 to 126)" +
                           (why.empty() ? std::string() : ": " + why));
    }
    TPdf417Matrix matrix;
    encoder.Modules(words, false, matrix);
    Kel::Barcode::TModuleRows rows(static_cast<std::size_t>(matrix.fHeight));
    for (int y = 0; y < matrix.fHeight; ++y)
        for (int x = 0; x < matrix.fWidth; ++x) rows[y].push_back(matrix.Bar(x, y) ? 1 : 0);
    const std::int32_t m = o.Module ? std::max(1, ToBase(*o.Module)) : 300;
    const std::int32_t h = o.Height ? std::max(260, ToBase(*o.Height)) : std::max(260, 2 * m);
    return Matrix(rows, m, h, 3000, 0);
}

TSymbol DataMatrix(const TOptions& o) {
    using namespace Kel::Datamatrix;
    std::vector<std::uint8_t> modules;
    int r = 0, c = 0;
    try {
        CalcECC200({reinterpret_cast<const std::uint8_t*>(o.Text.data()), o.Text.size()},
                   TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square, modules, r, c);
    } catch (const Kel::EKELError& e) {
        throw TInvalidText(std::string("a Data Matrix holds at most 1558 data codewords (144x144): ") + e.what());
    }
    Kel::Barcode::TModuleRows rows(static_cast<std::size_t>(r));
    for (int y = 0; y < r; ++y)
        rows[y].assign(modules.begin() + static_cast<std::ptrdiff_t>(y) * c,
                       modules.begin() + static_cast<std::ptrdiff_t>(y + 1) * c);
    const std::int32_t m = o.Module ? std::max(1, ToBase(*o.Module)) : 300;
    const std::int32_t h = o.Height ? std::max(1, ToBase(*o.Height)) : m;
    return Matrix(rows, m, h, 2000, 2000);
}

std::string SvgDocument(const TSymbol& s) {
    const std::string w = Number(static_cast<double>(s.Width));
    const std::string h = Number(static_cast<double>(s.Height));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "mm\" height=\"" + h +
                      "mm\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // A scanner needs light quiet zones, whatever the page behind.
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n";
    for (const auto& e : s.Elements) out += e + "\n";
    out += "</svg>\n";
    return out;
}

// Whole or nothing: a temporary file beside the target, renamed at the end.
bool WriteWhole(const std::string& path, const std::string& content, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + path;
            return false;
        }
        f << content;
        f.flush();
        if (!f) {
            f.close();
            std::error_code ec;
            fs::remove(temp, ec);
            error = "cannot write " + path;
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

int RunBarcode(CommandArgs args, std::ostream& out, std::ostream& err) {
    TOptions o;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--encoding" || arg == "--module" || arg == "--height" ||
                                arg == "--format" || arg == "-o";
        if (takesValue && i + 1 >= args.size()) {
            err << "lavix barcode: " << arg << " needs a value\n" << kUsage;
            return kExitUsage;
        }
        if (arg == "--help") {
            out << kUsage;
            return kExitOk;
        } else if (arg == "--check") {
            o.Check = true;
        } else if (arg == "--ignore-parentheses") {
            o.IgnoreParentheses = true;
        } else if (arg == "--no-text") {
            o.NoText = true;
        } else if (arg == "--encoding") {
            using Kel::Qrcode::TQRCodeEncoding;
            const std::string& v = args[++i];
            static const std::array<std::pair<const char*, TQRCodeEncoding>, 6> names = {{
                {"automatic", TQRCodeEncoding::Automatic}, {"numeric", TQRCodeEncoding::Numeric},
                {"alphanumeric", TQRCodeEncoding::Alphanumeric}, {"iso88591", TQRCodeEncoding::ISO88591},
                {"utf8nobom", TQRCodeEncoding::UTF8NoBOM}, {"utf8bom", TQRCodeEncoding::UTF8BOM},
            }};
            for (const auto& [name, value] : names)
                if (v == name) o.Encoding = value;
            if (!o.Encoding) {
                err << "lavix barcode: unknown encoding '" << v << "'\n" << kUsage;
                return kExitUsage;
            }
        } else if (arg == "--module" || arg == "--height") {
            const auto v = ParseMillimetres(args[++i]);
            if (!v) {
                err << "lavix barcode: " << arg << " needs a length in millimetres above 0 and up to 1000, not '"
                    << args[i] << "'\n";
                return kExitUsage;
            }
            (arg == "--module" ? o.Module : o.Height) = v;
        } else if (arg == "--format") {
            const std::string& v = args[++i];
            if (v != "svg" && v != "pattern") {
                err << "lavix barcode: unknown format '" << v << "'\n" << kUsage;
                return kExitUsage;
            }
            o.Pattern = v == "pattern";
        } else if (arg == "-o") {
            o.Output = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-' && positional.size() >= 2) {
            err << "lavix barcode: unknown argument '" << arg << "'\n" << kUsage;
            return kExitUsage;
        } else if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') {
            err << "lavix barcode: unknown argument '" << arg << "'\n" << kUsage;
            return kExitUsage;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        err << "lavix barcode: needs a symbology and a text\n" << kUsage;
        return kExitUsage;
    }
    o.Symbology = positional[0];
    o.Text = positional[1];

    const bool isQr = o.Symbology == "qrcode";
    if (o.Encoding && !isQr) {
        err << "lavix barcode: --encoding applies to qrcode only\n";
        return kExitUsage;
    }

    TSymbol symbol;
    try {
        if (isQr) {
            symbol = QRCode(o);
        } else if (o.Symbology == "pdf417") {
            symbol = Pdf417(o);
        } else if (o.Symbology == "datamatrix") {
            symbol = DataMatrix(o);
        } else {
            const TLinearName* kind = nullptr;
            for (const auto& k : kLinear)
                if (o.Symbology == k.Name) kind = &k;
            if (!kind) {
                err << "lavix barcode: unknown symbology '" << o.Symbology << "'\n" << kUsage;
                return kExitUsage;
            }
            symbol = Linear(*kind, o);
        }
    } catch (const TInvalidText& e) {
        err << "lavix barcode: invalid text for " << o.Symbology << ": " << e.Message << "\n";
        return kExitUsage;
    }

    const std::string content = o.Pattern ? symbol.Pattern : SvgDocument(symbol);
    if (o.Output == "-") {
        out << content;
        out.flush();
        return out ? kExitOk : kExitFailure;
    }
    std::string error;
    if (!WriteWhole(o.Output, content, error)) {
        err << "lavix barcode: " << error << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

const bool kRegistered = RegisterCommand(
    {"barcode", "write a barcode symbol as SVG or as its bar pattern or module matrix", &RunBarcode});

}  // namespace
