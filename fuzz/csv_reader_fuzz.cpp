// libFuzzer entry point for the data-file reader: the encoding decision and
// the delimited-text parser. The first byte picks the separator and the
// quote character, the rest is the file. Any input is either records or an
// EKELCsvError; with quoting, records written back with every field quoted
// read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "labelling/csv_reader.h"
#include "labelling/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Labelling;
    if (size < 1) return 0;
    constexpr char kSeparators[] = {',', ';', '\t', ' '};
    constexpr char kQuotes[] = {'"', '\'', '\0'};
    const TCsvOptions options{kSeparators[data[0] % 4], kQuotes[(data[0] / 4) % 3]};
    const std::string text = DecodeDataText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!IsValidUtf8(text)) std::abort();
    std::vector<TCsvRecord> records;
    try {
        records = ReadCsv(text, options);
    } catch (const EKELCsvError&) {
        return 0;
    }
    if (options.quote == '\0') return 0;
    std::string written;
    for (const auto& record : records) {
        if (record.empty()) std::abort();
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) written += options.separator;
            written += options.quote;
            for (const char c : record[i]) {
                if (c == options.quote) written += options.quote;
                written += c;
            }
            written += options.quote;
        }
        written += "\r\n";
    }
    if (ReadCsv(written, options) != records) std::abort();
    return 0;
}
