#include "animation/path_errors.h"

namespace Kel::PathAnimation {

EPathArgumentOutOfRange::EPathArgumentOutOfRange(const std::string& message)
    : Kel::EKELArgumentOutOfRange(message) {}

// Out of line so that the vtable and typeinfo live in the library once and
// the type can be caught across the library boundary.
EPathArgumentOutOfRange::~EPathArgumentOutOfRange() = default;

}  // namespace Kel::PathAnimation
