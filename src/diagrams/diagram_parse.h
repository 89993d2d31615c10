#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/export.h"
#include "diagrams/diagram_model.h"

namespace Kel::Base {
class TLVXBaseLabel;  // the drawing document
}

namespace Kel::Diagramparsers {

// Raised by a strict parse for the first warning or error found; the message
// reads "CODE at line N: text" (or "CODE: text" when the problem has no line).
class LAVIX_API EKELDiagramParseError : public Kel::EKELError {
public:
    explicit EKELDiagramParseError(const std::string& message);
    ~EKELDiagramParseError() override;
};

// PlantUML when a start directive of one of its diagram kinds appears anywhere
// (any letter case); Mermaid otherwise.
LAVIX_API TKELDiagramFormat KELDetectDiagramFormat(std::string_view aText);
// By the file's extension, ignoring case; dgAuto when it says nothing.
LAVIX_API TKELDiagramFormat KELDiagramFormatFromExt(std::string_view aFileName);

// Parses diagram text into a new model owned by the caller. Bad lines become
// diagnostics; an empty result adds the error "DIAGRAM_EMPTY_RESULT". When
// strict, the first diagnostic of warning severity or worse raises
// EKELDiagramParseError instead of returning the model.
LAVIX_API std::unique_ptr<TLVXDiagramModel> KELParseDiagram(std::string_view aText,
                                                             TKELDiagramFormat aFormat);
LAVIX_API std::unique_ptr<TLVXDiagramModel> KELParseDiagram(std::string_view aText,
                                                             TKELDiagramFormat aFormat,
                                                             bool aStrict);

// The host's hook that lays a diagram out as items of a document. One loader
// serves the whole process; registering replaces the previous one, and an
// empty function unregisters it.
using TKELDiagramLoader = std::function<bool(Kel::Base::TLVXBaseLabel& aDocument,
                                             const std::string& aText,
                                             TKELDiagramFormat aFormat)>;
LAVIX_API void KELSetDiagramLoader(TKELDiagramLoader aLoader);
// A copy of the registered loader (empty when none); the document's diagram
// loading calls it. Safe to call while another thread registers.
LAVIX_API TKELDiagramLoader KELDiagramLoader();

}  // namespace Kel::Diagramparsers
