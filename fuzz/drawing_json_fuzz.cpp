// libFuzzer entry point for the JSON drawing loader. Any text must either
// load or be refused with EKELError, and a refused text must leave the
// document empty. A drawing that loads must survive the binary format
// unchanged, and render.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drawing_checks.h"
#include "host/host_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Kel::Host::THostLabel doc;
    try {
        doc.ReadJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Kel::EKELError&) {
        if (doc.GetItemsCount() != 0) std::abort();
        return 0;
    }
    Kel::Fuzz::CheckLoadedDrawing(doc);
    return 0;
}
