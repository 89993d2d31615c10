#pragma once

#include <cstdint>

namespace Kel::F2d {

// Outline of a flowchart shape. Stored in drawing files as its ordinal:
// append new values at the end only.
enum class TKELFlowType : std::uint8_t {
    ftTerminator,
    ftProcess,
    ftDocument,
    ftMultiDocument,
    ftDecision,
    ftData,
    ftDatabase,
    ftPredefined,
    ftManualInput,
    ftManualOperation,
    ftPreparation,
    ftEllipse,
    ftStart,
    ftStep,
    ftEnd,
};

inline constexpr int kFlowTypeCount = 15;

}  // namespace Kel::F2d
