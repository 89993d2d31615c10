/*
 * Reads two Mermaid diagram kinds into flow charts laid out left to right. For C4 text, each
 * element call becomes a node whose shape follows its kind and whose text joins label, technology
 * and description, and each Rel or BiRel call becomes an edge. For architecture text, groups,
 * services and junctions become nodes, each "in" clause becomes a "contains" edge from the group,
 * and links tagged with sides become edges with arrows on the marked ends. Lines that match
 * nothing are reported; C4 lets a closing brace pass silently.
 */
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// Substring tests run in order on the lowercased kind, so "ContainerDb_Ext" gives a database,
// "Person_Ext" an ellipse and plain "Container" a process.
TKELFlowType C4Shape(std::string_view aKind) {
    const std::string kind = ToLowerAscii(aKind);
    if (kind.find("person") != std::string::npos) return TKELFlowType::ftEllipse;
    if (kind.find("db") != std::string::npos) return TKELFlowType::ftDatabase;
    if (kind.find("deployment") != std::string::npos) return TKELFlowType::ftPredefined;
    return TKELFlowType::ftProcess;
}

std::string Unquote(std::string_view aText) { return CleanMermaidLabel(aText); }

// The label, then as C4 draws them: containers and components show their
// technology in brackets, every element its description below.
std::string ElementText(const TRegexMatch& aElement) {
    // Groups shift with the kind: for containers, components and deployment nodes group 4 is the
    // technology and group 5 the description, while for the others group 4 is the description.
    // Container(api, "API", "Go", "Serves") gives "API\r\n[Go]\r\nServes", and Person(u, "User",
    // "A customer") gives "User\r\nA customer".
    const std::string kind = ToLowerAscii(aElement.Group(1));
    const bool technical = kind.starts_with("container") || kind.starts_with("component") ||
                           kind.starts_with("deployment");
    std::string text = Unquote(aElement.Group(3));
    std::string technology = technical ? Unquote(aElement.Group(4)) : std::string();
    std::string description = Unquote(aElement.Group(technical ? 5 : 4));
    if (!technology.empty()) text += "\r\n[" + technology + "]";
    if (!description.empty()) text += "\r\n" + description;
    return text;
}

}  // namespace

void ReadC4(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // Group 1 is the kind, group 2 the id up to the first comma, group 3 the quoted label, which
    // is required, and groups 4 and 5 are optional quoted arguments. The greedy [^,]+ keeps spaces
    // that come before the comma, so the id is trimmed where it is used.
    static const TRegex kElement(
        R"re(^(Person|Person_Ext|System|System_Ext|SystemDb|SystemDb_Ext|Container|Container_Ext|ContainerDb|ContainerDb_Ext|Component|Component_Ext|ComponentDb|ComponentDb_Ext|Deployment_Node)\s*\(\s*([^,]+)\s*,\s*"([^"]+)"(?:\s*,\s*"([^"]*)")?(?:\s*,\s*"([^"]*)")?)re");
    // An optional "Bi" makes the relation two-way, and a suffix such as "_Back" is accepted and
    // dropped. Group 4 is the label, and any quoted arguments after it are ignored.
    static const TRegex kRel(R"re(^(Bi)?Rel(?:_[A-Za-z]+)?\s*\(\s*([^,]+)\s*,\s*([^,]+)\s*,\s*"([^"]*)")re");
    static const TRegex kNotRendered(
        R"(^(?:\w*Boundary|Node|Node_L|Node_R|Update\w+|AddElementTag|AddRelTag|SHOW_LEGEND|HIDE_STEREOTYPE|LAYOUT_\w+)\s*\()");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        // Title lines are consumed here so that they are not reported as unrecognized.
        if (ReadTitleLine(line, aModel)) {
        } else if (kElement.Search(line, &m)) {
            aModel.AddNode(Trim(m.Group(2)), ElementText(m), C4Shape(m.Group(1)), true, 0, 0, false);
        } else if (kRel.Search(line, &m)) {
            const std::string from(Trim(m.Group(2)));
            const std::string to(Trim(m.Group(3)));
            // Both ends are added before the edge, with the flag false that declared elements set
            // true, so a relation may name an element declared later or never.
            aModel.AddNode(from, "", TKELFlowType::ftProcess, false, 0, 0, false);
            aModel.AddNode(to, "", TKELFlowType::ftProcess, false, 0, 0, false);
            // A plain Rel has an arrow only at the target end; BiRel adds one at the source end
            // too.
            TKELDiagEdge edge{from, to, Unquote(m.Group(4)), false, TKELDiagEdgeArrow::eaNone,
                              TKELDiagEdgeArrow::eaArrow};
            if (m.Matched(1)) edge.FromArrow = TKELDiagEdgeArrow::eaArrow;
            aModel.AddEdgeRecord(std::move(edge));
        } else if (kNotRendered.IsMatch(line)) {
            // Boundaries frame their elements, which are read on their own
            // lines; styles and layout hints have no place in the model.
            ReportUnsupported(aModel, source);
        } else if (line != "}") {
            // A lone "}" closes a boundary block and is skipped without a report.
            ReportUnrecognized(aModel, source);
        }
    }
}

void ReadArchitecture(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // Group 1 is group or service, 2 the id, 3 an optional icon in parentheses, 4 the label in
    // brackets and 5 the parent group after "in".
    static const TRegex kItem(
        R"(^(group|service)\s+([\w.-]+)(?:\(([^)]*)\))?\[([^\]]+)\](?:\s+in\s+([\w.-]+))?$)");
    static const TRegex kJunction(R"(^junction\s+([\w.-]+)(?:\s+in\s+([\w.-]+))?$)");
    // The side letters T/B/L/R are matched but not kept, and a "{group}" modifier is dropped so
    // that the edge attaches to the named id. A "<" (group 2) puts an arrow at the source and a
    // ">" (group 3) puts one at the target.
    static const TRegex kEdge(
        R"(^([\w.-]+)(?:\{group\})?:[TBLR]\s*(<)?--(>)?\s*[TBLR]:([\w.-]+)(?:\{group\})?$)");
    static const TRegex kAlign(R"(^align\s+)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TRegexMatch m;
    // A member without "in" has an empty group and gets no edge. Otherwise the group node is added
    // first, so a group named before its own declaration still exists.
    const auto contain = [&](std::string_view group, std::string_view member) {
        if (group.empty()) return;
        aModel.AddNode(group, "", TKELFlowType::ftPredefined, false, 0, 0, false);
        aModel.AddEdge(group, member, "contains", true, TKELDiagEdgeArrow::eaNone);
    };
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (kAlign.IsMatch(line)) continue;
        if (kItem.Search(line, &m)) {
            // Groups keep the predefined shape, and a service's icon picks its shape. "service
            // db(database)[Main DB] in api" gives a database node plus the edge api -> db
            // "contains", while an unknown icon gives a process.
            TKELFlowType shape = TKELFlowType::ftPredefined;
            if (m.Group(1) == "service") {
                const std::string icon = ToLowerAscii(Trim(m.Group(3)));
                shape = icon == "database" || icon == "disk" ? TKELFlowType::ftDatabase
                        : icon == "internet" || icon == "cloud" ? TKELFlowType::ftEllipse
                                                                : TKELFlowType::ftProcess;
            }
            aModel.AddNode(m.Group(2), CleanMermaidLabel(m.Group(4)), shape, true, 0, 0, false);
            contain(m.Group(5), m.Group(2));
        } else if (kJunction.Search(line, &m)) {
            aModel.AddNode(m.Group(1), "", TKELFlowType::ftStart, true, 0, 0, false);
            contain(m.Group(2), m.Group(1));
        } else if (kEdge.Search(line, &m)) {
            const std::string from = m.Str(1);
            const std::string to = m.Str(4);
            aModel.AddNode(from, "", TKELFlowType::ftProcess, false, 0, 0, false);
            aModel.AddNode(to, "", TKELFlowType::ftProcess, false, 0, 0, false);
            aModel.AddEdgeRecord(TKELDiagEdge{
                from, to, "", false,
                m.Matched(2) ? TKELDiagEdgeArrow::eaArrow : TKELDiagEdgeArrow::eaNone,
                m.Matched(3) ? TKELDiagEdgeArrow::eaArrow : TKELDiagEdgeArrow::eaNone});
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
