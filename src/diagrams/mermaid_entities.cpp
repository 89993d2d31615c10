/*
 * Reads Mermaid erDiagram and requirementDiagram bodies into the flow-chart model, both defaulting
 * to left-to-right. ER lines are tried in a fixed order: direction, word-form relation, symbol
 * relation, entity opening an attribute block, then bare entity. While a block is open, each line
 * up to "}" becomes a member of that entity. A requirement block gathers its "text:" lines and
 * adds its node at the closing brace, or after the last line if the brace never comes. In both
 * readers a line matching nothing is reported, unless it is a lone "}".
 */
#include <algorithm>
#include <string>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// The cardinality marks beside a relation's link, as the numbers a reader of
// the picture sees: "||" exactly one, "}o" zero or more, and so on; Mermaid's
// word forms ("only one", "zero or more") read the same.
std::string Cardinality(std::string_view aMark) {
    struct TMark {
        std::string_view Left, Right, Words, Text;
    };
    static constexpr TMark kMarks[] = {
        {"|o", "o|", "zero or one", "0..1"}, {"||", "||", "only one", "1"},    {"}o", "o{", "zero or more", "0..*"},
        {"}|", "|{", "one or more", "1..*"}, {"", "", "zero or many", "0..*"}, {"", "", "one or many", "1..*"},
        {"", "", "many(0)", "0..*"},         {"", "", "many(1)", "1..*"},      {"", "", "0+", "0..*"},
        {"", "", "1+", "1..*"},              {"", "", "1", "1"},
    };
    // A symbol must equal a row's left or right form exactly, while words compare
    // case-insensitively. Example: "}o" gives "0..*" and "ONLY ONE" gives "1". A non-empty mark
    // that matches no row gives an empty label.
    for (const TMark& mark : kMarks)
        if (aMark == mark.Left || aMark == mark.Right || EqualsNoCase(aMark, mark.Words)) return std::string(mark.Text);
    return {};
}

}  // namespace

void ReadErDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // An entity is a word or a quoted name ("Order Item").
    static const std::string kName = R"re((?:"([^"]++)"|([\w.-]++)))re";
    // Groups: 1 or 2 hold the first name, 3 the link run containing "--" or "..", 4 or 5 the
    // second name, and 6 the label after ':'. Example: "CUSTOMER ||--o{ ORDER : places".
    static const TRegex kRelation(
        "^" + kName + R"(\s++((?>\S*?(?:--|\.\.))\S*+)\s++)" + kName + R"(\s*+(?::\s*+(.*))?$)");
    static const std::string kWords = R"((zero or one|zero or more|zero or many|one or more|one or many|only one|many\(0\)|many\(1\)|0\+|1\+|1))";
    // Groups: 1 or 2 hold the first name, 3 the first cardinality words, 4 "to" or "optionally
    // to", 5 the second words, 6 or 7 the second name, and 8 the label.
    static const TRegex kWordRelation("^" + kName + R"(\s++)" + kWords + R"(\s++(optionally to|to)\s++)" + kWords +
                                          R"(\s++)" + kName + R"(\s*+(?::\s*+(.*))?$)",
                                      TRegex::IgnoreCase);
    // An entity may carry a display name: CUSTOMER["Customer"] {
    // Possessive runs: blanks between the parts must not be shared out
    // between neighbouring \s* in every possible way before giving up.
    static const TRegex kEntityBlock("^" + kName + R"(\s*+(?:\[\s*+("[^"]*+"|[^\]]*+)\s*+\])?\s*+\{$)");
    // A bare entity, with an optional display name in group 3.
    static const TRegex kEntity("^" + kName + R"(\s*+(?:\[\s*+("[^"]*+"|[^\]]*+)\s*+\])?$)");
    static const TRegex kDirection(R"(^direction\s+(TB|TD|BT|LR|RL)\s*$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    // Non-empty exactly while an attribute block is open.
    std::string entityOf;  // the entity whose attribute block is being read
    TRegexMatch m;
    // Every use of kName yields two groups, the quoted name in one and the bare word in the next;
    // this returns whichever matched.
    const auto nameAt = [&](int group) { return m.Matched(group) ? m.Str(group) : m.Str(group + 1); };
    // With no display name the node shows its id.
    const auto addEntity = [&](std::string_view id, std::string_view label) {
        aModel.AddNode(id, label.empty() ? id : std::string_view(CleanMermaidLabel(label)),
                       TKELFlowType::ftDatabase, true, 0, 0, false);
    };
    // Both ends are added first, so a relation may name entities that are never declared.
    const auto addRelation = [&](const std::string& from, std::string_view fromMark, bool dotted,
                                 std::string_view toMark, const std::string& to, std::string_view label) {
        addEntity(from, "");
        addEntity(to, "");
        TKELDiagEdge edge{from, to, CleanMermaidLabel(label), dotted, TKELDiagEdgeArrow::eaNone,
                          TKELDiagEdgeArrow::eaNone};
        edge.FromLabel = Cardinality(fromMark);
        edge.ToLabel = Cardinality(toMark);
        aModel.AddEdgeRecord(std::move(edge));
    };
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        // Inside a block each line other than "}" is stored as a member, as raw trimmed text.
        if (!entityOf.empty()) {
            if (line == "}")
                entityOf.clear();
            else
                aModel.AddNodeMember(entityOf, line);
            continue;
        }
        if (kDirection.Search(line, &m)) {
            const std::string_view d = m.Group(1);
            aModel.SetDirection(d == "LR" || d == "RL" ? TKELFlowDirection::fdLeftRight
                                                       : TKELFlowDirection::fdTopDown);
        } else if (kWordRelation.Search(line, &m)) {
            // "optionally to" draws the edge dotted, and plain "to" draws it solid.
            addRelation(nameAt(1), m.Group(3), EqualsNoCase(m.Group(4), "optionally to"), m.Group(5), nameAt(6),
                        m.Group(8));
        } else if (kRelation.Search(line, &m)) {
            const std::string_view link = m.Group(3);
            // find gives npos for the missing operator, so min picks the one present. Example:
            // "||--o{" gives at = 2, the marks "||" and "o{", and a solid edge. Any ".." makes it
            // dotted.
            const std::size_t at = std::min(link.find("--"), link.find(".."));
            addRelation(nameAt(1), link.substr(0, at), link.find("..") != std::string_view::npos,
                        link.substr(at + 2), nameAt(4), m.Group(6));
        } else if (kEntityBlock.Search(line, &m)) {
            entityOf = nameAt(1);
            addEntity(entityOf, m.Group(3));
        } else if (kEntity.Search(line, &m)) {
            addEntity(nameAt(1), m.Group(3));
        } else if (line != "}") {
            ReportUnrecognized(aModel, source);
        }
    }
}

void ReadRequirementDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // Group 1 is the block kind, where "element" picks a different shape; group 2 is the id.
    static const TRegex kBlock(
        R"(^(requirement|functionalRequirement|interfaceRequirement|performanceRequirement|physicalRequirement|designConstraint|element)\s+([\w.-]+)\s*\{$)");
    static const TRegex kText(R"(^text\s*:\s*(.*)$)", TRegex::IgnoreCase);
    static const TRegex kRelation(
        R"(^([\w.-]+)\s*-\s*(contains|copies|derives|satisfies|verifies|refines|traces)\s*->\s*([\w.-]+)$)");
    static const TRegex kReverse(
        R"(^([\w.-]+)\s*<-\s*(contains|copies|derives|satisfies|verifies|refines|traces)\s*-\s*([\w.-]+)$)");
    static const TRegex kDirection(R"(^direction\s+(TB|TD|BT|LR|RL)\s*$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    // A block's node is added at its closing brace, when its text is known.
    std::string blockId;
    std::string blockText;
    bool blockIsElement = false;
    bool inBlock = false;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        // Inside a block only "text:" lines count; any other line is dropped without a warning.
        if (inBlock) {
            if (line == "}") {
                aModel.AddNode(blockId, blockText,
                               blockIsElement ? TKELFlowType::ftPredefined : TKELFlowType::ftProcess,
                               true, 0, 0, false);
                inBlock = false;
            } else if (kText.Search(line, &m)) {
                // Each text line goes on its own line under the id. Example: "R1" followed by
                // "text: Must log in" gives "R1\r\nMust log in".
                blockText += "\r\n" + CleanMermaidLabel(m.Group(1));
            }
            continue;
        }
        if (kDirection.Search(line, &m)) {
            const std::string_view d = m.Group(1);
            aModel.SetDirection(d == "LR" || d == "RL" ? TKELFlowDirection::fdLeftRight
                                                       : TKELFlowDirection::fdTopDown);
        } else if (kBlock.Search(line, &m)) {
            inBlock = true;
            blockId = m.Str(2);
            blockText = m.Str(2);
            blockIsElement = m.Group(1) == "element";
        } else if (kRelation.Search(line, &m) || kReverse.Search(line, &m)) {
            // A line matched by kRelation cannot contain "<-", so this tells which pattern
            // matched.
            const bool reverse = line.find("<-") != std::string_view::npos;
            // The reverse form swaps its ends: "B <- satisfies - A" gives an edge from A to B.
            const std::string from = m.Str(reverse ? 3 : 1);
            const std::string to = m.Str(reverse ? 1 : 3);
            // The ends are added without labels, so relations may come before their blocks.
            aModel.AddNode(from, "", TKELFlowType::ftProcess, false, 0, 0, false);
            aModel.AddNode(to, "", TKELFlowType::ftProcess, false, 0, 0, false);
            aModel.AddEdge(from, to, m.Group(2), false, TKELDiagEdgeArrow::eaArrow);
        } else if (line != "}") {
            ReportUnrecognized(aModel, source);
        }
    }
    // An unclosed block is still added, with the text gathered so far.
    if (inBlock)
        aModel.AddNode(blockId, blockText,
                       blockIsElement ? TKELFlowType::ftPredefined : TKELFlowType::ftProcess, true, 0, 0,
                       false);
}

}  // namespace Kel::Diagramparsers::detail
