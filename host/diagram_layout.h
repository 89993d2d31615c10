#pragma once

// A diagram model placed on the plane, before any item exists: the boxes,
// links and lines the loader will create, in base units with the origin at
// the top-left corner of the diagram and y growing downward. Computing it
// touches no document, so a failure leaves the drawing as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/errors.h"
#include "core/enums.h"
#include "core/points.h"
#include "core/term_type.h"
#include "diagrams/diagram_model.h"
#include "document/text_measure.h"

namespace Kel::Host {

// The layout engine refused or failed.
class EDiagramLayoutError : public EKELError {
public:
    using EKELError::EKELError;
    ~EDiagramLayoutError() override;
};

// A flow shape with its text: a node, a participant, a note, or a bare
// label (no outline) naming an edge or a message.
struct TDiagramBox {
    std::string nodeId;  // the model's node or participant; empty for labels and notes
    std::string text;
    F2d::TKELFlowType shape = F2d::TKELFlowType::ftProcess;
    std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int64_t padX = 0, padY = 0;  // the text is centred in the box less these
    Base::TKELFontSpec font;
    bool outline = true;  // false: a label, drawn without a border
    Types::TAlphaColor fill = Types::kOpaqueWhite;
    bool filled = true;
    Types::TAlphaColor pen = Types::kOpaqueBlack;
    std::int64_t W() const { return x2 - x1; }
    std::int64_t H() const { return y2 - y1; }
};

// A link between two boxes' connection positions, routed through the
// intermediate points (none: straight).
struct TDiagramLink {
    std::size_t from = 0;  // indexes into TDiagramLayout::boxes
    std::size_t to = 0;
    std::int16_t fromPos = 0;
    std::int16_t toPos = 0;
    std::vector<Types::TKELPto> via;
    Types::TKELTermType fromType = Types::TKELTermType::ttNone;
    Types::TKELTermType toType = Types::TKELTermType::ttFillArrow;
    Types::TKELineType lineType = Types::TKELineType::iiSolid;
    std::ptrdiff_t label = -1;  // index of its label box, or -1
    bool invisible = false;     // laid out, never drawn
};

// A free line or polyline (lifelines and messages of sequence diagrams).
struct TDiagramLine {
    std::vector<Types::TKELPto> points;
    Types::TKELineType lineType = Types::TKELineType::iiSolid;
    Types::TKELTermType fromType = Types::TKELTermType::ttNone;
    Types::TKELTermType toType = Types::TKELTermType::ttNone;
    Types::TAlphaColor pen = Types::kOpaqueBlack;
};

struct TDiagramLayout {
    std::vector<TDiagramBox> boxes;
    std::vector<TDiagramLink> links;
    std::vector<TDiagramLine> lines;
    std::int64_t width = 0;
    std::int64_t height = 0;
    // What the reader should know about how it was laid out (a large graph
    // laid out by the fast layered layout instead of dot).
    std::vector<std::string> notes;
};

// Places a model: sequence diagrams as participants in a row with their
// messages and notes, every other kind through Graphviz's dot layout (on a
// thread with a large stack), or past 2,000 nodes and edges through the
// layered layout, which says so in the notes. Raises EDiagramLayoutError when
// Graphviz fails or the graph is beyond any layout (4,000,000 nodes and
// edges) and ETextMeasureError when no font can be found. An empty model
// gives an empty layout.
TDiagramLayout LayoutDiagram(const Diagramparsers::TLVXDiagramModel& model, const Base::ITextMeasurer& measurer);

}  // namespace Kel::Host
