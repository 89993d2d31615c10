#pragma once

#include "core/export.h"

namespace Kel {

// The library's version as "major.minor.patch".
LAVIX_API const char* LibraryVersion();

}  // namespace Kel
