#include "diagrams/mermaid_parser.h"

#include <algorithm>

#include <span>

#include "diagrams/diagram_text.h"
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers {

using namespace detail;

namespace {

constexpr std::string_view kUnclosedFrontMatter = "MERMAID_UNCLOSED_FRONTMATTER";

struct TKindHeader {
    TRegex Header;
    TMermaidReader Reader;
};

// The diagram kinds that are not read line by line as flowchart or sequence,
// in the order their headers are tried.
std::span<const TKindHeader> KindHeaders() {
    static const TKindHeader headers[] = {
        {TRegex(R"(^stateDiagram(?:-v2)?$)", TRegex::IgnoreCase), &ReadStateDiagram},
        {TRegex(R"(^classDiagram(?:-v2)?\b)"), &ReadClassDiagram},
        {TRegex(R"(^mindmap\b)"), &ReadMindMap},
        {TRegex(R"(^erDiagram\b)"), &ReadErDiagram},
        {TRegex(R"(^requirementDiagram\b)"), &ReadRequirementDiagram},
        {TRegex(R"(^gitGraph(?:\s|:|$))"), &ReadGitGraph},
        {TRegex(R"(^timeline\b)"), &ReadTimeline},
        {TRegex(R"(^journey\b)"), &ReadJourney},
        {TRegex(R"(^C4(?:Context|Container|Component|Dynamic|Deployment))"), &ReadC4},
        {TRegex(R"(^pie(?:\s|$))"), &ReadPie},
        {TRegex(R"(^sankey(?:-beta)?$)"), &ReadSankey},
        {TRegex(R"(^packet(?:-beta)?$)"), &ReadPacket},
        {TRegex(R"(^kanban\b)"), &ReadKanban},
        {TRegex(R"(^architecture-beta\b)"), &ReadArchitecture},
        {TRegex(R"(^treemap(?:-beta)?$)"), &ReadTreemap},
        {TRegex(R"(^block(?:-beta)?$)"), &ReadBlock},
        {TRegex(R"(^quadrantChart\b)"), &ReadQuadrantChart},
        {TRegex(R"(^xychart(?:-beta)?(?:\s+horizontal)?$)"), &ReadXyChart},
        {TRegex(R"(^radar-beta\b)"), &ReadRadar},
        {TRegex(R"(^venn-beta\b)"), &ReadVenn},
        {TRegex(R"(^ishikawa-beta\b)"), &ReadIshikawa},
        {TRegex(R"(^treeView-beta\b)"), &ReadTreeView},
        {TRegex(R"(^gantt\b)"), &ReadGantt},
    };
    return headers;
}

// Index of the first body line after front matter, reporting an unclosed one.
std::size_t BodyStart(const std::vector<TSourceLine>& aLines, TLVXDiagramModel& aModel) {
    std::size_t first = 0;
    while (first < aLines.size() && Trim(aLines[first].Text).empty()) ++first;
    if (first == aLines.size() || Trim(aLines[first].Text) != "---") return 0;
    for (std::size_t i = first + 1; i < aLines.size(); ++i)
        if (Trim(aLines[i].Text) == "---") return i + 1;
    aModel.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsWarning, aLines[first].Number,
                         kUnclosedFrontMatter, "Mermaid frontmatter has no closing --- delimiter.",
                         aLines[first].Text);
    return 0;
}

// The header may end in a semicolon, like any flowchart statement, and the
// line may go on with statements after it.
const TRegex& FlowHeader() {
    static const TRegex kFlowHeader(R"(^(?:graph|flowchart)\s*(TD|TB|BT|LR|RL)?\s*(?:;|$))",
                                    TRegex::IgnoreCase);
    return kFlowHeader;
}

// Once a line has declared a flowchart or a sequence diagram, later lines are
// its statements, even when one of them begins with the name of another kind
// (a node called "gantt", say).
bool IsFlowOrSequenceHeader(std::string_view aTrimmed) {
    return StartsWithNoCase(aTrimmed, "sequenceDiagram") || FlowHeader().IsMatch(aTrimmed);
}

// Semicolons end flowchart statements as line ends do. One inside a label or a
// shape belongs to it, so a line is cut where a reader stopped, never at
// every semicolon: the rest counts as a new statement only when it begins
// with one.
std::string_view SkipSemicolons(std::string_view aText) {
    aText = TrimLeft(aText);
    while (aText.starts_with(';')) aText = TrimLeft(aText.substr(1));
    return aText;
}

std::string_view NextStatement(std::string_view aRest) {
    aRest = TrimLeft(aRest);
    return aRest.starts_with(';') ? SkipSemicolons(aRest) : std::string_view();
}

// Regular expressions cannot see into broken UTF-8; reading it as U+FFFD
// keeps every line and every line number. The lines may point into aStorage.
std::vector<TSourceLine> SplitRepairedLines(std::string_view aText, std::string& aStorage) {
    if (IsValidUtf8(aText)) return SplitLines(aText);
    aStorage = SanitizeUtf8(aText);
    return SplitLines(aStorage);
}

void ReportLeftOver(TLVXDiagramModel& aModel, const TSourceLine& aLine, std::string_view aRest) {
    constexpr std::size_t kShown = 40;
    std::string shown(aRest.substr(0, kShown));
    if (aRest.size() > kShown) shown += "...";
    aModel.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsError, aLine.Number, "MERMAID_SYNTAX_ERROR",
                         "Mermaid refuses this statement: \"" + SanitizeUtf8(shown) + "\" was not understood and was ignored.",
                         aLine.Text);
}

// A first line that names a diagram type Mermaid does not know ("pieChart",
// "fooDiagram", "radar-beta2") makes Mermaid refuse the text; read on, the
// text would be taken for a flowchart node without a word.
void ReportUnknownType(const std::vector<TSourceLine>& aLines, TLVXDiagramModel& aModel) {
    static const TRegex kTypeLike(R"(^[A-Za-z][\w]*(?:Diagram|Chart|Graph|Map|Plot|Board|-beta\d*|-v\d+)\s*$)");
    for (const TSourceLine& line : aLines) {
        const std::string_view text = Trim(line.Text);
        if (text.empty() || text.starts_with("%%")) continue;
        if (!IsFlowOrSequenceHeader(text) && kTypeLike.IsMatch(text))
            aModel.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsError, line.Number, "MERMAID_UNKNOWN_DIAGRAM_TYPE",
                                 "Mermaid knows no diagram type \"" + std::string(text) + "\".", line.Text);
        return;
    }
}

bool HasOpenQuote(std::string_view aLine) {
    return std::count(aLine.begin(), aLine.end(), '"') % 2 == 1;
}

// Joins the line at aFirst with the lines after it, as many as close its open
// quote (line breaks kept as "\r\n", as labels hold them), into aJoined and
// returns the index of the last line taken; aFirst when no later line within
// reach closes the quote, which then stays the line's own business.
std::size_t JoinQuotedLines(const std::vector<TSourceLine>& aLines, std::size_t aFirst, std::string& aJoined) {
    constexpr std::size_t kMostLines = 64;
    aJoined.assign(Trim(aLines[aFirst].Text));
    for (std::size_t i = aFirst + 1; i < aLines.size() && i <= aFirst + kMostLines; ++i) {
        aJoined += "\r\n";
        aJoined += Trim(aLines[i].Text);
        if (!HasOpenQuote(aJoined)) return i;
    }
    return aFirst;
}

// A comment runs from "%%" to the end of the line, except inside a sequence
// message's text, which Mermaid keeps whole.
std::string_view WithoutComment(std::string_view aLine, TKELDiagramKind aKind) {
    const std::size_t comment = aLine.find("%%");
    if (comment == std::string_view::npos) return aLine;
    if (aKind == TKELDiagramKind::dkSequence) {
        const std::size_t colon = aLine.find(':');
        if (colon != std::string_view::npos && colon < comment) return aLine;
    }
    return Trim(aLine.substr(0, comment));
}

void ReadFlowOrSequence(const std::vector<TSourceLine>& aLines, TLVXDiagramModel& aModel) {
    static const TRegex kUnsupported(
        R"(^(subgraph\b|end\b|direction\b|classDef\b|class\b|style\b|linkStyle\b|click\b|accTitle\b|accDescr\b|autonumber\b|activate\b|deactivate\b|loop\b|alt\b|else\b|opt\b|par\b|and\b|rect\b|box\b|critical\b|break\b|---))",
        TRegex::IgnoreCase);
    TRegexMatch match;
    std::string joined;
    for (std::size_t index = 0; index < aLines.size(); ++index) {
        const TSourceLine& source = aLines[index];
        std::string_view line = Trim(source.Text);
        // A quoted string (a markdown label above all) may go on over the
        // next lines; they belong to this statement.
        if (aModel.Kind() == TKELDiagramKind::dkFlowChart && HasOpenQuote(line)) {
            const std::size_t last = JoinQuotedLines(aLines, index, joined);
            if (last != index) {
                index = last;
                line = Trim(joined);
            }
        }
        line = WithoutComment(line, aModel.Kind());
        bool reported = false;
        while (!(line = SkipSemicolons(line)).empty()) {
            std::string_view next;
            if (FlowHeader().Search(line, &match)) {
                aModel.SetKind(TKELDiagramKind::dkFlowChart);
                const std::string_view dir = match.Group(1);
                aModel.SetDirection(EqualsNoCase(dir, "LR") || EqualsNoCase(dir, "RL")
                                        ? TKELFlowDirection::fdLeftRight
                                        : TKELFlowDirection::fdTopDown);
                line = line.substr(match.End(0));
                continue;
            }
            if (StartsWithNoCase(line, "sequenceDiagram")) {
                aModel.SetKind(TKELDiagramKind::dkSequence);
                break;
            }
            if (ReadTitleLine(line, aModel, false)) break;
            if (kUnsupported.IsMatch(line)) {
                ReportUnsupported(aModel, source);
                break;
            }
            // A statement that changes nothing is reported (once for its
            // line), but one that only gives a known node its label or shape
            // has done its job.
            const std::uint64_t before = aModel.Revision();
            if (aModel.Kind() == TKELDiagramKind::dkSequence) {
                ReadSequenceLine(line, aModel);
            } else {
                std::string_view rest = line;
                ReadFlowLine(line, aModel, &rest);
                next = NextStatement(rest);
                // What the statement leaves unread (an unclosed bracket, an
                // arrow without a target, words after the last node) makes
                // Mermaid refuse the text; it is said, not dropped silently.
                if (next.empty() && !SkipSemicolons(rest).empty() && aModel.Revision() != before)
                    ReportLeftOver(aModel, source, TrimLeft(rest));
            }
            if (aModel.Revision() == before && !reported) {
                ReportUnrecognized(aModel, source);
                reported = true;
            }
            line = next;
        }
    }
}

}  // namespace

void TLVXMermaidParser::Parse(std::string_view aText, TLVXDiagramModel& aModel) const {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    std::string repaired;
    const std::vector<TSourceLine> lines = SplitRepairedLines(aText, repaired);
    TMermaidBody body;
    body.Lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(BodyStart(lines, aModel)),
                      lines.end());

    for (std::size_t i = 0; i < body.Lines.size(); ++i) {
        const std::string_view line = Trim(body.Lines[i].Text);
        if (line.empty() || line.starts_with("%%")) continue;
        if (IsFlowOrSequenceHeader(line)) break;
        for (const TKindHeader& kind : KindHeaders()) {
            if (kind.Header.IsMatch(line)) {
                body.HeaderIndex = i;
                kind.Reader(body, aModel);
                return;
            }
        }
    }
    ReportUnknownType(body.Lines, aModel);
    ReadFlowOrSequence(body.Lines, aModel);
}

bool TLVXMermaidParser::DeclaresType(std::string_view aText) const {
    std::string repaired;
    const std::vector<TSourceLine> lines = SplitRepairedLines(aText, repaired);
    TLVXDiagramModel scratch;
    for (std::size_t i = BodyStart(lines, scratch); i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i].Text);
        if (const std::size_t comment = line.find("%%"); comment != std::string_view::npos)
            line = Trim(line.substr(0, comment));
        if (line.empty()) continue;
        if (IsFlowOrSequenceHeader(line)) return true;
        for (const TKindHeader& kind : KindHeaders())
            if (kind.Header.IsMatch(line)) return true;
    }
    return false;
}

}  // namespace Kel::Diagramparsers
