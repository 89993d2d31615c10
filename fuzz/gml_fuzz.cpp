// libFuzzer entry point for the GML reader and the GML import.
//
// Any input must be read or refused with EKELConvertError, never crash or
// hang; what is read must hold: a declared system, rings of at least three
// points, all inside the box. An accepted text is then imported onto the
// reference host's document, which may refuse it only with an EKELError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "geodata/geo_errors.h"
#include "geodata/geo_import.h"
#include "geodata/gml_parser.h"
#include "host/host_document.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Kel::Gml::TKELGMLData gml;
    try {
        Kel::Gml::TLVXGMLParser::ParseText(text, gml);
    } catch (const Kel::Geodata::EKELConvertError&) {
        return 0;
    }
    Check(gml.fEPSG != 0 && gml.fEPSG == Kel::Gml::TLVXGMLParser::ExtractEPSG(text));
    Check(!gml.fRings.empty());
    for (const auto& ring : gml.fRings) {
        Check(ring.size() >= 3);
        for (const auto& p : ring)
            Check(p.fX >= gml.fMinX && p.fX <= gml.fMaxX && p.fY >= gml.fMinY && p.fY <= gml.fMaxY);
    }
    try {
        Kel::Host::THostLabel document;
        Kel::Gml::LoadFromGMLText(document, text, 20, Kel::Base::TKELMapProvider::mpOpenStreetMap,
                                  Kel::Base::TKELGMLMapTarget::gmtLayerBackground);
        Check(!document.IsComposingMap());
    } catch (const Kel::EKELError&) {
    }
    return 0;
}
