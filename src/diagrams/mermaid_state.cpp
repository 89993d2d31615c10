/*
 * Reads a Mermaid state diagram into the flowchart model: named states become process nodes, "[*]"
 * becomes start and end nodes scoped to the enclosing composite state, transitions become arrowed
 * edges, and notes become document nodes joined to their state by a dotted line. Lines come
 * through TStatements and are matched against a fixed chain of patterns, where the first match
 * wins. A stack of open composite names decides the prefix for "[*]", and an open multi-line note
 * switches the loop into collecting text until "end note". The direction starts top-down and
 * "direction" lines change it.
 */
#include <string>
#include <vector>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// "[*]" is the start state where a transition leaves it and the end state
// where one arrives; each composite state has its own pair, as in Mermaid
// ("__start__" at the top level, "Busy__start__" inside "state Busy {").
std::string StateNode(std::string_view aName, bool aAsSource, const std::string& aComposite,
                      TLVXDiagramModel& aModel) {
    if (aName == "[*]") {
        // Example: inside "state Busy {", "[*] --> Idle" yields "Busy__start__", while the closing
        // "Idle --> [*]" yields "Busy__end__"; at the top level the prefix is empty.
        const std::string id = aComposite + (aAsSource ? "__start__" : "__end__");
        aModel.AddNode(id, "", aAsSource ? TKELFlowType::ftStart : TKELFlowType::ftEnd, true, 0, 0,
                       false);
        return id;
    }
    // Ordinary states named in a transition get no label here; an explicit "state" declaration
    // supplies one.
    aModel.AddNode(aName, "", TKELFlowType::ftProcess, false, 0, 0, false);
    return std::string(aName);
}

}  // namespace

void ReadStateDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kDirLR(R"(^direction\s+LR\s*$)", TRegex::IgnoreCase);
    static const TRegex kDirTB(R"(^direction\s+(TB|TD|BT|RL)\s*$)", TRegex::IgnoreCase);
    static const TRegex kState(R"re(^state\s+(?:"([^"]+)"\s+as\s+)?([\w.-]+)\s*(?:\{)?$)re");
    static const TRegex kPseudo(R"(^state\s+([\w.-]+)\s+<<(choice|fork|join)>>\s*$)", TRegex::IgnoreCase);
    static const TRegex kAliasFirst(R"re(^state\s+([\w.-]+)\s+as\s+"([^"]+)"\s*(?:\{)?$)re");
    static const TRegex kTransition(R"(^(\[\*\]|[\w.-]+)\s*--?>\s*(\[\*\]|[\w.-]+)\s*(?::\s*(.*))?$)");
    static const TRegex kDescription(R"(^([\w.-]+)\s*:\s*(.+)$)");
    static const TRegex kNoteLine(R"(^note\s+(?:left|right)\s+of\s+([\w.-]+)\s*:(.*)$)", TRegex::IgnoreCase);
    static const TRegex kNoteOpen(R"(^note\s+(?:left|right)\s+of\s+([\w.-]+)\s*$)", TRegex::IgnoreCase);
    static const TRegex kClassApply(R"(^class\s+[\w.,\s-]+$)");
    static const TRegex kBare(R"(^([\w.-]+)$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdTopDown);
    // The composite states around the current line, innermost last.
    std::vector<std::string> composites;
    // Returns a copy of the innermost composite name, or an empty string at the top level.
    const auto composite = [&] { return composites.empty() ? std::string() : composites.back(); };
    // A note is a note box tied to its state by a dotted line without heads.
    int notes = 0;
    std::string noteOf;
    std::string noteText;
    TSourceLine noteStart;
    const auto addNote = [&](std::string_view aState, std::string_view aText) {
        // Note ids count from 1 within one read: note_1, note_2, and so on.
        const std::string id = "note_" + std::to_string(++notes);
        // The state node is added first, so a note on a state that is named nowhere else still has
        // a node to attach to.
        aModel.AddNode(aState, "", TKELFlowType::ftProcess, false, 0, 0, false);
        aModel.AddNode(id, aText, TKELFlowType::ftDocument, true, 0, 0, false);
        aModel.AddEdge(id, aState, "", true, TKELDiagEdgeArrow::eaNone);
    };
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        // While a note block is open, every line is note text, whatever its shape, until "end
        // note"; the lines are joined with CRLF.
        if (!noteOf.empty()) {
            if (EqualsNoCase(line, "end note")) {
                addNote(noteOf, noteText);
                noteOf.clear();
            } else {
                noteText += (noteText.empty() ? "" : "\r\n") + CleanMermaidLabel(line);
            }
            continue;
        }
        if (kDirLR.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdLeftRight);
        } else if (kDirTB.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdTopDown);
        } else if (kPseudo.Search(line, &m)) {
            // A choice is drawn as an unlabelled decision, while fork and join get the preparation
            // shape labelled with their own name.
            const bool choice = EqualsNoCase(m.Group(2), "choice");
            aModel.AddNode(m.Group(1), choice ? "" : m.Group(1),
                           choice ? TKELFlowType::ftDecision : TKELFlowType::ftPreparation, true, 0, 0,
                           false);
        } else if (kState.Search(line, &m)) {
            // "state \"Long name\" as S {" gives id S with the cleaned label "Long name"; without
            // the quoted part, the label is the id itself.
            const std::string label = m.Matched(1) ? CleanMermaidLabel(m.Group(1)) : m.Str(2);
            aModel.AddNode(m.Group(2), label, TKELFlowType::ftProcess, true, 0, 0, false);
            // Only a declaration ending in "{" opens a composite, and a later "}" closes it.
            if (line.ends_with("{")) composites.push_back(m.Str(2));
        } else if (kAliasFirst.Search(line, &m)) {
            aModel.AddNode(m.Group(1), CleanMermaidLabel(m.Group(2)), TKELFlowType::ftProcess, true, 0,
                           0, false);
            if (line.ends_with("{")) composites.push_back(m.Str(1));
        } else if (kTransition.Search(line, &m)) {
            const std::string from = StateNode(m.Group(1), true, composite(), aModel);
            const std::string to = StateNode(m.Group(2), false, composite(), aModel);
            aModel.AddEdge(from, to, CleanMermaidLabel(m.Group(3)), false, TKELDiagEdgeArrow::eaArrow);
        } else if (line == "}") {
            // A "}" with no open composite is ignored.
            if (!composites.empty()) composites.pop_back();
        } else if (line == "--" || StartsWithNoCase(line, "hide empty description")) {
            // Concurrency separators and display options carry nothing to draw.
        } else if (kNoteLine.Search(line, &m)) {
            addNote(m.Group(1), CleanMermaidLabel(m.Group(2)));
        } else if (kNoteOpen.Search(line, &m)) {
            // The state and the opening line are remembered, so the note can be built at "end
            // note" and the diagnostic can point here if it never closes.
            noteOf = m.Str(1);
            noteText.clear();
            noteStart = source;
        } else if (kClassApply.IsMatch(line)) {
            // Class assignments are recognised but reported as not rendered.
            ReportUnsupported(aModel, source);
        } else if (kBare.Search(line, &m)) {
            aModel.AddNode(m.Group(1), "", TKELFlowType::ftProcess, false, 0, 0, false);
        } else if (kDescription.Search(line, &m)) {
            aModel.AddNode(m.Group(1), CleanMermaidLabel(m.Group(2)), TKELFlowType::ftProcess, false, 0,
                           0, false);
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
    // At the end of the text, an open note is still added with the text gathered so far.
    if (!noteOf.empty()) {
        // Mermaid refuses the text; the note is kept and the fault said.
        addNote(noteOf, noteText);
        aModel.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsError, noteStart.Number, "MERMAID_UNCLOSED_NOTE",
                             "The note has no \"end note\"; it runs to the end of the text.", noteStart.Text);
    }
}

}  // namespace Kel::Diagramparsers::detail
