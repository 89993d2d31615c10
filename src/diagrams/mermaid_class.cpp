/*
 * Reads Mermaid class diagrams into a flow chart. Declarations, member lines, annotation lines and
 * relations each add or extend class nodes, and a body opened with "{" but not closed on the same
 * line is read one line at a time until a line starting with "}". FindRelation finds a link and
 * its end markers, RelationEnd picks the class and the quoted cardinality on each side, and
 * AddRelation joins these into an edge, taking the text after a colon as its label. Direction
 * lines switch between top-down and left-right.
 */
#include <array>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// Bytes at or above 0x80 count as word characters, so a UTF-8 letter next to an "o" keeps that "o"
// part of a name.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A relation: its link ("--" solid, ".." dotted), with a marker on either
// side: "<|" or "|>" (inheritance), "*" (composition), "o" (aggregation),
// "<" or ">" (association). Both sides may carry one (A <|--|> B).
struct TRelation {
    // The left side of the relation is the text before this index, with any marker excluded.
    std::size_t LeftEnd = 0;    // where the left marker starts
    std::size_t RightStart = 0;  // just past the right marker
    bool Dotted = false;
    TKELDiagEdgeArrow FromArrow = TKELDiagEdgeArrow::eaNone;
    TKELDiagEdgeArrow Arrow = TKELDiagEdgeArrow::eaNone;
};

// The first link outside quotes and back quotes, with its markers; an "o"
// marker must stand apart from the class name ("Foo-->Boo" is no aggregation).
bool FindRelation(std::string_view aLine, TRelation& aRelation) {
    char quote = 0;
    // The bound at+1 leaves room for the two characters of a link. A " or ` opens a quoted span
    // that only the same character closes, and links inside such a span are ignored.
    for (std::size_t at = 0; at + 1 < aLine.size(); ++at) {
        const char c = aLine[at];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '`') {
            quote = c;
            continue;
        }
        if ((c != '-' && c != '.') || aLine[at + 1] != c) continue;
        TRelation r;
        r.Dotted = c == '.';
        std::size_t left = at;
        const std::string_view before = aLine.substr(0, at);
        // "<|" is tested before "<", so inheritance is not read as association. In "Animal <|--
        // Duck" the source gets an arrow and LeftEnd points at the "<".
        if (before.ends_with("<|")) {
            r.FromArrow = TKELDiagEdgeArrow::eaArrow;
            left -= 2;
        } else if (before.ends_with("*")) {
            r.FromArrow = TKELDiagEdgeArrow::eaFillRhombus;
            left -= 1;
        } else if (before.ends_with("o") && (at < 2 || !IsWordChar(aLine[at - 2]))) {
            r.FromArrow = TKELDiagEdgeArrow::eaRhombus;
            left -= 1;
        } else if (before.ends_with("<")) {
            r.FromArrow = TKELDiagEdgeArrow::eaArrow;
            left -= 1;
        }
        std::size_t right = at + 2;
        const std::string_view after = aLine.substr(right);
        if (after.starts_with("|>")) {
            r.Arrow = TKELDiagEdgeArrow::eaArrow;
            right += 2;
        } else if (after.starts_with("*")) {
            r.Arrow = TKELDiagEdgeArrow::eaFillRhombus;
            right += 1;
        } else if (after.starts_with("o") && (after.size() < 2 || !IsWordChar(after[1]))) {
            r.Arrow = TKELDiagEdgeArrow::eaRhombus;
            right += 1;
        } else if (after.starts_with(">")) {
            r.Arrow = TKELDiagEdgeArrow::eaArrow;
            right += 1;
        }
        r.LeftEnd = left;
        r.RightStart = right;
        aRelation = r;
        return true;
    }
    return false;
}

// A class named in text: "Account", "`Bank Account`" (any characters), with
// an optional generic part "~T~" that belongs to the name, not a class of its own.
const TRegex& ClassRef() {
    // Group 1 is a back-quoted name, group 2 a bare name and group 3 the generic part between
    // tildes.
    static const TRegex kRef(R"((?:`([^`]+)`|([\w.-]+))(?:~([^~]*)~)?)");
    return kRef;
}

struct TClassName {
    std::string ID;
    std::string Generic;
};

TClassName NameOf(const TRegexMatch& aMatch) {
    return {aMatch.Matched(1) ? aMatch.Str(1) : aMatch.Str(2), aMatch.Matched(3) ? aMatch.Str(3) : std::string()};
}

// One side of a relation: its class (the one nearest the link) and the
// cardinality in quotes beside it: `Customer "1"` is Customer with "1".
TClassName RelationEnd(std::string_view aSide, bool aNearEnd, std::string& aCardinality) {
    static const TRegex kQuoted(R"re("([^"]*)")re");
    TRegexMatch m;
    // Scans every quoted part. The near end keeps the last one found, which is closest to the link
    // on the left side, and the far end stops at the first one.
    for (std::size_t from = 0; kQuoted.Search(aSide, &m, from); from = m.End(0)) {
        aCardinality = m.Str(1);
        if (!aNearEnd) break;
    }
    // Quotes are blanked out before names are searched for, so a cardinality such as "many" is not
    // taken as a class.
    const std::string bare = kQuoted.ReplaceAll(aSide, " ");
    TClassName name;
    // As with cardinality, the near end takes the last name and the far end the first. `Customer
    // "1"` gives Customer with "1", and ` "*" Order` gives Order with "*".
    for (std::size_t from = 0; ClassRef().Search(bare, &m, from); from = m.End(0)) {
        name = NameOf(m);
        if (!aNearEnd) break;
    }
    return name;
}

// The box text of a class: its name, with the generic part as Mermaid shows it.
std::string Display(const TClassName& aName) {
    // "List" with generic "int" shows as "List<int>".
    return aName.Generic.empty() ? aName.ID : aName.ID + "<" + aName.Generic + ">";
}

void AddClass(TLVXDiagramModel& aModel, const TClassName& aName) {
    // The text is left empty unless a generic part needs showing, and the flag is false, unlike in
    // declarations.
    aModel.AddNode(aName.ID, aName.Generic.empty() ? "" : Display(aName), TKELFlowType::ftProcess, false, 0, 0,
                   false);
}

void AddRelation(std::string_view aLine, const TRelation& aRelation, TLVXDiagramModel& aModel) {
    // Everything after the first colon to the right of the link is the label. "A --> B : uses"
    // gives the label "uses" and the target text " B ".
    std::string_view target = aLine.substr(aRelation.RightStart);
    std::string label;
    if (const std::size_t colon = target.find(':'); colon != std::string_view::npos) {
        label = CleanMermaidLabel(target.substr(colon + 1));
        target = target.substr(0, colon);
    }
    TKELDiagEdge edge;
    // The left text is cut at LeftEnd and the right text starts at RightStart, so markers never
    // reach name parsing.
    const TClassName from = RelationEnd(aLine.substr(0, aRelation.LeftEnd), true, edge.FromLabel);
    const TClassName to = RelationEnd(target, false, edge.ToLabel);
    // If either side holds no class name, nothing is added, not even the other class.
    if (from.ID.empty() || to.ID.empty()) return;
    AddClass(aModel, from);
    AddClass(aModel, to);
    edge.FromID = from.ID;
    edge.ToID = to.ID;
    edge.Text = label;
    edge.Dotted = aRelation.Dotted;
    edge.FromArrow = aRelation.FromArrow;
    edge.Arrow = aRelation.Arrow;
    aModel.AddEdgeRecord(std::move(edge));
}

// A member line of a class body: "+deposit(amount) bool", or a stereotype
// "<<interface>>".
void AddBodyLine(std::string_view aLine, const std::string& aClass, TLVXDiagramModel& aModel) {
    // Only a whole line in << >> sets the stereotype; any other line is added verbatim as a
    // member.
    static const TRegex kStereotype(R"(^<<\s*([^>]*?)\s*>>$)");
    TRegexMatch m;
    if (kStereotype.Search(aLine, &m))
        aModel.SetNodeStereotype(aClass, m.Group(1));
    else
        aModel.AddNodeMember(aClass, aLine);
}

}  // namespace

void ReadClassDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kDirTB(R"(^direction\s+(TB|TD|BT)\s*$)");
    static const TRegex kDirLR(R"(^direction\s+(LR|RL)\s*$)");
    static const TRegex kDeclaration(R"(^(class|interface|enum|annotation)\s+(.*)$)");
    // Matches a display label written as class A["Label"], which replaces the shown name.
    static const TRegex kLabel(R"re(^\s*\[\s*"([^"]*)"\s*\])re");
    // An annotation on its own line, such as "<<interface>> Shape", sets the stereotype of the
    // class named after it.
    static const TRegex kAnnotationLine(R"(^<<\s*([^>]*?)\s*>>\s*(.*)$)");
    // Matches a member given outside a body, such as "BankAccount : +int owner".
    static const TRegex kMember(R"(^((?:`[^`]+`|[\w.-]+)(?:~[^~]*~)?)\s*:\s*(.*)$)");
    static const TRegex kNote(R"(^note\b)");
    static const TRegex kNamespace(R"(^namespace\s+[\w.-]+\s*\{?\s*$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    // While this is set, every line up to one starting with "}" is treated as a member, so a
    // relation inside a body is read as a member.
    std::string bodyOf;  // the class whose "{ ... }" body is being read
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (!bodyOf.empty()) {
            if (line.starts_with("}")) {
                bodyOf.clear();
            } else {
                AddBodyLine(line, bodyOf, aModel);
            }
            continue;
        }
        // A stray "}" is skipped, for example the one that closes a namespace.
        if (line == "}") continue;
        TRelation relation;
        if (kDirTB.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdTopDown);
        } else if (kDirLR.IsMatch(line)) {
            aModel.SetDirection(TKELFlowDirection::fdLeftRight);
        } else if (kDeclaration.Search(line, &m) && ClassRef().Search(m.Group(2), nullptr) &&
                   !FindRelation(line, relation)) {
            const std::string_view keyword = m.Group(1);
            // An interface becomes an ellipse and an enum a data shape; class and annotation
            // become processes.
            const TKELFlowType shape = keyword == "interface" ? TKELFlowType::ftEllipse
                                       : keyword == "enum"    ? TKELFlowType::ftData
                                                              : TKELFlowType::ftProcess;
            std::string_view rest = m.Group(2);
            TRegexMatch nm;
            ClassRef().Search(rest, &nm);
            const TClassName name = NameOf(nm);
            rest = rest.substr(nm.End(0));
            std::string label = Display(name);
            TRegexMatch lm;
            if (kLabel.Search(rest, &lm)) label = CleanMermaidLabel(lm.Group(1));
            aModel.AddNode(name.ID, label, shape, true, 0, 0, false);
            // Interfaces, enums and annotations get their keyword as the stereotype, with enum
            // written as "enumeration".
            if (keyword == "interface" || keyword == "enum" || keyword == "annotation")
                aModel.SetNodeStereotype(name.ID, keyword == "enum" ? "enumeration" : keyword);
            // A body closed on the same line is split at ';': "class Duck { +swim(); +quack() }"
            // adds two members. With no closing brace the body continues on later lines, and text
            // after the "{" on this line is not read.
            if (const std::size_t open = rest.find('{'); open != std::string_view::npos) {
                const std::size_t close = rest.find('}', open);
                if (close == std::string_view::npos) {
                    bodyOf = name.ID;
                } else {
                    for (const std::string_view member : SplitFields(rest.substr(open + 1, close - open - 1), ';'))
                        if (!member.empty()) AddBodyLine(member, name.ID, aModel);
                }
            }
        } else if (kAnnotationLine.Search(line, &m)) {
            TRegexMatch nm;
            // An annotation line with no class name after it changes nothing.
            if (m.Matched(2) && ClassRef().Search(m.Group(2), &nm)) {
                const TClassName name = NameOf(nm);
                AddClass(aModel, name);
                aModel.SetNodeStereotype(name.ID, m.Group(1));
            }
        } else if (kNote.IsMatch(line) || kNamespace.IsMatch(line)) {
            ReportUnsupported(aModel, source);
        } else if (FindRelation(line, relation)) {
            AddRelation(line, relation, aModel);
        } else if (kMember.Search(line, &m)) {
            TRegexMatch nm;
            ClassRef().Search(m.Group(1), &nm);
            const TClassName name = NameOf(nm);
            AddClass(aModel, name);
            // The member text is trimmed and added as written; it is not split or parsed further.
            aModel.AddNodeMember(name.ID, Trim(m.Group(2)));
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
