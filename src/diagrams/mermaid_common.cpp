/*
 * Shared helpers for the Mermaid readers. CleanMermaidLabel cleans display text: it strips a
 * backtick wrapper and turns Mermaid's entity forms ("#amp;", "#9829;", "#x2665;") into UTF-8. Two
 * functions add warning diagnostics for lines that are skipped or not understood. The TStatements
 * iterator hands a reader only the lines that need its own handling: it passes over the header
 * line, blank lines, "%%" comments and styling statements, and reports the styling statements as
 * it skips them. The remaining helpers split fields, measure indentation and find the parent of an
 * indented line through a stack.
 */
#include "diagrams/mermaid_readers.h"

#include <cctype>
#include <cstdint>
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

// One row of the entity table: the name as written between '#' and ';', and the code point it is
// replaced by.
struct TNamedEntity {
    std::string_view Name;
    char32_t CodePoint;
};

// The entity names Mermaid diagrams use in practice (Mermaid hands them to
// the browser, which knows them all; an unknown one stays as written).
constexpr TNamedEntity kNamedEntities[] = {
    {"quot", U'"'},     {"amp", U'&'},      {"lt", U'<'},       {"gt", U'>'},      {"apos", U'\''},
    {"nbsp", 0xA0},     {"copy", 0xA9},     {"reg", 0xAE},      {"trade", 0x2122}, {"deg", 0xB0},
    {"plusmn", 0xB1},   {"times", 0xD7},    {"divide", 0xF7},   {"micro", 0xB5},   {"para", 0xB6},
    {"sect", 0xA7},     {"middot", 0xB7},   {"laquo", 0xAB},    {"raquo", 0xBB},   {"hellip", 0x2026},
    {"mdash", 0x2014},  {"ndash", 0x2013},  {"euro", 0x20AC},   {"pound", 0xA3},   {"yen", 0xA5},
    {"cent", 0xA2},     {"hearts", 0x2665}, {"larr", 0x2190},   {"rarr", 0x2192},  {"uarr", 0x2191},
    {"darr", 0x2193},   {"harr", 0x2194},   {"check", 0x2713},  {"infin", 0x221E}, {"ne", 0x2260},
    {"le", 0x2264},     {"ge", 0x2265},     {"asymp", 0x2248},  {"num", U'#'},     {"semi", U';'},
};

// Encodes a code point as one to four UTF-8 bytes. Example: 0x2665 falls in the three-byte range
// and gives 0xE2, 0x80|0x19 = 0x99, and 0x80|0x25 = 0xA5. The only caller passes values
// EntityCodePoint accepted, which are below 0x110000 and never surrogates.
void AppendUtf8(std::string& aOut, char32_t aCode) {
    if (aCode < 0x80) {
        aOut += static_cast<char>(aCode);
    } else if (aCode < 0x800) {
        aOut += static_cast<char>(0xC0 | (aCode >> 6));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    } else if (aCode < 0x10000) {
        aOut += static_cast<char>(0xE0 | (aCode >> 12));
        aOut += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    } else {
        aOut += static_cast<char>(0xF0 | (aCode >> 18));
        aOut += static_cast<char>(0x80 | ((aCode >> 12) & 0x3F));
        aOut += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    }
}

// The code point an entity body ("quot", "9829", "x2665") stands for, or 0.
char32_t EntityCodePoint(std::string_view aBody) {
    // An empty body ("#;") gives 0, so the text stays as written.
    if (aBody.empty()) return 0;
    // A leading digit means decimal and a leading x or X means hex; any other first character
    // sends the body to the name table.
    if (std::isdigit(static_cast<unsigned char>(aBody.front())) || aBody.front() == 'x' || aBody.front() == 'X') {
        const bool hex = !std::isdigit(static_cast<unsigned char>(aBody.front()));
        const std::string_view digits = hex ? aBody.substr(1) : aBody;
        // At most seven digits keeps the value within 32 bits: both 9999999 and 0xFFFFFFF fit.
        if (digits.empty() || digits.size() > 7) return 0;
        std::uint32_t value = 0;
        for (const char c : digits) {
            const auto u = static_cast<unsigned char>(c);
            if (hex ? !std::isxdigit(u) : !std::isdigit(u)) return 0;
            // (u | 0x20) folds A–F onto a–f, so "x26A5" and "x26a5" give the same value.
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(std::isdigit(u) ? u - '0' : (u | 0x20) - 'a' + 10);
        }
        // Control characters, surrogates and values past Unicode stay as written.
        if (value < 0x20 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        return static_cast<char32_t>(value);
    }
    // Names compare case-sensitively: "AMP" matches no row and yields 0.
    for (const TNamedEntity& e : kNamedEntities)
        if (e.Name == aBody) return e.CodePoint;
    return 0;
}

}  // namespace

// At each '#' it looks for the next ';'. If the body between them is at most kLongestBody
// characters and EntityCodePoint accepts it, the whole "#...;" run is replaced by its UTF-8 bytes.
// Otherwise only the '#' is copied and the scan goes on from the next character. So "a #lt; b"
// becomes "a < b", while "#foo; x" stays unchanged.
std::string DecodeMermaidEntities(std::string_view aText) {
    // A longer body is left as text, so a '#' followed later by an unrelated ';' is never decoded.
    constexpr std::size_t kLongestBody = 8;
    std::string out;
    out.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size(); ++i) {
        if (aText[i] == '#') {
            const std::size_t end = aText.find(';', i + 1);
            if (end != std::string_view::npos && end - i - 1 <= kLongestBody) {
                if (const char32_t code = EntityCodePoint(aText.substr(i + 1, end - i - 1))) {
                    AppendUtf8(out, code);
                    // Setting i to the ';' lets the loop's ++i resume just past the entity.
                    i = end;
                    continue;
                }
            }
        }
        out += aText[i];
    }
    return out;
}

// Steps run in a fixed order: CleanLabel first, then the backtick wrapper is removed and the inner
// text trimmed, then entities are decoded. Decoding runs only when a '#' is present, which avoids
// a second copy. Example: "`x #amp; y`" becomes "x & y".
std::string CleanMermaidLabel(std::string_view aText) {
    std::string label = CleanLabel(aText);
    if (label.size() >= 2 && label.front() == '`' && label.back() == '`')
        label = std::string(Trim(std::string_view(label).substr(1, label.size() - 2)));
    if (label.find('#') != std::string::npos) label = DecodeMermaidEntities(label);
    return label;
}

void ReportUnsupported(TLVXDiagramModel& aModel, const TSourceLine& aLine) {
    aModel.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsWarning, aLine.Number,
                         "MERMAID_UNSUPPORTED_STATEMENT",
                         "The statement is recognized but is not rendered.", aLine.Text);
}

void ReportUnrecognized(TLVXDiagramModel& aModel, const TSourceLine& aLine) {
    aModel.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsWarning, aLine.Number,
                         "MERMAID_UNRECOGNIZED_LINE", "The line was not recognized and was ignored.",
                         aLine.Text);
}

// Returns true when the caller must skip the line. That covers a blank line, a "%%" comment, or a
// statement opening with one of the listed keywords; only the keyword case also adds an
// unsupported-statement warning. The \b means "styles" does not count as "style".
bool SkipCommonLine(const TSourceLine& aLine, std::string_view aTrimmed, TLVXDiagramModel& aModel) {
    static const TRegex kNotRendered(
        R"(^(?:accTitle|accDescr|classDef|style|linkStyle|click|cssClass)\b)");
    if (aTrimmed.empty() || aTrimmed.starts_with("%%")) return true;
    if (kNotRendered.IsMatch(aTrimmed)) {
        ReportUnsupported(aModel, aLine);
        return true;
    }
    return false;
}

// Moves fIndex forward past the body's header line and past every line SkipCommonLine rejects,
// stopping on the first line a reader must handle or at the end.
void TStatements::iterator::Settle() {
    const TMermaidBody& body = fOwner->fBody;
    while (fIndex < body.Lines.size() &&
           (fIndex == body.HeaderIndex ||
            SkipCommonLine(body.Lines[fIndex], Trim(body.Lines[fIndex].Text), fOwner->fModel)))
        ++fIndex;
}

// Accepts "title" in any case when a blank or colon follows it. substr(5) drops the word, then
// leading blanks and colons go. Example: "title: Plan" leaves " Plan", which is trimmed to "Plan".
// With aClean false the rest is trimmed but not cleaned.
bool ReadTitleLine(std::string_view aTrimmed, TLVXDiagramModel& aModel, bool aClean) {
    static const TRegex kTitle(R"(^title[\s:])", TRegex::IgnoreCase);
    if (!kTitle.IsMatch(aTrimmed)) return false;
    std::string_view rest = TrimLeft(aTrimmed.substr(5));
    while (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
    aModel.SetTitle(aClean ? CleanMermaidLabel(rest) : std::string(Trim(rest)));
    return true;
}

// Running i up to size() inclusive emits the last field. "a,,b" gives three fields with an empty
// middle one, and empty text gives one empty field. Each field is a trimmed view into aText.
std::vector<std::string_view> SplitFields(std::string_view aText, char aSeparator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= aText.size(); ++i) {
        if (i == aText.size() || aText[i] == aSeparator) {
            fields.push_back(Trim(aText.substr(start, i - start)));
            start = i + 1;
        }
    }
    return fields;
}

// A tab counts as one column, the same as a space.
std::size_t IndentOf(std::string_view aLine) {
    std::size_t n = 0;
    while (n < aLine.size() && (aLine[n] == ' ' || aLine[n] == '\t')) ++n;
    return n;
}

// Pops every entry at the same or a deeper indent, so the top is left as the nearest shallower
// line. Example: indents 0, 4, 8 with aIndent 4 pops 8 and 4 and returns the name at 0. An empty
// stack gives an empty string.
std::string TIndentTree::ParentFor(std::size_t aIndent) {
    while (!fStack.empty() && fStack.back().first >= aIndent) fStack.pop_back();
    return fStack.empty() ? std::string() : fStack.back().second;
}

}  // namespace Kel::Diagramparsers::detail
