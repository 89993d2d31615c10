/*
 * Gives the three host error classes their defaulted destructors out of line.
 */
#include "host/host_errors.h"

namespace Kel::Host {

EHostFormatError::~EHostFormatError() = default;
EHostKindError::~EHostKindError() = default;
EHostFileError::~EHostFileError() = default;

}  // namespace Kel::Host
