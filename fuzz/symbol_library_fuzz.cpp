// libFuzzer entry point for the symbol library reader. Any bytes must be
// read or refused with an EKELError, never crash; a refused stream leaves
// the library as it was. A library that reads must write back to bytes that
// read to the same definitions and write again to the same bytes, and each
// definition must survive its JSON object and be placed (bounds, turned and
// scaled) without fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "core/errors.h"
#include "items/symbols/library/base_library.h"
#include "items/symbols/library/sym_display.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace {

std::vector<std::uint8_t> Save(const Kel::Base::TLVXBaseLibrary& library) {
    Kel::Persistence::TKELWriter w;
    library.SaveToStream(w);
    return std::move(w).Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Kel::Base::TLVXBaseLibrary library;
    library.SetName("untouched");
    try {
        library.LoadFromStream(std::span(data, size), "*");
    } catch (const Kel::EKELError&) {
        if (library.GetName() != "untouched" || library.GetCount() != 0) std::abort();
        return 0;
    }
    const auto bytes = Save(library);
    Kel::Base::TLVXBaseLibrary again;
    again.LoadFromStream(bytes, "*");
    if (again.GetCount() != library.GetCount() || Save(again) != bytes) std::abort();
    for (std::int32_t i = 1; i <= library.GetCount(); ++i) {
        const auto& symbol = *library.GetSymbol(i);
        if (!again.GetSymbol(i)->SameAs(symbol)) std::abort();
        Kel::Symbol::TLVXLibSymbol fromJson;
        std::string message;
        if (!fromJson.ParseJson(Kel::Json::TJsonObject::Parse(symbol.JsonDef()), message)) {
            std::fprintf(stderr, "its JSON object is refused: %s\n", message.c_str());
            std::abort();
        }
        if (fromJson.GetCount() != symbol.GetCount() || fromJson.GetNumLinks() != symbol.GetNumLinks()) std::abort();
        Kel::Symbol::TSymPlacement placement;
        placement.angle = 33.0;
        placement.scale = 2.5;
        (void)Kel::Symbol::DisplayExtent(Kel::Symbol::BuildDisplay(symbol, placement));
    }
    return 0;
}
