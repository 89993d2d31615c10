/*
 * Constructor and destructor of the exception the PDF417 encoder throws.
 */
#include "items/barcodes/pdf417/pdf417_error.h"

namespace Kel::Pdf417 {

EPdf417Error::EPdf417Error(const std::string& message) : EKELError(message) {}
EPdf417Error::~EPdf417Error() = default;

}  // namespace Kel::Pdf417
