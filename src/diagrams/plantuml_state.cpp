#include <string>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

TKELFlowType StereotypeShape(std::string_view aStereotype) {
    const std::string s = ToLowerAscii(aStereotype);
    if (s == "choice") return TKELFlowType::ftDecision;
    if (s == "fork" || s == "join") return TKELFlowType::ftPreparation;
    if (s == "start" || s == "entrypoint") return TKELFlowType::ftStart;
    if (s == "end" || s == "exitpoint") return TKELFlowType::ftEnd;
    return TKELFlowType::ftProcess;
}

// "[*]" is the initial pseudo-state as a source and the final one as a target.
std::string StateEnd(TLVXDiagramModel& aModel, std::string_view aWritten, bool aSource) {
    if (aWritten != "[*]") {
        AddBareNode(aModel, aWritten);
        return std::string(aWritten);
    }
    const char* id = aSource ? "__start__" : "__end__";
    AddShapedNode(aModel, id, "", aSource ? TKELFlowType::ftStart : TKELFlowType::ftEnd);
    return id;
}

}  // namespace

void ReadState(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    // Beyond the plain declaration, a stereotype (<<choice>>), a colour and a
    // description after a colon are accepted; the stereotype picks the shape.
    static const TRegex kState(
        R"(^state\s+("[^"]+"|[\w.]+)(?:\s+as\s+([\w.]+))?\s*(?:<<(\w+)>>)?\s*(?:#\S+)?\s*(\{)?\s*)"
        R"((?::.*)?$)",
        TRegex::IgnoreCase);
    // -->, ->, and arrows with a direction or style: -up->, -[#red]->.
    static const TRegex kTransition(
        R"(^(\[\*\]|[\w.]+)\s*-+(?:\[[^\]]*\]|up|down|left|right|u|d|l|r|le|ri|do)?-*>\s*)"
        R"((\[\*\]|[\w.]+)\s*(?::\s*(.*))?$)",
        TRegex::IgnoreCase);
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TRegexMatch m;
    for (const TPumlLine& line : aBody) {
        if (kState.Search(line.Text, &m)) {
            const std::string name = PumlName(m.Group(1));
            const std::string id = m.Matched(2) ? m.Str(2) : name;
            AddShapedNode(aModel, id, name, StereotypeShape(m.Group(3)));
        } else if (kTransition.Search(line.Text, &m)) {
            const std::string from = StateEnd(aModel, m.Group(1), true);
            const std::string to = StateEnd(aModel, m.Group(2), false);
            aModel.AddEdge(from, to, CleanLabel(m.Group(3)), false, TKELDiagEdgeArrow::eaArrow);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
