#pragma once

#include "core/export.h"
#include "diagrams/diagram_model.h"
#include "json/json.h"

namespace Kel::Diagramparsers {

// The model as one JSON object, for tools and hosts that hand a parsed
// diagram on (to a script, a web view, a test):
//   {"format", "kind", "direction", "title", "nodes": [{"id", "text", "shape",
//    "hasShape", "side", "backColor"}], "edges": [{"from", "to", "text",
//    "dotted", "fromArrow", "arrow"}], "participants": [{"id", "display"}],
//    "events": [{"type", "from", "to", "text", "dotted", "arrow",
//    "notePosition"}], "diagnostics": [{"severity", "line", "code",
//    "message", "source"}]}
// Enumerations are written by their value names, colours as "#RRGGBBAA" (null
// when the node has none), texts with their CR LF line breaks. aFormat is
// the format the text was read as (dgMermaid or dgPlantUML).
LAVIX_API Kel::Json::TJsonObject DiagramModelToJson(const TLVXDiagramModel& aModel,
                                                    TKELDiagramFormat aFormat);

}  // namespace Kel::Diagramparsers
