#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

std::string CleanMermaidLabel(std::string_view aText) {
    std::string label = CleanLabel(aText);
    if (label.size() >= 2 && label.front() == '`' && label.back() == '`')
        label = std::string(Trim(std::string_view(label).substr(1, label.size() - 2)));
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

void TStatements::iterator::Settle() {
    const TMermaidBody& body = fOwner->fBody;
    while (fIndex < body.Lines.size() &&
           (fIndex == body.HeaderIndex ||
            SkipCommonLine(body.Lines[fIndex], Trim(body.Lines[fIndex].Text), fOwner->fModel)))
        ++fIndex;
}

bool ReadTitleLine(std::string_view aTrimmed, TLVXDiagramModel& aModel, bool aClean) {
    static const TRegex kTitle(R"(^title[\s:])", TRegex::IgnoreCase);
    if (!kTitle.IsMatch(aTrimmed)) return false;
    std::string_view rest = TrimLeft(aTrimmed.substr(5));
    while (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
    aModel.SetTitle(aClean ? CleanMermaidLabel(rest) : std::string(Trim(rest)));
    return true;
}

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

std::size_t IndentOf(std::string_view aLine) {
    std::size_t n = 0;
    while (n < aLine.size() && (aLine[n] == ' ' || aLine[n] == '\t')) ++n;
    return n;
}

std::string TIndentTree::ParentFor(std::size_t aIndent) {
    while (!fStack.empty() && fStack.back().first >= aIndent) fStack.pop_back();
    return fStack.empty() ? std::string() : fStack.back().second;
}

}  // namespace Kel::Diagramparsers::detail
