#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagrams/diagram_model.h"

// The first stage of PlantUML reading, shared by every reader: the cleaned
// statement lines and the kind of diagram they make.
namespace Kel::Diagramparsers::detail::puml {

// One statement line. Text is trimmed; Raw keeps the line as written for the
// readers to which indentation or columns matter (YAML, ditaa).
struct TPumlLine {
    int Number = 0;  // 1-based line of the whole text
    std::string_view Text;
    std::string_view Raw;

    // Leading spaces and tabs of the raw line.
    std::size_t Indent() const;
};

using TPumlLines = std::vector<TPumlLine>;

// In the order in which the start directives are tested.
enum class TPumlKind : std::uint8_t {
    pkUnknown, pkSequence, pkActivity, pkState, pkMindMap, pkArchimate, pkStructure, pkC4,
    pkTiming, pkNetwork, pkChronology, pkData, pkSalt, pkGrammar, pkFiles, pkDitaa, pkChen,
    pkGantt
};

// Drops blank lines, comments, start and end directives, preprocessor and
// presentation statements; a title line sets the model's title. The views
// point into aText.
TPumlLines CleanPumlLines(std::string_view aText, TLVXDiagramModel& aModel);

// From a specific start directive anywhere in aText, else from the body.
TPumlKind DetectPumlKind(std::string_view aText, const TPumlLines& aBody);
TPumlKind DetectPumlKindFromBody(const TPumlLines& aBody);

}  // namespace Kel::Diagramparsers::detail::puml
