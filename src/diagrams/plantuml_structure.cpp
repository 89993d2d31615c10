/*
 * Turns the lines of a PlantUML structure diagram (classes, components, use cases, deployment
 * elements and the like) into the nodes and edges of a flow-chart model. ReadStructure runs one
 * TStructureReader over the body. Each line is handled in a fixed order: it is skipped while
 * inside a member body, collected while inside a note block, and otherwise offered to the
 * direction, note, declaration and relation readers in turn. Declarations map their keyword
 * through kElementKinds to a shape and record aliases. Relations resolve their ends through those
 * aliases, so a display name and its alias land on one node. Undeclared ends are added as bare
 * nodes, and notes are tied to their targets by dotted edges.
 */
#include <string>
#include <unordered_map>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

// One row of kElementKinds: the lowercase keyword FindKind compares against, and the shape that
// keyword's node gets.
struct TElementKind {
    std::string_view Keyword;
    TKELFlowType Shape;
    bool MemberBody;  // its "{ ... }" lists members, not nested elements
};

// clang-format off
constexpr TElementKind kElementKinds[] = {
    {"abstract class", TKELFlowType::ftProcess,       true},
    {"abstract",       TKELFlowType::ftProcess,       true},
    {"class",          TKELFlowType::ftProcess,       true},
    {"interface",      TKELFlowType::ftEllipse,       true},
    {"enum",           TKELFlowType::ftData,          true},
    {"annotation",     TKELFlowType::ftProcess,       true},
    {"entity",         TKELFlowType::ftProcess,       true},
    {"exception",      TKELFlowType::ftProcess,       true},
    {"struct",         TKELFlowType::ftProcess,       true},
    {"protocol",       TKELFlowType::ftEllipse,       true},
    {"object",         TKELFlowType::ftProcess,       true},
    {"map",            TKELFlowType::ftProcess,       true},
    {"json",           TKELFlowType::ftData,          true},
    {"component",      TKELFlowType::ftPredefined,    false},
    {"usecase",        TKELFlowType::ftEllipse,       false},
    {"node",           TKELFlowType::ftPreparation,   false},
    {"cloud",          TKELFlowType::ftEllipse,       false},
    {"artifact",       TKELFlowType::ftDocument,      false},
    {"file",           TKELFlowType::ftDocument,      false},
    {"folder",         TKELFlowType::ftPredefined,    false},
    {"package",        TKELFlowType::ftPredefined,    false},
    {"namespace",      TKELFlowType::ftPredefined,    false},
    {"frame",          TKELFlowType::ftProcess,       false},
    {"rectangle",      TKELFlowType::ftProcess,       false},
    {"card",           TKELFlowType::ftProcess,       false},
    {"agent",          TKELFlowType::ftProcess,       false},
    {"database",       TKELFlowType::ftDatabase,      false},
    {"storage",        TKELFlowType::ftDatabase,      false},
    {"queue",          TKELFlowType::ftDatabase,      false},
    {"stack",          TKELFlowType::ftMultiDocument, false},
    {"collections",    TKELFlowType::ftMultiDocument, false},
    {"actor",          TKELFlowType::ftTerminator,    false},
    {"person",         TKELFlowType::ftTerminator,    false},
    {"hexagon",        TKELFlowType::ftPreparation,   false},
};
// clang-format on

// A name as written in a declaration or relation: quoted, [component],
// (use case), :actor:, or a plain word (with dots, "::" or "$").
#define PUML_OPERAND R"(("[^"]+"|\[[^\]]+\]|\([^)]+\)|:[^:]+:|[\w.$]+(?:::[\w.$]+)*))"

// One end of a relation or of a short-form declaration, with its brackets, parentheses or colons
// removed; only those three forms imply a shape (component, use case, actor).
struct TOperand {
    std::string ID;
    TKELFlowType Shape = TKELFlowType::ftProcess;
    bool HasShape = false;  // the short forms say what they are
};

// The first character picks the form, and the last character is dropped along with it. For "[Web
// Server]", the inner text cleaned by CleanLabel becomes the ID, with ftPredefined; quoted names
// and plain words carry no shape.
TOperand ReadOperand(std::string_view aWritten) {
    TOperand operand;
    if (aWritten.size() >= 2) {
        const char first = aWritten.front();
        const std::string inner = CleanLabel(aWritten.substr(1, aWritten.size() - 2));
        if (first == '[') operand = {inner, TKELFlowType::ftPredefined, true};
        else if (first == '(') operand = {inner, TKELFlowType::ftEllipse, true};
        else if (first == ':') operand = {inner, TKELFlowType::ftTerminator, true};
    }
    // PumlName is also the fallback when the bracketed inner text cleans to nothing.
    if (operand.ID.empty()) operand.ID = PumlName(aWritten);
    return operand;
}

// Any head containing '<' or '>' ("<|", "|>", ">") is a plain arrow. The four one-character heads
// get their own marks. Everything else draws nothing: no head, "#", "^", and crow's-foot pairs
// such as "}o".
TKELDiagEdgeArrow HeadOf(std::string_view aHead) {
    if (aHead.find_first_of("<>") != std::string_view::npos) return TKELDiagEdgeArrow::eaArrow;
    if (aHead == "*") return TKELDiagEdgeArrow::eaFillRhombus;
    if (aHead == "o") return TKELDiagEdgeArrow::eaRhombus;
    if (aHead == "x") return TKELDiagEdgeArrow::eaCross;
    if (aHead == "+") return TKELDiagEdgeArrow::eaCircle;
    return TKELDiagEdgeArrow::eaNone;
}

class TStructureReader {
public:
    explicit TStructureReader(TLVXDiagramModel& aModel) : fModel(aModel) {}

    void Read(const TPumlLines& aBody) {
        for (const TPumlLine& line : aBody) {
            const std::string_view text = line.Text;
            // While inside a class-like body nothing is parsed, so member lines such as "+ get() :
            // int" are never read as relations.
            if (fSkipDepth > 0) {
                SkipBodyLine(text);
            } else if (fInNote) {
                ReadNoteLine(text);
            } else if (!ReadDirection(text) && !OpenNote(text) && !ReadDeclaration(text)) {
                ReadRelation(text);
            }
        }
    }

private:
    // Sets the model's direction only when the whole line is one of the two statements; trailing
    // text makes it no directive.
    bool ReadDirection(std::string_view aLine) {
        static const TRegex kLeftRight(R"(^left\s+to\s+right\s+direction$)", TRegex::IgnoreCase);
        static const TRegex kTopDown(R"(^top\s+to\s+bottom\s+direction$)", TRegex::IgnoreCase);
        if (kLeftRight.IsMatch(aLine)) fModel.SetDirection(TKELFlowDirection::fdLeftRight);
        else if (kTopDown.IsMatch(aLine)) fModel.SetDirection(TKELFlowDirection::fdTopDown);
        else return false;
        return true;
    }

    // A note is a note box: "note "text" as N1" stands alone until a
    // relation ties it to something; "note left of A : text" and the block
    // form "note right of A ... end note" are tied to A by a dotted line.
    // Legends and floating text blocks hold free text and draw nothing.
    bool OpenNote(std::string_view aLine) {
        // A free-standing note node named by its alias; it gains an edge only from a later
        // relation that names it.
        static const TRegex kNamed(R"re(^note\s+"([^"]*)"\s+as\s+([\w.]+)\s*(?:#\S+)?\s*$)re", TRegex::IgnoreCase);
        static const TRegex kAttached(
            R"(^note\s+(?:left|right|top|bottom)(?:\s+of\s+)" PUML_OPERAND R"()?\s*(?:#\S+)?\s*(?::\s*(.*))?$)",
            TRegex::IgnoreCase);
        static const TRegex kNamedBlock(R"(^note\s+as\s+([\w.]+)\s*(?:#\S+)?\s*$)", TRegex::IgnoreCase);
        // Any other note without a colon or a leading quote (for example "note over A"), or any
        // legend, opens a block. That block's text is dropped at its end, because it has neither
        // an ID nor a target.
        static const TRegex kOtherBlock(R"(^(?:note\b(?!\s*")[^:]*|legend\b.*)$)", TRegex::IgnoreCase);
        TRegexMatch m;
        // Cleared on every line that reaches here, so text, target and ID never leak from one note
        // into the next.
        fNoteText.clear();
        fNoteTarget.clear();
        fNoteID.clear();
        if (kNamed.Search(aLine, &m)) {
            AddShapedNode(fModel, m.Group(2), CleanLabel(m.Group(1)), TKELFlowType::ftDocument);
            return true;
        }
        if (kAttached.Search(aLine, &m)) {
            // Resolved, so a note on a declared display name is tied to that name's alias ID.
            if (m.Matched(1)) fNoteTarget = Resolve(ReadOperand(m.Group(1)).ID);
            if (m.Matched(2)) {
                AddNote(CleanLabel(m.Group(2)));
                return true;
            }
            // With no text after a colon, the note is a block that runs until "end note". Without
            // "of X" the target stays empty and the block is discarded at its end.
            fInNote = true;
            return true;
        }
        if (kNamedBlock.Search(aLine, &m)) {
            fNoteID = m.Str(1);
            fInNote = true;
            return true;
        }
        fInNote = kOtherBlock.IsMatch(aLine);
        fNoteTarget.clear();
        // Lines starting "note " that fit no form are still claimed, so they are never taken for
        // declarations or relations.
        return fInNote || StartsWithNoCase(aLine, "note ");
    }

    void ReadNoteLine(std::string_view aLine) {
        static const TRegex kEnd(R"(^end\s*(?:note|legend)\s*$)", TRegex::IgnoreCase);
        if (!kEnd.IsMatch(aLine)) {
            // Lines are joined with "\r\n", the separator the other readers use for multi-line
            // node text.
            fNoteText += (fNoteText.empty() ? "" : "\r\n") + std::string(aLine);
            return;
        }
        fInNote = false;
        // Only named or attached blocks become nodes; legends and kOtherBlock blocks end here with
        // nothing drawn.
        if (!fNoteID.empty() || !fNoteTarget.empty()) AddNote(CleanLabel(fNoteText));
    }

    void AddNote(const std::string& aText) {
        // The counter is pre-incremented, so unnamed notes get "note_1", "note_2" and so on.
        const std::string id = fNoteID.empty() ? "note_" + std::to_string(++fNotes) : fNoteID;
        AddShapedNode(fModel, id, aText, TKELFlowType::ftDocument);
        if (!fNoteTarget.empty()) {
            // Ensures the target exists even if never declared, then adds an undirected edge from
            // the note; the true argument gives the dotted line.
            AddBareNode(fModel, fNoteTarget);
            fModel.AddEdge(id, fNoteTarget, "", true, TKELDiagEdgeArrow::eaNone);
        }
    }

    // A name declared with an alias ("[Web Server] as WS") and used by its
    // name later is the aliased element, not a second one.
    std::string Resolve(const std::string& aID) const {
        // Names without an alias, and alias IDs themselves, come back unchanged.
        const auto it = fAliases.find(aID);
        return it == fAliases.end() ? aID : it->second;
    }

    bool ReadDeclaration(std::string_view aLine) {
        static const TRegex kDeclaration(
            R"(^(abstract\s+class|[a-z]+)\s+)" PUML_OPERAND
            R"((?:\s+as\s+)" PUML_OPERAND R"()?(.*)$)",
            TRegex::IgnoreCase);
        // [Component], (Use case) and :Actor: standing alone declare themselves.
        static const TRegex kShortForm(
            R"(^(\[[^\]]+\]|\([^)]+\)|:[^:]+:)(?:\s+as\s+([\w.]+))?\s*(?:<<[^>]*>>)?\s*(?:#\S+)?\s*\{?$)");
        // "() Name" is an interface lollipop.
        static const TRegex kInterface(R"re(^\(\)\s*("[^"]+"|[\w.]+)(?:\s+as\s+([\w.]+))?\s*$)re");
        TRegexMatch m;
        if (kInterface.Search(aLine, &m)) {
            const std::string name = PumlName(m.Group(1));
            AddShapedNode(fModel, m.Matched(2) ? m.Str(2) : name, name, TKELFlowType::ftEllipse);
            return true;
        }
        if (kShortForm.Search(aLine, &m)) {
            const TOperand operand = ReadOperand(m.Group(1));
            const std::string id = m.Matched(2) ? m.Str(2) : operand.ID;
            // "[Web Server] as WS" maps "Web Server" to WS. emplace keeps the first mapping if the
            // name is declared again.
            if (m.Matched(2)) fAliases.emplace(operand.ID, id);
            AddShapedNode(fModel, id, operand.ID, operand.Shape);
            return true;
        }
        if (!kDeclaration.Search(aLine, &m)) return false;
        const TElementKind* kind = FindKind(m.Group(1));
        // An unknown keyword, or a rest that starts with an arrow, hands the line on to
        // ReadRelation.
        if (kind == nullptr || LooksLikeRelation(m.Group(4))) return false;
        const TOperand name = ReadOperand(m.Group(2));
        std::string id = name.ID;
        std::string text = name.ID;
        if (m.Matched(3)) {
            // "class "Long name" as L" and "class L as "Long name"" both work.
            const TOperand alias = ReadOperand(m.Group(3));
            // `class "Long name" as L` gives id L and text "Long name". In `class L as "Long
            // name"` only the alias is quoted, so the parts swap and give the same result. `class
            // A as B` gives id B and text A.
            const bool aliasIsLabel = m.Group(3).starts_with('"') && !m.Group(2).starts_with('"');
            id = aliasIsLabel ? name.ID : alias.ID;
            text = aliasIsLabel ? alias.ID : name.ID;
            if (id != text) fAliases.emplace(text, id);
        }
        AddShapedNode(fModel, id, text, kind->Shape);
        // Only member-list kinds skip their body. After "package P {" the nested declarations are
        // still read, and the lone "}" that closes them matches no reader. "class A { }" ends in
        // '}', so it skips nothing.
        if (kind->MemberBody && Trim(m.Group(4)).ends_with('{')) fSkipDepth = 1;
        return true;
    }

    static const TElementKind* FindKind(std::string_view aKeyword) {
        std::string keyword = ToLowerAscii(aKeyword);
        // The regex accepts any whitespace inside "abstract class", so any keyword longer than the
        // eight letters of "abstract" is normalised to the table's single-space form.
        if (keyword.starts_with("abstract")) keyword = keyword.size() > 8 ? "abstract class" : "abstract";
        for (const TElementKind& k : kElementKinds)
            if (k.Keyword == keyword) return &k;
        return nullptr;
    }

    // "node A --> B" is no declaration of a node called A.
    static bool LooksLikeRelation(std::string_view aRest) {
        // One token may be glued to the arrow, so the rests of "class A <|-- B" and "node A ..> B"
        // both count as relations.
        static const TRegex kArrow(R"(^\s*\S*(?:--|\.\.|->|<-))");
        return kArrow.IsMatch(aRest);
    }

    // Reading resumes after the line that brings the depth to zero or below, so braces nested
    // inside members stay balanced.
    void SkipBodyLine(std::string_view aLine) {
        for (char c : aLine) {
            if (c == '{') ++fSkipDepth;
            else if (c == '}') --fSkipDepth;
        }
    }

    // Relations keep their ends, their heads at both ends, a dotted shaft
    // and the label after the colon. "-[hidden]-" links only steer layout:
    // they are kept as invisible edges.
    void ReadRelation(std::string_view aLine) {
        // Groups are: 1 source, 2 source head, 3 shaft, 4 target head, 5 target, 6 label. Quoted
        // multiplicities beside either end are matched but not captured, and one direction word or
        // "[...]" style may sit inside the shaft.
        static const TRegex kRelation(
            "^" PUML_OPERAND R"(\s*(?:"[^"]*"\s*)?(\|\||\|o|\}o|\}\||<\|\|?|<|\*|o|#|x|\}|\+|\^)?)"
            R"(([-.]+(?:(?:\[[^\]]*\]|up|down|left|right|le|ri|do|u|d|l|r)[-.]+)?))"
            R"((\|\||o\||o\{|\|\{|\|>|>|\*|o|#|x|\{|\+|\^)?\s*(?:"[^"]*"\s*)?)" PUML_OPERAND
            R"(\s*(?::\s*(.*))?$)",
            TRegex::IgnoreCase);
        // Strips a direction marker from either end of the label, so "contains >" becomes
        // "contains".
        static const TRegex kLabelDirection(R"(^[<>]\s*|\s*[<>]$)");
        TRegexMatch m;
        if (!kRelation.Search(aLine, &m)) return;
        // For `A "1" *-- "many" B : contains >`, the shaft is "--" (solid), FromArrow is
        // eaFillRhombus, Arrow is eaNone and the label is "contains".
        const std::string_view shaft = m.Group(3);
        TOperand from = ReadOperand(m.Group(1));
        TOperand to = ReadOperand(m.Group(5));
        // Ends are resolved before AddEnd, so a display name declared with an alias does not
        // create a second node.
        from.ID = Resolve(from.ID);
        to.ID = Resolve(to.ID);
        AddEnd(from);
        AddEnd(to);
        TKELDiagEdge edge;
        // Any shaft containing "hidden", such as "-[#red,hidden]-", gives an invisible edge.
        edge.Invisible = shaft.find("hidden") != std::string_view::npos;
        edge.FromID = from.ID;
        edge.ToID = to.ID;
        edge.Text = CleanLabel(kLabelDirection.ReplaceAll(Trim(m.Group(6)), ""));
        // Any dot makes the edge dotted, so "..>" and "-.->" both count.
        edge.Dotted = shaft.find('.') != std::string_view::npos;
        edge.FromArrow = HeadOf(m.Group(2));
        edge.Arrow = HeadOf(m.Group(4));
        fModel.AddEdgeRecord(std::move(edge));
    }

    void AddEnd(const TOperand& aEnd) {
        // Short-form ends bring their implied shape, labelled with their ID; plain names get only
        // a bare node.
        if (aEnd.HasShape) AddShapedNode(fModel, aEnd.ID, aEnd.ID, aEnd.Shape);
        else AddBareNode(fModel, aEnd.ID);
    }

    TLVXDiagramModel& fModel;
    // Brace depth inside a member body; while it is above zero, Read ignores lines.
    int fSkipDepth = 0;
    bool fInNote = false;
    std::string fNoteText;    // the lines of the note block being read
    std::string fNoteTarget;  // what it is tied to, if anything
    std::string fNoteID;      // its name, for "note as N"
    // Number of unnamed notes so far, used to build their note_N IDs.
    int fNotes = 0;
    // Display name to alias ID, filled by declarations and consulted by Resolve for relation ends
    // and note targets.
    std::unordered_map<std::string, std::string> fAliases;
};

#undef PUML_OPERAND

}  // namespace

// Each call uses a fresh reader, so aliases, note numbering and skip state start empty for every
// body.
void ReadStructure(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TStructureReader(aModel).Read(aBody);
}

}  // namespace Kel::Diagramparsers::detail::puml
