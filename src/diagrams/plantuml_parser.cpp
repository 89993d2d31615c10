/*
 * Hands PlantUML text to the reader for its diagram kind: the text is made valid UTF-8, cleaned
 * into statement lines once, and the detected kind picks one reader, which gets those lines and
 * the model. The node helpers here wrap AddNode for all readers.
 */
#include "diagrams/plantuml_parser.h"

#include <string>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_lines.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers {

namespace detail::puml {

// Delegates entirely to CleanLabel.
std::string PumlName(std::string_view aWritten) { return CleanLabel(aWritten); }

void AddShapedNode(TLVXDiagramModel& aModel, std::string_view aID, std::string_view aText,
                   TKELFlowType aShape) {
    // Side 0 and colour 0 with its flag false: the slots ReadMindMap fills with a side and a
    // colour.
    aModel.AddNode(aID, aText, aShape, true, 0, 0, false);
}

void AddBareNode(TLVXDiagramModel& aModel, std::string_view aID) {
    // An empty label in the process shape, with false where AddShapedNode passes true.
    aModel.AddNode(aID, "", TKELFlowType::ftProcess, false, 0, 0, false);
}

}  // namespace detail::puml

void TLVXPlantUMLParser::Parse(std::string_view aText, TLVXDiagramModel& aModel) const {
    using namespace detail::puml;
    // Every reader relies on valid UTF-8 (the expressions run in UTF mode), so
    // broken sequences are replaced up front, as the Mermaid parser does.
    std::string sanitized;
    if (!detail::IsValidUtf8(aText)) {
        sanitized = detail::SanitizeUtf8(aText);
        // The line views built below point into sanitized, so it must stay in scope as long as
        // they do, which is to the end of Parse.
        aText = sanitized;
    }
    const TPumlLines body = CleanPumlLines(aText, aModel);
    // The raw text goes along because the cleaned lines no longer hold the start directives.
    switch (DetectPumlKind(aText, body)) {
        case TPumlKind::pkActivity: ReadActivity(body, aModel); break;
        case TPumlKind::pkState: ReadState(body, aModel); break;
        case TPumlKind::pkMindMap: ReadMindMap(body, aModel); break;
        case TPumlKind::pkArchimate: ReadArchimate(body, aModel); break;
        case TPumlKind::pkStructure: ReadStructure(body, aModel); break;
        case TPumlKind::pkC4: ReadC4(body, aModel); break;
        case TPumlKind::pkTiming: ReadTiming(body, aModel); break;
        case TPumlKind::pkNetwork: ReadNetwork(body, aModel); break;
        case TPumlKind::pkChronology: ReadChronology(body, aModel); break;
        case TPumlKind::pkData: ReadData(body, aModel); break;
        case TPumlKind::pkSalt: ReadSalt(body, aModel); break;
        case TPumlKind::pkGrammar: {
            // Whether the start directive was @startregex is asked of the whole text, since
            // cleaning removed it from the body.
            static const detail::TRegex kRegexStart(R"(@startregex\b)", detail::TRegex::IgnoreCase);
            ReadGrammar(body, kRegexStart.IsMatch(aText), aModel);
            break;
        }
        case TPumlKind::pkFiles: ReadFiles(body, aModel); break;
        case TPumlKind::pkDitaa: ReadDitaa(body, aModel); break;
        case TPumlKind::pkChen: ReadChen(body, aModel); break;
        case TPumlKind::pkGantt: ReadGantt(body, aModel); break;
        // An unknown kind falls back to the sequence reader, which warns about each line it cannot
        // read.
        case TPumlKind::pkUnknown:
        case TPumlKind::pkSequence: ReadSequence(body, aModel); break;
    }
}

}  // namespace Kel::Diagramparsers
