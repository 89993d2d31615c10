#pragma once

// What the drawing loaders' fuzz targets require of every input that loads:
// the binary records it writes read back to the very same records, and the
// drawing renders.

#include <cstdlib>

#include "host/host_document.h"

namespace Kel::Fuzz {

inline void CheckLoadedDrawing(Kel::Host::THostLabel& doc) {
    const auto bytes = doc.ToBinary();
    Kel::Host::THostLabel again;
    again.ReadBinary(bytes);
    if (again.ToBinary() != bytes) std::abort();
    (void)doc.RenderSVG();
}

}  // namespace Kel::Fuzz
