// libFuzzer entry point for the JSON data source of labels: the text is read
// by the bounded reader, the records selected under a key (or the top-level
// array), and every record asked for its fields as the labels ask: as text,
// as a number through a pattern, as a date-time. Bad text must be refused
// with EKELError, never crash; lookups never leave the records.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "labelling/json_records.h"
#include "labelling/value_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Labelling;
    if (size < 1) return 0;
    const bool topLevel = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        TJsonRecords records(text);
        const bool selected = records.Select(topLevel ? "" : "items");
        if (!selected && records.Count() != 0) std::abort();
        // Bounded however many records the text holds.
        const std::size_t count = records.Count() < 500 ? records.Count() : 500;
        for (std::size_t i = 0; i <= count; ++i) {
            for (const char* name : {"a", "n", "name", "A", ""}) {
                const auto* value = records.Field(i, name);
                if (i == records.Count() && value) std::abort();
                if (!value) continue;
                const std::string shown = JsonValueText(*value);
                if (const auto number = ParseNumber(shown)) {
                    (void)FormatNumberPattern(*number, "#,##0.00");
                    (void)FormatNumberPattern(*number, "'No. '0000");
                }
                if (const auto whole = ParseInteger(shown)) (void)FormatNumberPattern(static_cast<double>(*whole), "0");
                if (const auto when = ParseIsoDateTime(shown)) {
                    (void)FormatDateTime(*when, kDefaultDateTimePattern);
                    (void)FormatDateTime(*when, "yyyy-mm-dd hh:mm:ss.zzz 'h'");
                }
            }
        }
    } catch (const Kel::EKELError&) {
        return 0;
    }
    return 0;
}
