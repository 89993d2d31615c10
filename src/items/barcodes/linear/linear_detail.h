#pragma once

// Internal helpers shared by the files of the linear barcode encoder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/barcodes/linear/barcode_types.h"

namespace Kel::Barcodes::detail {

// No reader takes a linear symbol anywhere near this long; the limit keeps
// the work and memory of a pasted document bounded.
inline constexpr std::size_t MaxTextLength = 4096;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline int Byte(char c) { return static_cast<unsigned char>(c); }

// GS1 modulo-10 check digit: weights 3 and 1, 3 on the rightmost digit.
char Gs1CheckDigit(std::string_view digits);

// The UPC-A number (11 digits, without check) of a UPC-E number system digit
// and six data digits.
std::string ExpandUpcE(std::string_view sevenDigits);

// Code 39 characters in value order (0 to 42).
inline constexpr std::string_view Code39Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The Code 39 full-ASCII form of a text of codes 0-127.
std::string ExpandCode39Ascii(std::string_view text);

// Modulo-43 check character of a Code 39 text.
char Code39Check(std::string_view code39Text);

// GS1 element strings typed with their application identifiers in
// parentheses: the parentheses are dropped and FNC1 separates a variable
// length element from the next one.
std::string StripGs1Parentheses(std::string_view text);

// Code 128 symbol values of a text, from the start character to the last data
// character (no check, no stop). Restrictions come from the plan.
struct TCode128Plan {
    bool AllowA = true;
    bool AllowB = true;
    bool AllowC = true;
    std::optional<int> StartSet;  // 0 = A, 1 = B, 2 = C
    bool Gs1 = false;             // FNC1 right after the start character
};
std::optional<std::vector<int>> EncodeCode128(std::string_view text, const TCode128Plan& plan);

// The plan that describes the code sets an encoding uses.
Types::TKEL128AutoType DescribeCode128(const std::vector<int>& values, std::string_view text);

// Restrictions of a stored plan for GS1-128 and fixed-set symbologies.
TCode128Plan PlanRules(Types::TKEL128AutoType plan);

// The GS1-128 automatic plan of a prepared text (parentheses already gone).
Types::TKEL128AutoType PlanGs1Auto(std::string_view text);

// The symbol values of a prepared Code 128 / GS1-128 text, check and stop
// included; nullopt when the text does not fit the symbology or the plan.
std::optional<std::vector<int>> Code128Values(std::string_view text, Types::TKELBarType type,
                                              Types::TKEL128AutoType plan);

}  // namespace Kel::Barcodes::detail

namespace Kel::Barcodes::detail {

// Appends elements given as widths in modules ('1'-'4'), alternating bar and
// space and starting with a bar (or a space).
void AppendModuleRuns(std::string& out, std::string_view widths, bool startWithBar = true);

// Appends elements of a two-width symbology given as '1' (narrow) and any
// other digit (wide), alternating bar and space and starting with a bar.
void AppendTwoWidthRuns(std::string& out, std::string_view widths);

// Bar patterns per symbology family; empty when the text cannot be encoded.
std::string PatternEanUpc(std::string_view text, Types::TKELBarType type, bool guards);
std::string PatternCode39(std::string_view text);
std::string PatternCode93(std::string_view text, bool fullAscii);
std::string PatternCodabar(std::string_view text);
std::string PatternCode128(std::string_view text, Types::TKELBarType type,
                           Types::TKEL128AutoType plan);
std::string PatternTwoOfFive(std::string_view text, Types::TKELBarType type);
std::string PatternCode11(std::string_view text);
std::string PatternMsi(std::string_view text);
std::string PatternPostnet(std::string_view text);

}  // namespace Kel::Barcodes::detail
