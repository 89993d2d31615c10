#pragma once

// Delimited text as records of fields (RFC 4180): fields are separated by
// one separator character; a field that starts with the quote character runs
// to the matching closing quote and may hold separators, line breaks and
// doubled quotes (one quote each); records end at CR LF, LF or a lone CR.
// Lines without any character are no records. Without a quote character
// every character is data.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"

namespace Kel::Labelling {

// Text that is not delimited text: an unterminated quoted field, or
// characters between a closing quote and the next separator. The message
// names the line (1-based, counting every line break of the text).
class EKELCsvError : public EKELError {
public:
    EKELCsvError(const std::string& message, std::size_t line);
    ~EKELCsvError() override;
    std::size_t Line() const noexcept { return fLine; }

private:
    std::size_t fLine;
};

struct TCsvOptions {
    char separator = ',';
    char quote = '"';  // '\0': no quoting
};

using TCsvRecord = std::vector<std::string>;

// Raises EKELCsvError; text is UTF-8 (see DecodeDataText).
std::vector<TCsvRecord> ReadCsv(std::string_view text, const TCsvOptions& options);

}  // namespace Kel::Labelling
