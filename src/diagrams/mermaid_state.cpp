#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// "[*]" is the start state where a transition leaves it and the end state
// where one arrives.
std::string StateNode(std::string_view aName, bool aAsSource, TLVXDiagramModel& aModel) {
    if (aName == "[*]") {
        const char* id = aAsSource ? "__start__" : "__end__";
        aModel.AddNode(id, "", aAsSource ? TKELFlowType::ftStart : TKELFlowType::ftEnd, true, 0, 0,
                       false);
        return id;
    }
    aModel.AddNode(aName, "", TKELFlowType::ftProcess, false, 0, 0, false);
    return std::string(aName);
}

}  // namespace

void ReadStateDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kDirLR(R"(^direction\s+LR\s*$)", TRegex::IgnoreCase);
    static const TRegex kDirTB(R"(^direction\s+(TB|TD|BT|RL)\s*$)", TRegex::IgnoreCase);
    static const TRegex kState(R"re(^state\s+(?:"([^"]+)"\s+as\s+)?([\w.-]+)\s*(?:\{)?$)re");
    static const TRegex kPseudo(R"(^state\s+([\w.-]+)\s+<<(choice|fork|join)>>\s*$)", TRegex::IgnoreCase);
    static const TRegex kAliasFirst(R"re(^state\s+([\w.-]+)\s+as\s+"([^"]+)"\s*(?:\{)?$)re");
    static const TRegex kTransition(R"(^(\[\*\]|[\w.-]+)\s*--?>\s*(\[\*\]|[\w.-]+)\s*(?::\s*(.*))?$)");
    static const TRegex kDescription(R"(^([\w.-]+)\s*:\s*(.+)$)");
    static const TRegex kNoteLine(R"(^note\s+(?:left|right)\s+of\s+[\w.-]+\s*:)", TRegex::IgnoreCase);
    static const TRegex kNoteOpen(R"(^note\s+(?:left|right)\s+of\s+[\w.-]+\s*$)", TRegex::IgnoreCase);
    static const TRegex kClassApply(R"(^class\s+[\w.,\s-]+$)");
    static const TRegex kBare(R"(^([\w.-]+)$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdTopDown);
    bool inNote = false;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (inNote) {
            inNote = !EqualsNoCase(line, "end note");
            continue;
        }
        if (kDirLR.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdLeftRight);
        } else if (kDirTB.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdTopDown);
        } else if (kPseudo.Search(line, &m)) {
            const bool choice = EqualsNoCase(m.Group(2), "choice");
            aModel.AddNode(m.Group(1), choice ? "" : m.Group(1),
                           choice ? TKELFlowType::ftDecision : TKELFlowType::ftPreparation, true, 0, 0,
                           false);
        } else if (kState.Search(line, &m)) {
            const std::string label = m.Matched(1) ? CleanMermaidLabel(m.Group(1)) : m.Str(2);
            aModel.AddNode(m.Group(2), label, TKELFlowType::ftProcess, true, 0, 0, false);
        } else if (kAliasFirst.Search(line, &m)) {
            aModel.AddNode(m.Group(1), CleanMermaidLabel(m.Group(2)), TKELFlowType::ftProcess, true, 0,
                           0, false);
        } else if (kTransition.Search(line, &m)) {
            const std::string from = StateNode(m.Group(1), true, aModel);
            const std::string to = StateNode(m.Group(2), false, aModel);
            aModel.AddEdge(from, to, CleanMermaidLabel(m.Group(3)), false, TKELDiagEdgeArrow::eaArrow);
        } else if (line == "}" || line == "--" || kNoteLine.IsMatch(line) ||
                   StartsWithNoCase(line, "hide empty description")) {
            // Block ends, concurrency separators and notes carry nothing to draw.
        } else if (kNoteOpen.IsMatch(line)) {
            inNote = true;
        } else if (kClassApply.IsMatch(line)) {
            ReportUnsupported(aModel, source);
        } else if (kBare.Search(line, &m)) {
            aModel.AddNode(m.Group(1), "", TKELFlowType::ftProcess, false, 0, 0, false);
        } else if (kDescription.Search(line, &m)) {
            aModel.AddNode(m.Group(1), CleanMermaidLabel(m.Group(2)), TKELFlowType::ftProcess, false, 0,
                           0, false);
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
