#pragma once

// The host's diagram loader: turns Mermaid or PlantUML text into flow
// shapes, links, lines and labels of a drawing. The text is parsed, the
// model laid out (Graphviz for graphs and trees, rows and columns for
// sequence diagrams) with every text measured in its real font, and only
// then are the items created, in one update bracket (one undo step). The
// drawing switches to the flowchart editor mode and its label grows to
// hold the diagram with a margin.
//
// A drawing that already has items gets the diagram below them.

#include <string>

#include "diagrams/diagram_model.h"
#include "diagrams/diagram_parse.h"
#include "host/diagram_layout.h"

namespace Kel::Base {
class TLVXBaseLabel;
}

namespace Kel::Host {

class THostLabel;

// Creates the items of a finished layout. The model, when given, learns
// the item number of each node's shape (SetNodeInId). False, and the
// drawing untouched, for an empty layout.
bool BuildDiagram(THostLabel& document, const TDiagramLayout& layout, Diagramparsers::TLVXDiagramModel* model);

// Lays the model out and builds it; false for a model with nothing to draw.
bool LoadDiagramModel(THostLabel& document, Diagramparsers::TLVXDiagramModel& model);

// The loader of the engine's hook: parses the text (diagnostics are kept in
// the model and do not stop the load) and loads it. False for a document
// that is not the host's, and for text that gives nothing to draw.
bool DiagramLoader(Base::TLVXBaseLabel& document, const std::string& text,
                   Diagramparsers::TKELDiagramFormat format);

// Registers DiagramLoader as the process's diagram loader.
void RegisterDiagramLoader();

}  // namespace Kel::Host
