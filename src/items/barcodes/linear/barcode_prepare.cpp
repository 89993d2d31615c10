/*
 * Validates a typed text for a linear symbology and turns it into the text the pattern builders
 * encode. Prepare does all the work. It strips parentheses if asked and checks the characters
 * against the symbology. Then, depending on the type, it adds check characters or padding, expands
 * Code 39 full ASCII, or works out a Code 128 code-set plan. PrepareBarcode and IsValidCode both
 * go through it; IsValidCode also requires FillBarPattern to produce a non-empty pattern.
 */
#include <optional>

#include "items/barcodes/linear/barcode.h"
#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Utils {

using namespace Barcodes::detail;
using Types::TKEL128AutoType;
using Types::TKELBarType;
using Types::TKELCheckType;

namespace {

// Only these types turn parentheses into GS1 separators in Prepare; the other types just drop
// them.
bool IsGs1(TKELBarType t) {
    return t == TKELBarType::btEAN128A || t == TKELBarType::btEAN128B ||
           t == TKELBarType::btEAN128C || t == TKELBarType::btEAN128AUTO;
}

bool IsCode128Family(TKELBarType t) {
    return IsGs1(t) || t == TKELBarType::btCODE128A || t == TKELBarType::btCODE128B ||
           t == TKELBarType::btCODE128C || t == TKELBarType::btCODE128AUTO;
}

std::string WithoutParentheses(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '(' && c != ')') out += c;
    return out;
}

// Character rules of each symbology.
bool CharactersFit(std::string_view text, TKELBarType type) {
    using B = TBarcode;
    switch (type) {
    case TKELBarType::btEAN13: case TKELBarType::btEAN8: case TKELBarType::btUPCA:
    case TKELBarType::btUPCE0: case TKELBarType::btINTER_25: case TKELBarType::btINDUS_25:
    case TKELBarType::btMATRIX_25: case TKELBarType::btMSI: case TKELBarType::btPOSTNET:
        return B::OnlyNumber(text);
    case TKELBarType::btCODE39: return B::OnlyCode39(text);
    case TKELBarType::btCODE39EX: return B::OnlyCode39Ex(text);
    case TKELBarType::btCODE93: return B::OnlyCode93(text);
    case TKELBarType::btCODE93EX: return B::OnlyCode93Ex(text);
    case TKELBarType::btCODABAR: return B::OnlyCodabar(text);
    case TKELBarType::btEAN128A: case TKELBarType::btCODE128A: return B::OnlyEan128A(text);
    case TKELBarType::btEAN128B: case TKELBarType::btCODE128B: return B::OnlyEan128B(text);
    case TKELBarType::btEAN128C: case TKELBarType::btCODE128C: return B::OnlyNumber(text);
    // The automatic GS1 type accepts a text that fits code set A or code set B entirely, not a mix
    // of the two.
    case TKELBarType::btEAN128AUTO: return B::OnlyEan128A(text) || B::OnlyEan128B(text);
    // Plain automatic Code 128 passes every text here and is rejected later only if EncodeCode128
    // fails.
    case TKELBarType::btCODE128AUTO: return B::ValidCode128Auto(text);
    case TKELBarType::btCODE11: return B::OnlyCode11(text);
    }
    // A type not listed above is rejected.
    return false;
}

// EAN/UPC numbers: the complete length, or up to it with the check digit to
// be added. A complete number must carry its correct check digit, or no
// scanner would accept the symbol.
std::optional<std::string> PrepareEanUpc(std::string_view text, TKELBarType type, bool check,
                                         std::string& digitCtrl) {
    const bool upce = type == TKELBarType::btUPCE0;
    const std::size_t full = type == TKELBarType::btEAN13 ? 13 : type == TKELBarType::btUPCA ? 12 : 8;
    // A text that is too long is always rejected; a shorter text is accepted only when a check
    // digit is to be added.
    if (text.size() > full || (!check && text.size() != full)) return std::nullopt;
    auto checkDigit = [&](std::string_view body) {
        return upce ? TBarcode::CheckSumMod(body, TKELCheckType::ctMod10UPCE)
                    : std::string(1, Gs1CheckDigit(body));
    };
    if (text.size() == full) {
        // UPC-E is only accepted with number system 0.
        if (upce && text[0] != '0') return std::nullopt;
        // A complete number is compared with the check digit computed from its body; a mismatch
        // rejects the text instead of correcting it.
        if (checkDigit(text.substr(0, full - 1)) != text.substr(full - 1)) return std::nullopt;
        return std::string(text);
    }
    // Example: EAN-13 "123" with the check on is padded to "000000000123"; weights 3 and 1 from
    // the right give 3*3 + 2*1 + 1*3 = 14, so the check is 6 and the result is "0000000001236".
    const std::string body = TBarcode::AdjustZero(text, full - 1);
    // When seven digits are typed, the first is the number system and must be 0; a shorter text
    // gets a leading 0 from the padding.
    if (upce && body[0] != '0') return std::nullopt;
    digitCtrl = checkDigit(body);
    return body + digitCtrl;
}

std::optional<std::string> Prepare(std::string_view orgCode, TKELBarType type, bool check,
                                   bool ignoreParentheses, std::string& digitCtrl,
                                   TKEL128AutoType& plan, TKELCheckType checkType) {
    digitCtrl.clear();
    plan = TKEL128AutoType::at128None;
    // Empty or over-long input is refused before any work is done.
    if (orgCode.empty() || orgCode.size() > MaxTextLength) return std::nullopt;
    // The typed text must fit the symbology; FNC1 separators are added only
    // afterwards, from the parentheses of GS1 identifiers.
    std::string typed = ignoreParentheses ? WithoutParentheses(orgCode) : std::string(orgCode);
    // Removing parentheses can leave nothing, so emptiness is checked again.
    if (typed.empty() || !CharactersFit(typed, type)) return std::nullopt;
    // For GS1 types the original text, not the stripped one, goes to StripGs1Parentheses, so the
    // identifier boundaries are still known.
    std::string text = ignoreParentheses && IsGs1(type) ? StripGs1Parentheses(orgCode) : std::move(typed);

    switch (type) {
    case TKELBarType::btEAN13: case TKELBarType::btEAN8: case TKELBarType::btUPCA:
    case TKELBarType::btUPCE0:
        return PrepareEanUpc(text, type, check, digitCtrl);
    case TKELBarType::btCODE39:
    case TKELBarType::btCODE39EX: {
        if (type == TKELBarType::btCODE39) {
            // "*" is the start/stop character: accepted around the text, as
            // people often type it, but never inside.
            const auto first = text.find_first_not_of('*');
            if (first == std::string::npos) return std::nullopt;
            // Trims "*" from both ends: "*ABC*" becomes "ABC", while "***" has already been
            // refused above.
            text = text.substr(first, text.find_last_not_of('*') - first + 1);
            if (text.find('*') != std::string::npos) return std::nullopt;
            text = TBarcode::UpperCase(text);
        } else {
            // Full ASCII rewrites each byte in the Code 39 alphabet, possibly as a pair, before
            // any check character is computed.
            text = ExpandCode39Ascii(text);
        }
        if (check) {
            // The check is computed over the text actually encoded, upper-cased or expanded, not
            // over the typed text.
            digitCtrl = std::string(1, Code39Check(text));
            text += digitCtrl;
        }
        return text;
    }
    case TKELBarType::btCODE93: case TKELBarType::btCODE93EX: case TKELBarType::btCODABAR:
    case TKELBarType::btPOSTNET:
        // These types are encoded as typed, with no check character added here even when check is
        // set.
        return text;
    case TKELBarType::btINTER_25: case TKELBarType::btINDUS_25: case TKELBarType::btMATRIX_25:
    case TKELBarType::btCODE11: case TKELBarType::btMSI: {
        // The scheme asked for is replaced by the one the symbology fixes; Code 11 always uses
        // modulo 11.
        const TKELCheckType scheme = TBarcode::EffectiveCheck(type, checkType);
        if (type == TKELBarType::btINTER_25) {
            // Digits go in pairs: a leading zero completes an odd count.
            const std::size_t checkLength = check ? (scheme == TKELCheckType::ctMSI10 ? 2 : 1) : 0;
            // Example: "1234" with one check digit would make five digits, so it becomes "01234";
            // the zero goes in before the check is computed, so the check covers it.
            if ((text.size() + checkLength) % 2 != 0) text.insert(text.begin(), '0');
        }
        if (check) {
            // CheckSumMod returns an empty string when the scheme cannot be applied, and then
            // nothing is appended.
            digitCtrl = TBarcode::CheckSumMod(text, scheme);
            text += digitCtrl;
        }
        return text;
    }
    default:
        break;
    }

    // Code 128 and GS1-128: the mandatory modulo-103 check is part of the
    // pattern; the plan picks the code sets.
    if (type == TKELBarType::btEAN128AUTO) {
        // The plan is set before validation; if the fallback also fails, PrepareBarcode clears it.
        plan = PlanGs1Auto(text);
        if (!Code128Values(text, type, plan)) {
            // Separators can split a numeric text into odd parts that the
            // pure plans cannot hold: fall back to the shortest encoding.
            const auto values = EncodeCode128(text, {true, true, true, std::nullopt, true});
            if (!values) return std::nullopt;
            plan = DescribeCode128(*values, text);
        }
        return text;
    }
    if (type == TKELBarType::btCODE128AUTO) {
        const auto values = EncodeCode128(text, {});
        if (!values) return std::nullopt;
        // The plan is read back from the values the encoder chose, so it describes the encoding
        // actually found.
        plan = DescribeCode128(*values, text);
        return text;
    }
    // Fixed-set types are accepted only if Code128Values succeeds with the plan still at128None.
    if (!Code128Values(text, type, plan)) return std::nullopt;
    return text;
}

}  // namespace

TKELCheckType TBarcode::EffectiveCheck(TKELBarType type, TKELCheckType asked) {
    switch (type) {
    // Code 11 always uses its modulo 11 check, whatever is asked.
    case TKELBarType::btCODE11: return TKELCheckType::ctMod11;
    case TKELBarType::btMSI:
        // MSI keeps the double MSI check when it is asked for, and otherwise uses a single MSI
        // digit.
        return asked == TKELCheckType::ctMSI10 ? asked : TKELCheckType::ctMSI;
    default:
        // Every other type keeps Mod10Right, MSI or MSI10 and falls back to Mod10 for anything
        // else, ctNone and ctMod11 included.
        return asked == TKELCheckType::ctMod10Right || asked == TKELCheckType::ctMSI ||
                       asked == TKELCheckType::ctMSI10
                   ? asked
                   : TKELCheckType::ctMod10;
    }
}

void TBarcode::RatioRange(TKELBarType type, float& low, float& high) {
    // Defaults for symbologies not listed below: any ratio from 1 to 6.
    low = 1.0f;
    high = 6.0f;
    switch (type) {
    case TKELBarType::btEAN13: case TKELBarType::btEAN8: case TKELBarType::btUPCA:
    case TKELBarType::btCODE39: case TKELBarType::btCODE39EX: case TKELBarType::btINTER_25:
    case TKELBarType::btINDUS_25:
        low = 2.0f;
        high = 3.0f;
        break;
    case TKELBarType::btMATRIX_25:
        low = 2.25f;
        high = 3.0f;
        break;
    default:
        break;
    }
}

std::string TBarcode::PrepareBarcode(std::string_view fOrgCode, TKELBarType CodeType,
                                     bool fChekSum, bool fIgnoreParentheses, bool IsPolyText,
                                     std::string& fDigitCtrl, TKEL128AutoType& auto128,
                                     TKELCheckType CheckType) {
    static_cast<void>(IsPolyText);  // a symbol drawn along a path encodes the same
    auto text = Prepare(fOrgCode, CodeType, fChekSum, fIgnoreParentheses, fDigitCtrl, auto128, CheckType);
    // Prepare may already have set the plan or the check digits before failing, so both are
    // cleared here and the caller never sees partial output.
    if (!text) {
        fDigitCtrl.clear();
        auto128 = TKEL128AutoType::at128None;
        return {};
    }
    return std::move(*text);
}

bool TBarcode::IsValidCode(std::string_view Cod, TKELBarType CodeType, bool fCheckSum,
                           bool fIgnoreParentheses) {
    std::string digitCtrl;
    TKEL128AutoType plan{};
    // Validity is judged with the default Mod10 scheme, whatever scheme the item later prepares
    // with.
    const auto text = Prepare(Cod, CodeType, fCheckSum, fIgnoreParentheses, digitCtrl, plan,
                              TKELCheckType::ctMod10);
    // A text counts as valid only if it prepares and also yields a non-empty pattern.
    return text && !FillBarPattern(*text, CodeType, plan, false).empty();
}

std::string TBarcode::FillBarPattern(std::string_view fCalCode, TKELBarType CodeType,
                                     TKEL128AutoType auto128, bool fShowN) {
    // Prepared texts are at most twice the typed length (full ASCII pairs).
    if (fCalCode.empty() || fCalCode.size() > 2 * MaxTextLength + 2) return {};
    // The builder is chosen from CodeType alone; a type outside the listed ones and the Code 128
    // family gives an empty pattern.
    switch (CodeType) {
    case TKELBarType::btEAN13: case TKELBarType::btEAN8: case TKELBarType::btUPCA:
    case TKELBarType::btUPCE0:
        return PatternEanUpc(fCalCode, CodeType, fShowN);
    case TKELBarType::btCODE39: case TKELBarType::btCODE39EX: return PatternCode39(fCalCode);
    case TKELBarType::btCODE93: return PatternCode93(fCalCode, false);
    case TKELBarType::btCODE93EX: return PatternCode93(fCalCode, true);
    case TKELBarType::btCODABAR: return PatternCodabar(fCalCode);
    case TKELBarType::btINTER_25: case TKELBarType::btINDUS_25: case TKELBarType::btMATRIX_25:
        return PatternTwoOfFive(fCalCode, CodeType);
    case TKELBarType::btCODE11: return PatternCode11(fCalCode);
    case TKELBarType::btMSI: return PatternMsi(fCalCode);
    case TKELBarType::btPOSTNET: return PatternPostnet(fCalCode);
    default:
        return IsCode128Family(CodeType) ? PatternCode128(fCalCode, CodeType, auto128) : std::string();
    }
}

}  // namespace Kel::Utils
