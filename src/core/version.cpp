/*
 * Returns the text of the LAVIX_VERSION macro as a C string.
 */
#include "core/version.h"

namespace Kel {

const char* LibraryVersion() { return LAVIX_VERSION; }

}  // namespace Kel
