/*
 * Computes a truncated mean of a vertex chain per coordinate, and finishes a line item's binary
 * read: a pasted item shifts by its owner's move increment and is selected, and every read
 * recomputes the bounds.
 */
#include "items/lines/line_fields.h"

#include "document/base_label.h"

namespace Kel::Base::LineFields {

using Types::TKELPto;

namespace {

// Each value is split into a multiple of the count and a remainder; only the
// small remainders are summed.
std::int64_t MeanTowardZero(const std::vector<TKELPto>& points, std::int64_t TKELPto::*coordinate) {
    const auto n = static_cast<std::int64_t>(points.size());
    std::int64_t quotients = 0, remainders = 0;
    for (const auto& p : points) {
        quotients += p.*coordinate / n;
        remainders += p.*coordinate % n;
    }
    const std::int64_t whole = quotients + remainders / n;
    const std::int64_t rest = remainders % n;
    // The quotient and remainder sums can differ in sign, so the result is corrected toward zero:
    // x = -7 and 8 give quotients 1, remainders -1, whole 1, rest -1, hence 0 (mean 0.5).
    if (whole > 0 && rest < 0) return whole - 1;
    if (whole < 0 && rest > 0) return whole + 1;
    return whole;
}

}  // namespace

Types::TKELBase MeanPoint(const std::vector<TKELPto>& points) {
    if (points.empty()) return {};
    return {MeanTowardZero(points, &TKELPto::bX), MeanTowardZero(points, &TKELPto::bY)};
}

void FinishRead(TLVXBaseItem& item, Types::TKELReadType readType) {
    if (readType == Types::TKELReadType::rdPaste) {
        const auto inc = item.Owner()->BaseMoveInc();
        item.BaseMove(inc, inc, 0, 0, Types::TKELMoveOpt::moAll, false);
        item.Owner()->SelectItem(&item);
    }
    item.UpdateBounds();
}

}  // namespace Kel::Base::LineFields
