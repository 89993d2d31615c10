#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "diagrams/diagram_model.h"
#include "diagrams/mermaid_readers.h"
#include "diagrams/plantuml_lines.h"

// One reader per PlantUML diagram kind. Each takes the cleaned body lines and
// adds what it understands to the model; lines it does not understand are
// skipped.
namespace Kel::Diagramparsers::detail::puml {

void ReadActivity(const TPumlLines& aBody, TLVXDiagramModel& aModel);
// The first activity syntax ("(*) --> \"First\""), which ReadActivity hands
// such a text to.
bool IsLegacyActivity(const TPumlLines& aBody);
void ReadLegacyActivity(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadSequence(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadState(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadMindMap(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadStructure(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadArchimate(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadC4(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadTiming(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadNetwork(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadChronology(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadData(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadSalt(const TPumlLines& aBody, TLVXDiagramModel& aModel);
// aRegex: the text came from @startregex, whose lines are expressions, not rules.
void ReadGrammar(const TPumlLines& aBody, bool aRegex, TLVXDiagramModel& aModel);
void ReadFiles(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadDitaa(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadChen(const TPumlLines& aBody, TLVXDiagramModel& aModel);
void ReadGantt(const TPumlLines& aBody, TLVXDiagramModel& aModel);

// Identifiers that the readers invent: a prefix and a running number from 1,
// as the Mermaid readers make them.
using TIdCounter = detail::TIdSequence;

// "Foo" and Foo both name Foo; a quoted name may carry line breaks.
std::string PumlName(std::string_view aWritten);

// Shorthands for the common forms of AddNode.
void AddShapedNode(TLVXDiagramModel& aModel, std::string_view aID, std::string_view aText,
                   TKELFlowType aShape);
void AddBareNode(TLVXDiagramModel& aModel, std::string_view aID);

}  // namespace Kel::Diagramparsers::detail::puml
