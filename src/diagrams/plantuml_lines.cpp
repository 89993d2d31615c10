/*
 * Prepares PlantUML source for the diagram readers and picks the reader to use. CleanPumlLines
 * trims each line and drops comments, lines starting with '!', @start/@end markers and
 * presentation commands. It moves a top-level title into the model and keeps every other line with
 * its number and raw text. DetectPumlKind first looks for a specialised @start directive anywhere
 * in the whole text and otherwise judges by the cleaned lines.
 */
#include "diagrams/plantuml_lines.h"

#include <array>
#include <memory>

#include "diagrams/diagram_text.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

// Counts leading spaces and tabs alike, one column each, on the untrimmed line.
std::size_t TPumlLine::Indent() const {
    std::size_t n = 0;
    while (n < Raw.size() && (Raw[n] == ' ' || Raw[n] == '\t')) ++n;
    return n;
}

namespace {

// Offset just past a block comment's closing mark, or npos when the line
// does not close the comment.
std::size_t BlockCommentEnd(std::string_view aText, std::size_t aFrom) {
    // Searching from the given offset lets the opening line skip its own mark, so "/'/" is not
    // taken as an immediate close.
    const std::size_t close = aText.find("'/", aFrom);
    return close == std::string_view::npos ? close : close + 2;
}

}  // namespace

TPumlLines CleanPumlLines(std::string_view aText, TLVXDiagramModel& aModel) {
    static const TRegex kStartEnd(R"(^@(?:start|end))", TRegex::IgnoreCase);
    static const TRegex kPresentation(
        R"(^(skinparam|hide|show|scale|autonumber|header|footer|caption)\b)", TRegex::IgnoreCase);
    static const TRegex kTitle(R"(^title\s+(.*)$)", TRegex::IgnoreCase);

    TPumlLines body;
    bool inBlockComment = false;
    int depth = 0;  // of open "{" blocks
    TRegexMatch m;
    for (const TSourceLine& source : SplitLines(aText)) {
        std::string_view text = Trim(source.Text);
        // A block comment /' ... '/ may span lines; whatever follows its end
        // on the closing line is still a statement.
        if (inBlockComment || text.starts_with("/'")) {
            const std::size_t end = BlockCommentEnd(text, inBlockComment ? 0 : 2);
            inBlockComment = end == std::string_view::npos;
            if (inBlockComment) continue;
            text = Trim(text.substr(end));
        }
        // Lines starting with an apostrophe are line comments and those starting with '!' are
        // preprocessor lines; both are dropped.
        if (text.empty() || text.front() == '\'' || text.front() == '!') continue;
        if (kStartEnd.IsMatch(text) || kPresentation.IsMatch(text)) continue;
        // Inside braces a "title" is a member or attribute of that name
        // ("Title : STRING"), not the diagram's title.
        if (depth == 0 && kTitle.Search(text, &m)) {
            aModel.SetTitle(CleanLabel(m.Group(1)));
            continue;
        }
        // Only a line's first and last characters move the depth, so "} else {" keeps it
        // unchanged, and it never goes below zero.
        if (text.front() == '}' && depth > 0) --depth;
        if (text.back() == '{') ++depth;
        // The trimmed text and the raw line are both kept; only the raw one still has its
        // indentation.
        body.push_back({source.Number, text, source.Text});
    }
    return body;
}

TPumlKind DetectPumlKind(std::string_view aText, const TPumlLines& aBody) {
    struct TDirective {
        const char* Pattern;
        TPumlKind Kind;
    };
    // clang-format off
    static const std::array<TDirective, 9> kDirectives{{
        {R"(@start(?:mindmap|wbs)\b)", TPumlKind::pkMindMap},
        {R"(@startchronology\b)",      TPumlKind::pkChronology},
        {R"(@start(?:json|yaml)\b)",   TPumlKind::pkData},
        {R"(@startsalt\b)",            TPumlKind::pkSalt},
        {R"(@start(?:ebnf|regex)\b)",  TPumlKind::pkGrammar},
        {R"(@startfiles\b)",           TPumlKind::pkFiles},
        {R"(@startditaa\b)",           TPumlKind::pkDitaa},
        {R"(@startchen\b)",            TPumlKind::pkChen},
        {R"(@startgantt\b)",           TPumlKind::pkGantt},
    }};
    // clang-format on
    static const auto kCompiled = [] {
        // Compiled once in table order, so index i pairs each pattern with its kind.
        std::vector<std::unique_ptr<TRegex>> compiled;
        for (const TDirective& d : kDirectives)
            compiled.push_back(std::make_unique<TRegex>(d.Pattern, TRegex::IgnoreCase));
        return compiled;
    }();
    // Directives are searched in table order across the whole text, so the first listed kind wins
    // when several appear; without any '@', no directive can match and the body alone decides.
    if (aText.find('@') != std::string_view::npos) {
        for (std::size_t i = 0; i < kDirectives.size(); ++i)
            if (kCompiled[i]->IsMatch(aText)) return kDirectives[i].Kind;
    }
    return DetectPumlKindFromBody(aBody);
}

}  // namespace Kel::Diagramparsers::detail::puml
