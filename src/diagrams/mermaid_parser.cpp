#include "diagrams/mermaid_parser.h"

namespace Kel::Diagramparsers {

void TLVXMermaidParser::Parse(std::string_view /*aText*/, TLVXDiagramModel& aModel) const {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
}

}  // namespace Kel::Diagramparsers
