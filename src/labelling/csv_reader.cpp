/*
 * Splits delimited text into records with one forward scanner that tracks a byte position and a
 * 1-based line count. Records loops over lines and skips empty ones; Record collects fields until
 * a line end or the end of the text. Field reads one quoted or plain field and leaves the position
 * on the separator or line end that follows it.
 */
#include "labelling/csv_reader.h"

namespace Kel::Labelling {

EKELCsvError::EKELCsvError(const std::string& message, std::size_t line)
    : EKELError(message + " (line " + std::to_string(line) + ")"), fLine(line) {}
EKELCsvError::~EKELCsvError() = default;

namespace {

class TCsvScanner {
public:
    TCsvScanner(std::string_view text, const TCsvOptions& options) : fText(text), fOptions(options) {}

    std::vector<TCsvRecord> Records() {
        std::vector<TCsvRecord> records;
        while (fPos < fText.size()) {
            // Blank lines still advance the line counter, so later error messages name the right
            // line.
            if (AtLineEnd()) {  // a line without characters
                SkipLineEnd();
                continue;
            }
            records.push_back(Record());
        }
        return records;
    }

private:
    bool AtLineEnd() const { return fText[fPos] == '\r' || fText[fPos] == '\n'; }

    void SkipLineEnd() {
        // CR LF counts as a single line break, as does a lone CR or LF.
        if (fText[fPos] == '\r' && fPos + 1 < fText.size() && fText[fPos + 1] == '\n') ++fPos;
        ++fPos;
        ++fLine;
    }

    TCsvRecord Record() {
        TCsvRecord record;
        for (;;) {
            record.push_back(Field());
            // Text that ends without a line break closes its last record here.
            if (fPos >= fText.size()) break;
            if (fText[fPos] == fOptions.separator) {
                ++fPos;
                // A separator closing the line or the text still opens a
                // last, empty field.
                if (fPos >= fText.size()) {
                    record.emplace_back();
                    break;
                }
                if (AtLineEnd()) {
                    record.emplace_back();
                    SkipLineEnd();
                    break;
                }
                continue;
            }
            // Field stops only at a separator, a line end or the end, so reaching here means a
            // line end.
            SkipLineEnd();
            break;
        }
        return record;
    }

    std::string Field() {
        const char quote = fOptions.quote;
        std::string field;
        if (quote != '\0' && fPos < fText.size() && fText[fPos] == quote) {
            const std::size_t openedOn = fLine;
            ++fPos;
            for (;;) {
                // Reported on the line where the quote opened, not where the text ran out.
                if (fPos >= fText.size()) throw EKELCsvError("quoted field without its closing quote", openedOn);
                const char c = fText[fPos];
                if (c == quote) {
                    if (fPos + 1 < fText.size() && fText[fPos + 1] == quote) {
                        field.push_back(quote);
                        fPos += 2;
                        continue;
                    }
                    ++fPos;
                    break;
                }
                // Line breaks inside quotes are data, but still lines of the file.
                if (c == '\n' || (c == '\r' && (fPos + 1 >= fText.size() || fText[fPos + 1] != '\n'))) ++fLine;
                field.push_back(c);
                ++fPos;
            }
            if (fPos < fText.size() && fText[fPos] != fOptions.separator && !AtLineEnd())
                throw EKELCsvError("characters after the closing quote of a field", fLine);
            return field;
        }
        const std::size_t start = fPos;
        while (fPos < fText.size() && fText[fPos] != fOptions.separator && !AtLineEnd()) ++fPos;
        // Unquoted fields are taken verbatim, including any quote characters inside them and
        // spaces around them.
        field.assign(fText.substr(start, fPos - start));
        return field;
    }

    std::string_view fText;
    TCsvOptions fOptions;
    std::size_t fPos = 0;
    std::size_t fLine = 1;
};

}  // namespace

std::vector<TCsvRecord> ReadCsv(std::string_view text, const TCsvOptions& options) {
    return TCsvScanner(text, options).Records();
}

}  // namespace Kel::Labelling
