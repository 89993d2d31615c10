#pragma once

// Library symbols in the reference host: finding a definition by name or
// GUID, and placing one on a drawing.

#include <cstdint>
#include <string_view>

#include "host/host_document.h"
#include "items/symbols/base_symbol.h"
#include "items/symbols/library/base_library.h"

namespace Kel::Host {

// The definition whose GUID, or else whose name, equals the text ignoring
// case; nullptr when none does.
Base::TLVXBaseLibSymbol* FindSymbol(Base::TLVXBaseLibrary& library, std::string_view nameOrGuid);
Base::TLVXBaseLibSymbol* FindSymbol(const THostLabel& document, std::string_view nameOrGuid);

// Copies the definition into the document (replacing one of the same GUID),
// makes it the one chosen for placement and places it with its insertion
// point at (x, y) base units, scaled and turned (degrees, clockwise). Raises
// EKELArgumentOutOfRange for a scale or a position it cannot hold; the
// document then holds the definition but no new item.
Base::TLVXBaseSymbol* PlaceSymbol(THostLabel& document, const Base::TLVXBaseLibSymbol& definition, std::int64_t x,
                                  std::int64_t y, double scale, double angle);

}  // namespace Kel::Host
