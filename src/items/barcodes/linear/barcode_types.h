#pragma once

// Vocabulary of the linear barcode encoder. The ordinals of every enumeration
// here are stored in drawing files: append new values only, never reorder.

#include <cstdint>

namespace Kel::Types {

enum class TKELBarType : std::uint8_t {
    btEAN13, btEAN8, btUPCA, btUPCE0,
    btCODE39, btCODE39EX, btCODE93, btCODE93EX, btCODABAR,
    btEAN128A, btEAN128B, btEAN128C, btEAN128AUTO,
    btCODE128A, btCODE128B, btCODE128C, btCODE128AUTO,
    btINTER_25, btINDUS_25, btMATRIX_25, btCODE11, btMSI, btPOSTNET,
};
inline constexpr int BarTypeCount = 23;

enum class TKELCheckType : std::uint8_t {
    ctNone, ctMod10, ctMod10UPCE, ctMod10Right, ctMod11, ctMSI, ctMSI10,
};

// Code-set plan of an automatic Code 128 / GS1-128 symbol.
enum class TKEL128AutoType : std::uint8_t {
    at128None, at128a, at128b, at128c, at128e, at128ac, at128nac, at128bc, at128cb, at128be,
};

enum class TKEL128BCState : std::uint8_t { bcsCodeB, bcsCodeC };
enum class TKEL128AutoState : std::uint8_t { atsNone, atsCodeB, atsCodeE };
enum class TKEL128AutoFN4 : std::uint8_t { atnOne, atnTwo };
// Where a run of digits worth encoding in code set C lies in the text.
enum class TKEL128BCType : std::uint8_t { bct128None, bct128Beginning, bct128End, bct128Middle };

// Kind of one element of a bar pattern: a full bar, a guard bar, a marker
// bar, a space and a guard or marker space.
enum class TKELDrawBar : std::uint8_t { dbB, dbB2, dbEB, dbW, dbEW };
// Width class of one element; see TBarcode::ElementWidth.
enum class TKELDrawWidth : std::uint8_t { dw1, dw1F, dw2, dw3, dw4, dw32 };

}  // namespace Kel::Types
