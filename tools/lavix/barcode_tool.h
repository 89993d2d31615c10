#pragma once

// The parts of `lavix barcode`: options as typed, the symbol builders and the
// writer. A builder never changes what was asked for without a note: every
// difference between the request and the symbol becomes a warning, which
// --strict turns into a refusal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/barcodes/datamatrix/dm_types.h"
#include "items/barcodes/linear/barcode_types.h"
#include "items/barcodes/pdf417/pdf417_types.h"
#include "items/barcodes/qrcode/qr_types.h"

namespace Kel::Tool::Barcode {

struct TOptions {
    std::string Symbology;
    std::string Text;
    bool Check = false;
    std::optional<Kel::Types::TKELCheckType> CheckType;
    bool IgnoreParentheses = false;
    std::optional<Kel::Qrcode::TQRCodeEncoding> Encoding;
    std::optional<double> Module;      // millimetres
    std::optional<double> Height;      // millimetres
    std::optional<double> Ratio;
    std::optional<double> TextDistance;  // millimetres
    std::optional<std::string> FontFamily;
    std::optional<double> FontSize;    // millimetres
    std::optional<int> QuietZone;      // modules
    std::optional<Kel::Pdf417::TKELPdf417CorrectionLevel> Level;
    int Rows = 0;                      // 0 = automatic
    int Columns = 0;                   // 0 = automatic
    bool Truncated = false;
    Kel::Datamatrix::TECC200Size DmSize = Kel::Datamatrix::TECC200Size::ecc200_Autosize;
    Kel::Datamatrix::TECC200Shape DmShape = Kel::Datamatrix::TECC200Shape::ecc200_Square;
    bool NoText = false;
    bool Pattern = false;
    bool Strict = false;
    std::string Output = "-";
};

// A symbol ready to print: its SVG elements and size, or its pattern text,
// and what differs from the request.
struct TSymbol {
    std::vector<std::string> Elements;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::string Pattern;
    std::vector<std::string> Warnings;
};

// A text no symbol of the kind can hold, with the reason for a person.
class TInvalidText {
public:
    explicit TInvalidText(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

// True for the names of the linear symbologies.
bool IsLinearName(std::string_view name);
// The linear names as one line each for --help.
std::string LinearNames();

// A Data Matrix size by its name ("10x10" ... "16x48").
std::optional<Kel::Datamatrix::TECC200Size> DataMatrixSize(std::string_view name);

TSymbol Linear(const TOptions& o);
TSymbol QRCode(const TOptions& o);
TSymbol Pdf417(const TOptions& o);
TSymbol DataMatrix(const TOptions& o);

std::string SvgDocument(const TSymbol& s);

// Base units (1/1000 mm) of a length in millimetres.
std::int32_t ToBase(double mm);
// A length in base units as millimetres for SVG.
std::string Millimetres(double base);
// 4096 as "4,096": messages read the same whatever the locale.
std::string Grouped(std::size_t n);

// The position of the first byte that does not start a valid UTF-8 sequence.
std::optional<std::size_t> InvalidUtf8At(std::string_view text);
// The characters of a text as the QR encoder reads it: a byte that starts no
// UTF-8 sequence is its Latin-1 character.
std::u32string Characters(std::string_view text);
// The bytes of each of those characters.
std::vector<std::string_view> CharacterBytes(std::string_view text);
// The 8-bit (Latin-1) text of the PDF417 and Data Matrix encoders, as the
// items make it, with a warning where the bytes are not the characters.
std::string EightBitText(const std::string& text, const char* kind, std::vector<std::string>& warnings);
// A short form of a text for a message: quoted, control bytes escaped.
std::string Quoted(std::string_view text);

// Writes content to path whole or not at all; the reason on failure.
bool WriteWhole(const std::string& path, const std::string& content, std::string& error);

}  // namespace Kel::Tool::Barcode
