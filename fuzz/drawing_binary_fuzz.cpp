// libFuzzer entry point for the binary drawing loader. Any bytes must either
// load or be refused with EKELError, and refused bytes must leave the
// document empty. A drawing that loads must write the same records again
// when read back, and its JSON form must be written and read without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drawing_checks.h"
#include "host/host_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Kel::Host::THostLabel doc;
    try {
        doc.ReadBinary(std::span<const std::uint8_t>(data, size));
    } catch (const Kel::EKELError&) {
        if (doc.GetItemsCount() != 0) std::abort();
        return 0;
    }
    Kel::Fuzz::CheckLoadedDrawing(doc);
    Kel::Host::THostLabel fromJson;
    try {
        fromJson.ReadJsonText(doc.ToJsonText(true));
    } catch (const Kel::EKELError&) {
        // The JSON checks are stricter than the binary records in places
        // (pen widths, internal numbers); refusing is fine, crashing is not.
    }
    return 0;
}
