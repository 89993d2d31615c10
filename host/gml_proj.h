#pragma once

#include "document/base_label.h"

namespace Kel::Host {

// Installs on the document a GML coordinate transform backed by PROJ: every
// EPSG code PROJ knows that the engine has no conversion of its own for is
// taken to latitude and longitude in the system's own axis order (as GML
// writes it). Codes PROJ does not know are declined, so the engine reports
// them as unsupported.
void InstallProjTransform(Base::TLVXBaseLabel& document);

}  // namespace Kel::Host
