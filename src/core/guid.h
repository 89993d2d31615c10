#pragma once

#include <string>

#include "core/export.h"

namespace Kel::Utils {

// A random (version 4) GUID in its braced upper-case text form,
// "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}", drawn from the operating
// system's entropy source. Raises EKELError when that source fails: a
// predictable identifier would silently merge definitions that differ.
LAVIX_API std::string NewGuid();

}  // namespace Kel::Utils
