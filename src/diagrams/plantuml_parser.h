#pragma once

#include <string_view>

#include "core/export.h"
#include "diagrams/diagram_model.h"

namespace Kel::Diagramparsers {

// Reads PlantUML text into a model. The kind of diagram comes from the start
// directive or, failing that, from the statements; activity diagrams become a
// flow graph with decisions, merges and loops, sequence diagrams participants
// and events, and the other kinds nodes and edges as far as their statements
// allow. Never raises on bad input: lines no reader understands are skipped,
// and the caller reports an empty result. Keeps no state between calls, so
// one parser may serve several threads.
class LAVIX_API TLVXPlantUMLParser {
public:
    // Fills aModel, which the caller created and owns. Invalid UTF-8 is read
    // as U+FFFD.
    void Parse(std::string_view aText, TLVXDiagramModel& aModel) const;
};

}  // namespace Kel::Diagramparsers
