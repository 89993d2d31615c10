#include <array>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// Searched in this order; the first found splits the line.
constexpr std::array<std::string_view, 14> kRelationTokens{
    "<|--", "--|>", "<|..", "..|>", "*--", "--*", "o--", "--o", "<--", "-->", "<..", "..>", "--", ".."};

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Finds the relation token; an "o" of aggregation must stand apart from the
// class name ("Foo-->Bar" is an association, not "Fo" aggregating ">Bar").
bool FindRelation(std::string_view aLine, std::string_view& aToken, std::size_t& aAt) {
    for (const std::string_view token : kRelationTokens) {
        for (std::size_t at = aLine.find(token); at != std::string_view::npos;
             at = aLine.find(token, at + 1)) {
            if (token.front() == 'o' && at > 0 && IsWordChar(aLine[at - 1])) continue;
            if (token.back() == 'o' && at + token.size() < aLine.size() &&
                IsWordChar(aLine[at + token.size()]))
                continue;
            aToken = token;
            aAt = at;
            return true;
        }
    }
    return false;
}

// The class name in one side of a relation, without its cardinality in quotes
// and generic parameters: `Customer "1"` is Customer.
std::string RelationEnd(std::string_view aSide, bool aLast) {
    static const TRegex kQuoted(R"("[^"]*")");
    static const TRegex kName(R"([\w.-]+)");
    const std::string bare = kQuoted.ReplaceAll(aSide, " ");
    TRegexMatch m;
    std::string name;
    for (std::size_t from = 0; kName.Search(bare, &m, from); from = m.End(0)) {
        name = m.Str(0);
        if (!aLast) break;
    }
    return name;
}

void AddRelation(std::string_view aLine, std::string_view aToken, std::size_t aAt,
                 TLVXDiagramModel& aModel) {
    std::string_view target = aLine.substr(aAt + aToken.size());
    std::string label;
    if (const std::size_t colon = target.find(':'); colon != std::string_view::npos) {
        label = CleanMermaidLabel(target.substr(colon + 1));
        target = target.substr(0, colon);
    }
    const std::string from = RelationEnd(aLine.substr(0, aAt), true);
    const std::string to = RelationEnd(target, false);
    if (from.empty() || to.empty()) return;
    aModel.AddNode(from, "", TKELFlowType::ftProcess, false, 0, 0, false);
    aModel.AddNode(to, "", TKELFlowType::ftProcess, false, 0, 0, false);
    TKELDiagEdge edge{from, to, label, aToken.find('.') != std::string_view::npos,
                      TKELDiagEdgeArrow::eaNone, TKELDiagEdgeArrow::eaNone};
    if (aToken.front() == '<' || aToken.back() == '>') {
        if (aToken.front() == '<') edge.FromArrow = TKELDiagEdgeArrow::eaArrow;
        if (aToken.back() == '>') edge.Arrow = TKELDiagEdgeArrow::eaArrow;
    } else if (aToken.front() == '*') {
        edge.FromArrow = TKELDiagEdgeArrow::eaFillRhombus;
    } else if (aToken.back() == '*') {
        edge.Arrow = TKELDiagEdgeArrow::eaFillRhombus;
    } else if (aToken.front() == 'o') {
        edge.FromArrow = TKELDiagEdgeArrow::eaRhombus;
    } else if (aToken.back() == 'o') {
        edge.Arrow = TKELDiagEdgeArrow::eaRhombus;
    }
    aModel.AddEdgeRecord(std::move(edge));
}

}  // namespace

void ReadClassDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kDirTB(R"(^direction\s+(TB|TD|BT)\s*$)");
    static const TRegex kDirLR(R"(^direction\s+(LR|RL)\s*$)");
    static const TRegex kDeclaration(R"(^(class|interface|enum|annotation)\s+([\w.-]+)(.*)$)");
    static const TRegex kLabel(R"re(^\s*\[\s*"([^"]*)"\s*\])re");
    static const TRegex kAnnotationLine(R"(^<<\s*(\w+)\s*>>\s*([\w.-]+)?\s*$)");
    static const TRegex kMember(R"(^([\w.-]+)\s*:)");
    static const TRegex kNote(R"(^note\b)");
    static const TRegex kNamespace(R"(^namespace\s+[\w.-]+\s*\{?\s*$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    int bodyDepth = 0;  // inside "class X {" ... "}", members are not drawn
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (bodyDepth > 0) {
            if (line.starts_with("}")) --bodyDepth;
            continue;
        }
        if (line == "}") continue;
        if (kDirTB.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdTopDown);
        } else if (kDirLR.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdLeftRight);
        } else if (kDeclaration.Search(line, &m)) {
            const std::string_view keyword = m.Group(1);
            const TKELFlowType shape = keyword == "interface" ? TKELFlowType::ftEllipse
                                       : keyword == "enum"    ? TKELFlowType::ftData
                                                              : TKELFlowType::ftProcess;
            const std::string_view rest = m.Group(3);
            std::string label = m.Str(2);
            TRegexMatch lm;
            if (kLabel.Search(rest, &lm)) label = CleanMermaidLabel(lm.Group(1));
            aModel.AddNode(m.Group(2), label, shape, true, 0, 0, false);
            if (rest.find('{') != std::string_view::npos && rest.find('}') == std::string_view::npos)
                bodyDepth = 1;
        } else if (kAnnotationLine.Search(line, &m)) {
            if (m.Matched(2)) aModel.AddNode(m.Group(2), "", TKELFlowType::ftProcess, false, 0, 0, false);
        } else if (kNote.IsMatch(line) || kNamespace.IsMatch(line)) {
            ReportUnsupported(aModel, source);
        } else {
            std::string_view token;
            std::size_t at = 0;
            if (FindRelation(line, token, at)) {
                AddRelation(line, token, at, aModel);
            } else if (kMember.Search(line, &m)) {
                aModel.AddNode(m.Group(1), "", TKELFlowType::ftProcess, false, 0, 0, false);
            } else {
                ReportUnrecognized(aModel, source);
            }
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
