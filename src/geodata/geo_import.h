#pragma once

// A technical drawing started from geodata. Each import parses its file,
// chooses a web-map zoom and a drawing scale that fit the data onto the
// paper, switches the document to drawing mode with suitable units, adds a
// map layer and a data layer with the geometry in real-world size (one
// update bracket, one undo step), and asks the host to compose the map
// picture (TLVXBaseLabel::ComposeImage), whose completion call ends the
// bracket.
//
// Every check (parsing, zoom, paper, scale, coordinate range) runs before
// the document changes: an import that raises leaves it as it was. A host
// whose ComposeImage raises gets the import completed without a map (the
// reason in MapComposition().fFailure).
//
// These are the document's geodata operations; they live with the parsers
// so that the document does not depend on them.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/export.h"
#include "document/base_label.h"

namespace Kel::Gpx {

inline constexpr std::int32_t kMinZoom = 0;
inline constexpr std::int32_t kMaxZoom = 20;

// Zoom 0 chooses the zoom that fits the data; 1..20 takes that zoom.
LAVIX_API bool LoadFromGPX(Base::TLVXBaseLabel& document, const std::string& fileName, std::int32_t zoom,
                           Base::TKELMapProvider provider, Base::TKELGMLMapTarget target);
LAVIX_API bool LoadFromGPXText(Base::TLVXBaseLabel& document, std::string_view text, std::int32_t zoom,
                               Base::TKELMapProvider provider, Base::TKELGMLMapTarget target);

}  // namespace Kel::Gpx

namespace Kel::Gml {

// The zoom (0..20) is an upper bound: the import lowers it to the one that
// fits the parcels.
LAVIX_API bool LoadFromGML(Base::TLVXBaseLabel& document, const std::string& fileName, std::int32_t zoom,
                           Base::TKELMapProvider provider, Base::TKELGMLMapTarget target);
LAVIX_API bool LoadFromGMLText(Base::TLVXBaseLabel& document, std::string_view text, std::int32_t zoom,
                               Base::TKELMapProvider provider, Base::TKELGMLMapTarget target);

}  // namespace Kel::Gml
