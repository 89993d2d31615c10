// libFuzzer entry point for the JSON data source of labels: the text is
// linked under a key, counted with a repeat field, walked record by record
// and every field of each record asked for, with and without a pattern.
// Bad text must be refused with EKELError, never crash or loop; the walk
// never leaves the records.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "document/data_object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Base;
    if (size < 1) return 0;
    const bool withRepeat = (data[0] & 1) != 0;
    const bool topLevel = (data[0] & 2) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    TLVXData source(nullptr);
    try {
        source.SetJsonData(text, topLevel ? "" : "items");
        if (withRepeat) source.fFieldRepeat = "n";
        source.Reset();
    } catch (const Kel::EKELError&) {
        return 0;
    }
    const std::int64_t records = source.RecordCount();
    if (records < 0) std::abort();
    // Bounded however large the repeat counts: the walk is limited here.
    const std::int32_t labels = source.fNumlabels < 2000 ? source.fNumlabels : 2000;
    source.First();
    for (std::int32_t label = 0; label < labels; ++label) {
        if (records > 0 && (source.CurrentRecord() < 1 || source.CurrentRecord() > records)) std::abort();
        for (const char* field : {"a", "n", "name", "A"}) {
            (void)source.DataValue(field, "");
            (void)source.DataValue(field, "#,##0.00");
            (void)source.DataValue(field, "dd-mm-yyyy HH:nn:ss");
            (void)source.DataIntValue(field);
            (void)source.DataNumValue(field);
        }
        source.Next();
    }
    source.SetPos(records / 2 + 1);
    return 0;
}
