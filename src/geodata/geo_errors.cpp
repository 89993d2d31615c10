/*
 * Defines the conversion error's destructor out of line, in this file.
 */
#include "geodata/geo_errors.h"

namespace Kel::Geodata {

EKELConvertError::~EKELConvertError() = default;

}  // namespace Kel::Geodata
