#include "core/errors.h"

namespace Kel {

EKELError::EKELError(const std::string& message) : std::runtime_error(message) {}

// Defined out of line so that the type's vtable and typeinfo live in the
// library once, and catching across the library boundary works.
EKELError::~EKELError() = default;
EKELArgumentOutOfRange::~EKELArgumentOutOfRange() = default;
EKELInvalidOperation::~EKELInvalidOperation() = default;
EKELIndexError::~EKELIndexError() = default;
EKELNotAvailable::~EKELNotAvailable() = default;

}  // namespace Kel
