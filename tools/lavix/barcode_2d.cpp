// `lavix barcode` for QR Code, PDF417 and Data Matrix.
#include <algorithm>
#include <array>

#include "barcode_tool.h"
#include "core/errors.h"
#include "items/barcodes/barcode_symbol.h"
#include "items/barcodes/datamatrix/dm_ecc200.h"
#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/qrcode/qr_encoder.h"

namespace Kel::Tool::Barcode {

namespace {

// Module width in base units from --module, raised to at least 1, or 300 when --module is absent.
std::int32_t ModuleWidth(const TOptions& o) { return o.Module ? std::max(1, ToBase(*o.Module)) : 300; }

// The module height, no lower than the encoder's smallest.
std::int32_t ModuleHeight(const TOptions& o, std::int32_t fallback, std::int32_t lowest, const char* what,
                          std::vector<std::string>& warnings) {
    // Without --height the fallback is still raised to the encoder's lowest: for QR the fallback
    // is the module width, so 300 stays 300.
    if (!o.Height) return std::max(lowest, fallback);
    const std::int32_t h = std::max(lowest, ToBase(*o.Height));
    // A warning is raised only when the value was lifted: if ToBase gives 150 and lowest is 190,
    // then h is 190 and the warning names the lowest.
    if (h != ToBase(*o.Height))
        warnings.push_back(std::string("--height (") + what + ") below " + Millimetres(lowest) + " mm: " +
                           Millimetres(lowest) + " mm was used");
    return h;
}

// Builds the symbol from module rows, taking the column count from the first row. Width is 2*padX
// + cols*moduleW, so 21 columns with moduleW 300 and padX 1200 give 8700. The rows are drawn as
// black-filled paths offset by the padding, with numbers written through Millimetres.
TSymbol Matrix(const Kel::Barcode::TModuleRows& rows, std::int32_t moduleW, std::int32_t moduleH, std::int64_t padX,
               std::int64_t padY, std::vector<std::string> warnings) {
    TSymbol s;
    s.Warnings = std::move(warnings);
    s.Pattern = Kel::Barcode::MatrixText(rows);
    // An empty matrix gives zero columns instead of calling front() on an empty vector.
    const std::size_t cols = rows.empty() ? 0 : rows.front().size();
    s.Width = 2 * padX + static_cast<std::int64_t>(cols) * moduleW;
    s.Height = 2 * padY + static_cast<std::int64_t>(rows.size()) * moduleH;
    s.Elements = Kel::Barcode::MatrixRowPaths(rows, static_cast<double>(padX), static_cast<double>(padY), moduleW,
                                               moduleH, Millimetres, " fill=\"#000000\"");
    return s;
}

// Names the asked encoding in the drop warning; Automatic and any other value give an empty name.
const char* EncodingName(Kel::Qrcode::TQRCodeEncoding e) {
    using Kel::Qrcode::TQRCodeEncoding;
    switch (e) {
        case TQRCodeEncoding::Numeric: return "numeric";
        case TQRCodeEncoding::Alphanumeric: return "alphanumeric";
        case TQRCodeEncoding::ISO88591: return "iso88591";
        default: return "";
    }
}

// The characters a QR mode leaves out, in text order: the kept ones are a
// subsequence of the text, so a character that does not match the next
// kept one was dropped.
std::string Dropped(std::string_view text, std::string_view kept, std::size_t& count) {
    // Walks the text and the kept characters in step. A text character that equals the next kept
    // one advances k; any other is dropped, and its original bytes from CharacterBytes are added.
    // Example: text "aB1" with kept "B1" drops "a", so count is 1.
    const std::u32string all = Characters(text);
    const std::vector<std::string_view> bytes = CharacterBytes(text);
    const std::u32string rest = Characters(kept);
    std::string dropped;
    std::size_t k = 0;
    count = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (k < rest.size() && rest[k] == all[i]) {
            ++k;
        } else {
            dropped += bytes[i];
            ++count;
        }
    }
    return dropped;
}

// Only adds warnings and never changes the encoding done later. resolved is handed to ChooseMode
// by reference, and the empty-text message reads it afterwards.
void NoteQrText(const TOptions& o, std::vector<std::string>& warnings) {
    using namespace Kel::Qrcode;
    const TQRCodeEncoding asked = o.Encoding.value_or(TQRCodeEncoding::Automatic);
    // The byte position in the message is 1-based.
    if (const auto at = InvalidUtf8At(o.Text))
        warnings.push_back("the text is not UTF-8 (byte " + std::to_string(*at + 1) +
                           "): bytes that start no UTF-8 character were read as Latin-1 characters");
    TQRCodeEncoding resolved = asked;
    const TMode mode = TEncoder::ChooseMode(o.Text, resolved);
    if (o.Text.empty()) {
        warnings.push_back(resolved == TQRCodeEncoding::UTF8NoBOM
                               ? "the text is empty: the QR Code holds only the three bytes EF BB BF"
                               : "the text is empty: the QR Code holds no data");
        return;
    }
    std::size_t count = 0;
    // FilterContent gives the characters the chosen mode and encoding keep; Dropped recovers the
    // rest.
    const std::string dropped = Dropped(o.Text, TEncoder::FilterContent(o.Text, mode, resolved), count);
    if (count > 0)
        warnings.push_back("--encoding " + std::string(EncodingName(asked)) + " dropped " + Grouped(count) +
                           (count == 1 ? " character" : " characters") + " it cannot carry: " + Quoted(dropped));
}

// The position in this list maps to TECC200Size: entry i is enum value i + 1. DataMatrix reads the
// name back with value - 1, so the order must follow the enum.
constexpr std::array<const char*, 30> kDmSizes = {
    "10x10", "12x12", "14x14", "16x16", "18x18", "20x20", "22x22", "24x24", "26x26", "32x32",
    "36x36", "40x40", "44x44", "48x48", "52x52", "64x64", "72x72", "80x80", "88x88", "96x96",
    "104x104", "120x120", "132x132", "144x144", "8x18", "8x32", "12x26", "12x36", "16x36", "16x48"};

}  // namespace

// Linear search; an unknown name gives nullopt.
std::optional<Kel::Datamatrix::TECC200Size> DataMatrixSize(std::string_view name) {
    for (std::size_t i = 0; i < kDmSizes.size(); ++i)
        if (name == kDmSizes[i]) return static_cast<Kel::Datamatrix::TECC200Size>(i + 1);
    return std::nullopt;
}

TSymbol QRCode(const TOptions& o) {
    using namespace Kel::Qrcode;
    std::vector<std::string> warnings;
    NoteQrText(o, warnings);
    TQRCode qr;
    // An encoder error clears the result, so the single empty-matrix check below covers both
    // failure and an over-long text.
    try {
        TEncoder::Encode(o.Text, o.Encoding.value_or(TQRCodeEncoding::Automatic), TErrorCorrectionLevel(), qr);
    } catch (const Kel::EKELError&) {
        qr.Clear();
    }
    if (qr.Matrix.IsEmpty())
        throw TInvalidText("a QR Code (version 40, level L) holds at most 7,089 digits, 4,296 capital letters, "
                           "digits and $%*+-./: or space, or 2,953 bytes; this text needs more");
    Kel::Barcode::TModuleRows rows(static_cast<std::size_t>(qr.Matrix.Height()));
    for (int y = 0; y < qr.Matrix.Height(); ++y)
        for (int x = 0; x < qr.Matrix.Width(); ++x) rows[y].push_back(qr.Matrix.Get(x, y) == 1 ? 1 : 0);
    const std::int32_t m = ModuleWidth(o);
    // QR modules default to square (height equals width), with at least 190.
    const std::int32_t h = ModuleHeight(o, m, 190, "module height", warnings);
    const std::int64_t q = o.QuietZone.value_or(4);
    // The quiet zone counts modules, so the horizontal padding uses the module width and the
    // vertical padding uses the module height.
    return Matrix(rows, m, h, q * m, q * h, std::move(warnings));
}

TSymbol Pdf417(const TOptions& o) {
    using namespace Kel::Pdf417;
    std::vector<std::string> warnings;
    const std::string text = EightBitText(o.Text, "PDF417", warnings);
    TPDF417 encoder;
    TCodeWords words{};
    const auto level = o.Level.value_or(TKELPdf417CorrectionLevel::Auto);
    // An empty text gets its own message; every other failure is reported as a capacity problem.
    if (!encoder.Build(words, text, level, o.Columns, o.Rows, o.Truncated)) {
        if (encoder.fFault == TPdf417Fault::EmptyText) throw TInvalidText("PDF417 needs a text; the text is empty");
        std::string room = "a symbol holds at most " + Grouped(kMaxSymbolCodeWords);
        // With both --columns and --rows given, the rows are capped at kMaxSymbolCodeWords /
        // columns, and the room is columns times that capped row count.
        if (o.Columns > 0 && o.Rows > 0)
            room = "--columns " + std::to_string(o.Columns) + " and --rows " + std::to_string(o.Rows) + " hold " +
                   Grouped(static_cast<std::size_t>(o.Columns * std::min(o.Rows, kMaxSymbolCodeWords / o.Columns)));
        else if (o.Columns > 0 || o.Rows > 0)
            room += ", and " + std::string(o.Columns > 0 ? "--columns" : "--rows") + " limits it further";
        // When the encoder counted data codewords, the need is data plus error correction
        // codewords; otherwise only the maximum is quoted.
        const std::string needs =
            encoder.fUsedCWords > 0
                ? Grouped(static_cast<std::size_t>(encoder.fUsedCWords + encoder.fNumErrorCWords)) +
                      " codewords with the " + std::to_string(encoder.fNumErrorCWords) +
                      " error correction codewords of level " + std::to_string(encoder.fErrorLevel)
                : "more than " + Grouped(kMaxSymbolCodeWords) + " codewords";
        // The figures are what the encoder fits at the automatic level (5).
        throw TInvalidText("PDF417 takes any bytes, up to " + Grouped(kMaxSymbolCodeWords) +
                           " codewords a symbol (at the automatic level 1,726 capital letters, 2,528 digits or "
                           "1,034 other bytes at the most): this text needs " + needs + "; " + room);
    }
    // The encoder may use other rows than asked when columns times rows passes the symbol maximum.
    if (o.Rows > 0 && encoder.fRows != o.Rows)
        warnings.push_back("--rows " + std::to_string(o.Rows) + " with --columns " + std::to_string(o.Columns) +
                           " passes the " + Grouped(kMaxSymbolCodeWords) + " codewords of a symbol: " +
                           std::to_string(encoder.fRows) + " rows were used");
    TPdf417Matrix matrix;
    encoder.Modules(words, o.Truncated, matrix);
    Kel::Barcode::TModuleRows rows(static_cast<std::size_t>(matrix.fHeight));
    for (int y = 0; y < matrix.fHeight; ++y)
        for (int x = 0; x < matrix.fWidth; ++x) rows[y].push_back(matrix.Bar(x, y) ? 1 : 0);
    const std::int32_t m = ModuleWidth(o);
    // A PDF417 row defaults to twice the module width, with at least 260.
    const std::int32_t h = ModuleHeight(o, 2 * m, 260, "row height", warnings);
    // The quiet zone is counted in module widths on every side.
    const std::int64_t q = o.QuietZone.value_or(2) * static_cast<std::int64_t>(m);
    return Matrix(rows, m, h, q, q, std::move(warnings));
}

TSymbol DataMatrix(const TOptions& o) {
    using namespace Kel::Datamatrix;
    std::vector<std::string> warnings;
    const std::string text = EightBitText(o.Text, "Data Matrix", warnings);
    // An empty text only warns here, while PDF417 throws.
    if (text.empty()) warnings.push_back("the text is empty: the Data Matrix holds no data");
    std::vector<std::uint8_t> modules;
    int r = 0, c = 0;
    try {
        // CalcECC200 fills modules row by row with r rows of c columns.
        CalcECC200({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, o.DmSize, o.DmShape, modules, r,
                   c);
    } catch (const Kel::EKELError& e) {
        // For a fixed size the message names it from kDmSizes; with autosize it quotes the
        // capacity of the largest square or rectangular symbol.
        if (o.DmSize != TECC200Size::ecc200_Autosize)
            throw TInvalidText(std::string("the text does not fit a ") + kDmSizes[static_cast<std::size_t>(o.DmSize) - 1] +
                               " Data Matrix: " + e.what());
        throw TInvalidText(std::string(o.DmShape == TECC200Shape::ecc200_Square
                                           ? "a Data Matrix holds at most 1558 data codewords (144x144): "
                                           : "a rectangular Data Matrix holds at most 49 data codewords (16x48): ") +
                           e.what());
    }
    Kel::Barcode::TModuleRows rows(static_cast<std::size_t>(r));
    // Row y is the slice from y*c to (y+1)*c of the flat module list.
    for (int y = 0; y < r; ++y)
        rows[y].assign(modules.begin() + static_cast<std::ptrdiff_t>(y) * c,
                       modules.begin() + static_cast<std::ptrdiff_t>(y + 1) * c);
    const std::int32_t m = ModuleWidth(o);
    const std::int32_t h = ModuleHeight(o, m, 1, "module height", warnings);
    // Default quiet zone of one module, scaled by the width and the height as in QRCode.
    const std::int64_t q = o.QuietZone.value_or(1);
    return Matrix(rows, m, h, q * m, q * h, std::move(warnings));
}

}  // namespace Kel::Tool::Barcode
