#pragma once

// What the drawing loaders' fuzz targets require of every input that loads:
// the binary records it writes read back to the very same records, and the
// drawing either renders or is refused with EKELError (a picture item may
// name a file that is not there, or no image folder at all).

#include <cstdlib>

#include "host/host_document.h"

namespace Kel::Fuzz {

inline void CheckLoadedDrawing(Kel::Host::THostLabel& doc) {
    const auto bytes = doc.ToBinary();
    Kel::Host::THostLabel again;
    again.ReadBinary(bytes);
    if (again.ToBinary() != bytes) std::abort();
    try {
        (void)doc.RenderSVG();
    } catch (const Kel::EKELError&) {
    }
}

}  // namespace Kel::Fuzz
