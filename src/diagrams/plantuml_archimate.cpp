/*
 * Reads ArchiMate text into a flowchart model. Each Rel_Kind(from, to, label) line becomes an
 * edge, creating bare nodes for ends not yet seen, and StyleRelation sets its heads and dashes
 * from the kind. Element macros and "archimate" keyword lines each become a process node. Lines
 * are tried in order: relation, then macro, then keyword. The macro branch refuses lines that
 * begin with Rel_, so a relation that fails its own pattern is never read as an element.
 */
#include <string>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

// How ArchiMate draws each relation: which end carries what, and whether the
// line is dashed. Kinds not listed are drawn as a plain directed line.
void StyleRelation(std::string_view aKind, TKELDiagEdge& aEdge) {
    const std::string kind = ToLowerAscii(aKind);
    // A kind matches a name exactly or as a prefix followed by an underscore, so "composition_up"
    // is styled like "composition"; the forward arrow set next remains for every kind not matched
    // below.
    const auto is = [&](std::string_view k) { return kind == k || kind.starts_with(std::string(k) + "_"); };
    aEdge.Arrow = TKELDiagEdgeArrow::eaArrow;
    if (is("association")) {
        aEdge.Arrow = TKELDiagEdgeArrow::eaNone;
    } else if (is("composition")) {
        aEdge.FromArrow = TKELDiagEdgeArrow::eaFillRhombus;
        aEdge.Arrow = TKELDiagEdgeArrow::eaNone;
    } else if (is("aggregation")) {
        aEdge.FromArrow = TKELDiagEdgeArrow::eaRhombus;
        aEdge.Arrow = TKELDiagEdgeArrow::eaNone;
    } else if (is("realization") || is("influence")) {
        aEdge.Dotted = true;
    } else if (kind.starts_with("access")) {
        aEdge.Dotted = true;
        // Moves the arrow to the source end and leaves at the target end whatever FromArrow held
        // before.
        if (kind == "access_r") std::swap(aEdge.FromArrow, aEdge.Arrow);  // data flows to the reader
        if (kind == "access_rw") aEdge.FromArrow = TKELDiagEdgeArrow::eaArrow;
        // A bare "access" has no head at either end, while a kind such as "access_w" keeps the
        // forward arrow set above.
        if (kind == "access") aEdge.Arrow = TKELDiagEdgeArrow::eaNone;
    }
}

}  // namespace

void ReadArchimate(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kRelation(
        R"(^Rel_(\w+)\s*\(\s*([^,]+)\s*,\s*([^,]+)\s*,\s*([^)]+)\s*\)\s*$)", TRegex::IgnoreCase);
    // Elements of the ArchiMate library: Business_Actor(id, "Name") and the
    // archimate keyword: archimate #Business "Name" as id <<business-actor>>.
    static const TRegex kMacro(R"re(^([A-Za-z]+_\w+)\s*\(\s*([\w.]+)\s*,\s*"([^"]*)")re");
    static const TRegex kKeyword(
        R"(^archimate\s+(?:#\w+\s+)?("[^"]+"|[\w.]+)(?:\s+as\s+([\w.]+))?)", TRegex::IgnoreCase);
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TRegexMatch m;
    for (const TPumlLine& line : aBody) {
        if (kRelation.Search(line.Text, &m)) {
            TKELDiagEdge edge;
            edge.FromID = std::string(Trim(m.Group(2)));
            edge.ToID = std::string(Trim(m.Group(3)));
            // A relation with an empty end is dropped whole, before any node is created for it.
            if (edge.FromID.empty() || edge.ToID.empty()) continue;
            AddBareNode(aModel, edge.FromID);
            AddBareNode(aModel, edge.ToID);
            edge.Text = CleanLabel(m.Group(4));
            StyleRelation(m.Group(1), edge);
            aModel.AddEdgeRecord(std::move(edge));
        } else if (!StartsWithNoCase(line.Text, "Rel_") && kMacro.Search(line.Text, &m)) {
            AddShapedNode(aModel, m.Group(2), CleanLabel(m.Group(3)), TKELFlowType::ftProcess);
        } else if (kKeyword.Search(line.Text, &m)) {
            const std::string name = PumlName(m.Group(1));
            // Without an "as" alias, the cleaned name is both the identifier and the text.
            AddShapedNode(aModel, m.Matched(2) ? m.Str(2) : name, name, TKELFlowType::ftProcess);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
