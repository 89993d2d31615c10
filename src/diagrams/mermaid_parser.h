#pragma once

#include <string_view>

#include "core/export.h"
#include "diagrams/diagram_model.h"

namespace Kel::Diagramparsers {

// Reads Mermaid text into a model: flowcharts and sequence diagrams line by
// line, and the other Mermaid diagram kinds mapped onto nodes and edges.
// Never raises on bad input; every line it cannot use becomes a diagnostic.
// Keeps no state between calls, so one parser may serve several threads.
class LAVIX_API TLVXMermaidParser {
public:
    // Fills aModel, which the caller created and owns; sets Kind to
    // dkFlowChart before reading. Invalid UTF-8 is read as U+FFFD.
    void Parse(std::string_view aText, TLVXDiagramModel& aModel) const;
    // Whether the text names a diagram type (flowchart, sequenceDiagram,
    // mindmap ...). Parse reads text that names none as a flowchart; Mermaid
    // itself refuses it, so a caller that takes text from anywhere can tell
    // "not a diagram" from "a diagram".
    bool DeclaresType(std::string_view aText) const;
};

}  // namespace Kel::Diagramparsers
