#pragma once

// TBarcode: the encoder behind the linear barcode item. It validates a text
// for a symbology, prepares it (check characters, Code 39 full ASCII,
// GS1 separators, the Code 128 code-set plan) and turns it into a bar
// pattern: one character per bar or space, see FillBarData for the alphabet.
//
// Texts are 8-bit strings (Latin-1 above 127). In Code 128 and GS1-128 texts
// the bytes 0xF1, 0xF2 and 0xF3 stand for the function characters FNC1 to
// FNC3; every other byte from 128 up is an extended character, written with
// FNC4. Nothing here raises: an unusable text is reported as invalid and
// yields an empty pattern.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/export.h"
#include "items/barcodes/linear/barcode_types.h"

namespace Kel::Utils {

// One group of the human-readable digits under an EAN or UPC symbol:
// the digits and the horizontal span they are centred in, in base units from
// the left edge of the first bar (negative inside the left quiet zone).
struct LAVIX_API TBarTextPos {
    std::string Text;
    std::int32_t Left = 0;
    std::int32_t Right = 0;
};

class LAVIX_API TBarcode {
public:
    using TKELBarType = Types::TKELBarType;
    using TKELCheckType = Types::TKELCheckType;
    using TKEL128AutoType = Types::TKEL128AutoType;

    static constexpr char FNC1 = '\xF1';
    static constexpr char FNC2 = '\xF2';
    static constexpr char FNC3 = '\xF3';

    TBarcode() = delete;

    static bool IsValidCode(std::string_view Cod, TKELBarType CodeType, bool fCheckSum,
                            bool fIgnoreParentheses);

    // The text ready for FillBarPattern. fDigitCtrl receives the check
    // characters that were added (empty when none), auto128 the code-set plan
    // of Code 128 / GS1-128 symbols (at128None for the others). CheckType is
    // the scheme asked for; symbologies whose standard fixes the scheme use
    // their own. IsPolyText does not change the encoding. An invalid text
    // yields an empty result.
    static std::string PrepareBarcode(std::string_view fOrgCode, TKELBarType CodeType,
                                      bool fChekSum, bool fIgnoreParentheses, bool IsPolyText,
                                      std::string& fDigitCtrl, TKEL128AutoType& auto128,
                                      TKELCheckType CheckType = TKELCheckType::ctMod10);

    // The scheme a symbology with an optional check character really uses for
    // the one asked for: a symbology whose standard fixes its scheme keeps it.
    static TKELCheckType EffectiveCheck(TKELBarType CodeType, TKELCheckType asked);

    // The wide-to-narrow ratios a symbology is drawn with: others are clamped.
    static void RatioRange(TKELBarType CodeType, float& low, float& high);

    // Check digit(s) of a text of digits ("-" also for Code 11); empty when
    // the scheme cannot be applied to the text.
    static std::string CheckSumMod(std::string_view text, TKELCheckType CkT);

    // The bar pattern of a prepared text; empty when it cannot be encoded.
    // fShowN draws the EAN/UPC guard bars as guards (longer, beside the digits).
    static std::string FillBarPattern(std::string_view fCalCode, TKELBarType CodeType,
                                      TKEL128AutoType auto128, bool fShowN);

    // The element of one pattern character; false for a character outside the
    // alphabet, which the painter skips.
    static bool FillBarData(char cde, Types::TKELDrawWidth& width, Types::TKELDrawBar& bar);

    // Width of one element class for module width m and wide-to-narrow ratio r.
    static std::int32_t ElementWidth(Types::TKELDrawWidth width, std::int32_t aBarWidth,
                                     float aFactor);

    // Width of a pattern; 60 modules when the text is not valid.
    static std::int64_t BarCodeWidth(std::string_view aDCod, std::int32_t aBarWidth,
                                     float aFactor, bool aIsValid);

    // Digit groups under EAN and UPC symbols for the prepared text Cod and
    // module width BWi. The result is the digit printed left of the symbol
    // (empty for EAN-8); the groups between the guards and the one printed
    // right of the symbol (UPC) go to the Text parameters. Everything is left
    // empty when Cod is not a complete code of the symbology.
    static TBarTextPos Ean13Pos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                                TBarTextPos& Text2);
    static TBarTextPos Ean8Pos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                               TBarTextPos& Text2);
    static TBarTextPos UPCAPos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                               TBarTextPos& Text2, TBarTextPos& Text3);
    static TBarTextPos UPCEPos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                               TBarTextPos& Text2);

    static std::string UpperCase(std::string_view text);
    static bool IsLowCaseLetter(char c);
    static std::string RemoveAccented(std::string_view text);
    static std::string AdjustZero(std::string_view text, std::size_t length);

    static bool OnlyNumber(std::string_view text);
    static bool OnlyNumberParentheses(std::string_view text);
    static bool OnlyCode39(std::string_view text);
    static bool OnlyCode39Ex(std::string_view text);
    static bool OnlyCode93(std::string_view text);
    static bool OnlyCode93Ex(std::string_view text);
    static bool OnlyCodabar(std::string_view text);
    static bool OnlyCode11(std::string_view text);
    static bool OnlyEan128A(std::string_view text);
    static bool OnlyEan128B(std::string_view text);
    static bool ValidCode128Auto(std::string_view text);
};

}  // namespace Kel::Utils
