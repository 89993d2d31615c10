#include "diagrams/mermaid_readers.h"
#include "diagrams/plantuml_readers.h"

namespace Kel::Diagramparsers::detail::puml {

// C4-PlantUML writes the same macros as Mermaid's C4 diagrams, so the Mermaid
// reader does the reading. It runs on a scratch model because it reports the
// lines it skips with Mermaid's diagnostics, while a PlantUML reader skips
// them silently; only the nodes, edges, kind and direction are taken over.
void ReadC4(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    TMermaidBody body;
    body.Lines.reserve(aBody.size() + 1);
    body.Lines.push_back({0, "C4Context"});  // the header line that reader expects
    body.HeaderIndex = 0;
    for (const TPumlLine& line : aBody) body.Lines.push_back({line.Number, line.Text});
    TLVXDiagramModel scratch;
    detail::ReadC4(body, scratch);
    aModel.SetKind(scratch.Kind());
    aModel.SetDirection(scratch.Direction());
    for (const TKELDiagNode& n : scratch.Nodes())
        aModel.AddNode(n.ID, n.Text, n.Shape, n.HasShape, n.Side, n.BackColor, n.HasBackColor);
    for (const TKELDiagEdge& e : scratch.Edges()) aModel.AddEdgeRecord(e);
}

}  // namespace Kel::Diagramparsers::detail::puml
