#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {
using Kel::F2d::TKELFlowType;
}

void ReadErDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kRelation(
        R"(^([\w.-]++)\s++((?>\S*?(?:--|\.\.))\S*+)\s++([\w.-]++)\s*+(?::\s*+(.*))?$)");
    // An entity may carry a display name: CUSTOMER["Customer"] {
    // Possessive runs: blanks between the parts must not be shared out
    // between neighbouring \s* in every possible way before giving up.
    static const TRegex kEntityBlock(R"(^([\w.-]++)\s*+(?:\[\s*+("[^"]*+"|[^\]]*+)\s*+\])?\s*+\{$)");
    static const TRegex kEntity(R"(^([\w.-]++)\s*+(?:\[\s*+("[^"]*+"|[^\]]*+)\s*+\])?$)");
    static const TRegex kDirection(R"(^direction\s+(TB|TD|BT|LR|RL)\s*$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    bool inEntity = false;  // attribute lines are not drawn
    TRegexMatch m;
    const auto addEntity = [&](std::string_view id, std::string_view label) {
        aModel.AddNode(id, label.empty() ? id : std::string_view(CleanMermaidLabel(label)),
                       TKELFlowType::ftDatabase, true, 0, 0, false);
    };
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (inEntity) {
            inEntity = line != "}";
            continue;
        }
        if (kDirection.Search(line, &m)) {
            const std::string_view d = m.Group(1);
            aModel.SetDirection(d == "LR" || d == "RL" ? TKELFlowDirection::fdLeftRight
                                                       : TKELFlowDirection::fdTopDown);
        } else if (kRelation.Search(line, &m)) {
            addEntity(m.Group(1), "");
            addEntity(m.Group(3), "");
            aModel.AddEdge(m.Group(1), m.Group(3), CleanMermaidLabel(m.Group(4)),
                           m.Group(2).find("..") != std::string_view::npos, TKELDiagEdgeArrow::eaNone);
        } else if (kEntityBlock.Search(line, &m)) {
            addEntity(m.Group(1), m.Group(2));
            inEntity = true;
        } else if (kEntity.Search(line, &m)) {
            addEntity(m.Group(1), m.Group(2));
        } else if (line != "}") {
            ReportUnrecognized(aModel, source);
        }
    }
}

void ReadRequirementDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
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
        if (inBlock) {
            if (line == "}") {
                aModel.AddNode(blockId, blockText,
                               blockIsElement ? TKELFlowType::ftPredefined : TKELFlowType::ftProcess,
                               true, 0, 0, false);
                inBlock = false;
            } else if (kText.Search(line, &m)) {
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
            const bool reverse = line.find("<-") != std::string_view::npos;
            const std::string from = m.Str(reverse ? 3 : 1);
            const std::string to = m.Str(reverse ? 1 : 3);
            aModel.AddNode(from, "", TKELFlowType::ftProcess, false, 0, 0, false);
            aModel.AddNode(to, "", TKELFlowType::ftProcess, false, 0, 0, false);
            aModel.AddEdge(from, to, m.Group(2), false, TKELDiagEdgeArrow::eaArrow);
        } else if (line != "}") {
            ReportUnrecognized(aModel, source);
        }
    }
    if (inBlock)
        aModel.AddNode(blockId, blockText,
                       blockIsElement ? TKELFlowType::ftPredefined : TKELFlowType::ftProcess, true, 0, 0,
                       false);
}

}  // namespace Kel::Diagramparsers::detail
