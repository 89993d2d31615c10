/*
 * Turns a prepared text into Code 128 / GS1-128 symbol values. PlanRules maps a stored plan to the
 * code-set restrictions that EncodeCode128 takes, and PlanGs1Auto picks such a plan from the data,
 * asking EncodeCode128 and DescribeCode128 when the text mixes digits and other characters.
 * Code128Values chooses the restrictions from the bar type, marks GS1 types, encodes, then appends
 * the modulo-103 check value and the stop value.
 */
#include "items/barcodes/linear/barcode.h"
#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

using Types::TKEL128AutoType;
using Types::TKELBarType;

namespace {

// FNC1 is removed so that the length and character-set tests below see only data characters.
std::string WithoutFnc1(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != Utils::TBarcode::FNC1) out += c;
    return out;
}

}  // namespace

// Fields are AllowA, AllowB, AllowC and StartSet, so at128cb starts in C but may switch to B;
// at128ac leaves the start to the encoder; any other plan gets the defaults, with every set
// allowed.
TCode128Plan PlanRules(TKEL128AutoType plan) {
    switch (plan) {
    case TKEL128AutoType::at128a: return {true, false, false, 0};
    case TKEL128AutoType::at128b: return {false, true, false, 1};
    case TKEL128AutoType::at128c: return {false, false, true, 2};
    case TKEL128AutoType::at128nac: return {true, false, true, 0};
    case TKEL128AutoType::at128ac: return {true, false, true, std::nullopt};
    case TKEL128AutoType::at128bc: return {false, true, true, 1};
    case TKEL128AutoType::at128cb: return {false, true, true, 2};
    default: return {};
    }
}

TKEL128AutoType PlanGs1Auto(std::string_view text) {
    const std::string data = WithoutFnc1(text);
    if (data.empty()) return TKEL128AutoType::at128None;
    if (Utils::TBarcode::OnlyNumber(data)) {
        // One or three digits stay in set A; an even count is all C; any other odd count, e.g. 5
        // digits, gives at128nac: start in A, then C.
        if (data.size() == 1 || data.size() == 3) return TKEL128AutoType::at128a;
        return data.size() % 2 == 0 ? TKEL128AutoType::at128c : TKEL128AutoType::at128nac;
    }
    if (Utils::TBarcode::OnlyEan128A(data)) return TKEL128AutoType::at128a;
    if (!Utils::TBarcode::OnlyEan128B(data)) return TKEL128AutoType::at128None;
    // A run of digits is worth code set C when it shortens the symbol; the
    // shortest B/C encoding tells whether and where there is one.
    const auto values = EncodeCode128(text, {false, true, true, std::nullopt, true});
    if (!values) return TKEL128AutoType::at128None;
    // The original text, FNC1 included, is passed so the description lines up with the values.
    const TKEL128AutoType used = DescribeCode128(*values, text);
    // A B/C encoding that never used C describes as something else and falls back to plain B.
    return used == TKEL128AutoType::at128cb || used == TKEL128AutoType::at128bc
               ? used
               : TKEL128AutoType::at128b;
}

std::optional<std::vector<int>> Code128Values(std::string_view text, TKELBarType type,
                                              TKEL128AutoType plan) {
    TCode128Plan rules;
    switch (type) {
    case TKELBarType::btCODE128A: case TKELBarType::btEAN128A: rules = PlanRules(TKEL128AutoType::at128a); break;
    case TKELBarType::btCODE128B: case TKELBarType::btEAN128B: rules = PlanRules(TKEL128AutoType::at128b); break;
    case TKELBarType::btCODE128C: case TKELBarType::btEAN128C: rules = PlanRules(TKEL128AutoType::at128c); break;
    case TKELBarType::btEAN128AUTO: rules = PlanRules(plan); break;
    // Plain automatic Code 128 keeps the default rules: all three sets, free start.
    case TKELBarType::btCODE128AUTO: break;
    default: return std::nullopt;
    }
    // Set after PlanRules, so the GS1 flag depends only on the bar type.
    rules.Gs1 = type == TKELBarType::btEAN128A || type == TKELBarType::btEAN128B ||
                type == TKELBarType::btEAN128C || type == TKELBarType::btEAN128AUTO;
    // Only GS1 types reject an empty text here; plain Code 128 leaves it to the encoder.
    if (rules.Gs1 && text.empty()) return std::nullopt;
    auto values = EncodeCode128(text, rules);
    if (!values) return std::nullopt;
    // The start value has weight 1 and each later value its position, e.g. start B 104 then value
    // 33: (104 + 1 * 33) % 103 = 34.
    int check = (*values)[0];
    for (std::size_t i = 1; i < values->size(); ++i)
        check = (check + static_cast<int>(i) * (*values)[i]) % 103;
    values->push_back(check);
    // 106 is the stop value, outside the check.
    values->push_back(106);
    return values;
}

}  // namespace Kel::Barcodes::detail
