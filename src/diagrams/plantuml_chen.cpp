/*
 * Reads a Chen entity-relationship diagram into a flowchart model. Declarations become nodes
 * shaped by their keyword, and links become headless edges labelled with their cardinality. Lines
 * inside an open "{" become attributes of the innermost owner. The owners stack carries that
 * nesting: a declaration or attribute ending in "{" pushes its id, and each "}" pops one, so
 * composite attributes hang from the attribute above them.
 */
#include <string>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

TKELFlowType ChenShape(std::string_view aKeyword) {
    // The keyword is lowered first, since the declaration pattern ignores case; anything other
    // than relationship or attribute, that is entity, is drawn as a process box.
    const std::string k = ToLowerAscii(aKeyword);
    return k == "relationship" ? TKELFlowType::ftDecision
           : k == "attribute"  ? TKELFlowType::ftEllipse
                               : TKELFlowType::ftProcess;
}

}  // namespace

// Entities, relationships and attributes are nodes; the attributes listed in
// a body hang from their owner (composite ones nest). Links are edges without
// head labelled with their cardinality.
void ReadChen(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kDeclaration(
        R"re(^(entity|relationship|attribute)\s+(?:"([^"]+)"|([\w.-]+))(?:\s+as\s+([\w.-]+))?.*?(\{)?$)re",
        TRegex::IgnoreCase);
    // The cardinality sits between single dashes, as in Person -N- Owns, and may hold neither
    // blanks nor dashes.
    static const TRegex kLink(
        R"re(^(?:"([^"]+)"|([\w.-]+))\s+-([^\s-]+)-\s+(?:"([^"]+)"|([\w.-]+))$)re");
    static const TRegex kAttribute(R"re(^(?:"([^"]+)"|([\w.-]+))\s*(?::[^{]*)?(\{)?$)re");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    std::vector<std::string> owners;
    TRegexMatch m;
    for (const TPumlLine& line : aBody) {
        const std::string_view t = line.Text;
        // A closing brace with no owner open is ignored.
        if (t == "}") {
            if (!owners.empty()) owners.pop_back();
        } else if (kDeclaration.Search(t, &m)) {
            const std::string name = m.Matched(2) ? CleanLabel(m.Group(2)) : m.Str(3);
            const std::string id = m.Matched(4) ? m.Str(4) : name;
            AddShapedNode(aModel, id, name, ChenShape(m.Group(1)));
            // The trailing "{" opens a body, and the attributes in it attach to this id.
            if (m.Matched(5)) owners.push_back(id);
        } else if (kLink.Search(t, &m)) {
            const std::string from = m.Matched(1) ? CleanLabel(m.Group(1)) : m.Str(2);
            const std::string to = m.Matched(4) ? CleanLabel(m.Group(4)) : m.Str(5);
            AddBareNode(aModel, from);
            AddBareNode(aModel, to);
            aModel.AddEdge(from, to, m.Group(3), false, TKELDiagEdgeArrow::eaNone);
        } else if (!owners.empty() && kAttribute.Search(t, &m)) {
            const std::string name = m.Matched(1) ? CleanLabel(m.Group(1)) : m.Str(2);
            // Ids are qualified by their owner, so Person.name and Car.name stay distinct, and a
            // nested attribute gets an id such as Person.address.city.
            const std::string id = owners.back() + "." + name;
            AddShapedNode(aModel, id, name, TKELFlowType::ftEllipse);
            aModel.AddEdge(owners.back(), id, "", false, TKELDiagEdgeArrow::eaNone);
            if (m.Matched(3)) owners.push_back(id);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
