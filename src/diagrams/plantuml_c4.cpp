#include "diagrams/plantuml_readers.h"

namespace Kel::Diagramparsers::detail::puml {

// Not read yet: C4 diagrams give an empty result for now.
void ReadC4(const TPumlLines& /*aBody*/, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
}

}  // namespace Kel::Diagramparsers::detail::puml
