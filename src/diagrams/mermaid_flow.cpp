#include <array>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

struct TShapeSyntax {
    std::string_view Open;
    std::string_view Close;
    TKELFlowType Shape;
};

// Tried in this order: longer delimiters before their prefixes.
constexpr std::array<TShapeSyntax, 14> kShapeSyntax{{
    {"([", "])", TKELFlowType::ftTerminator},
    {"[[", "]]", TKELFlowType::ftPredefined},
    {"[(", ")]", TKELFlowType::ftDatabase},
    {"(((", ")))", TKELFlowType::ftEnd},
    {"((", "))", TKELFlowType::ftStart},
    {"{{", "}}", TKELFlowType::ftPreparation},
    {"[/", "\\]", TKELFlowType::ftManualOperation},
    {"[\\", "/]", TKELFlowType::ftManualOperation},
    {"[/", "/]", TKELFlowType::ftData},
    {"[\\", "\\]", TKELFlowType::ftData},
    {">", "]", TKELFlowType::ftManualInput},
    {"[", "]", TKELFlowType::ftProcess},
    {"{", "}", TKELFlowType::ftDecision},
    {"(", ")", TKELFlowType::ftProcess},
}};

// A label may hold its closing bracket inside double quotes, as Mermaid
// allows (A["x[1]"]); without quotes it ends at the first closing bracket.
std::string Inner(std::string_view aStop) {
    return std::string(R"((?:"[^"]*"|[^)") + std::string(aStop) + R"("])*(?:"[^)" +
           std::string(aStop) + R"("]*)?)";
}

std::string BuildShapePattern() {
    const std::string sq = Inner(R"(\])");
    const std::string rd = Inner(R"(\))");
    const std::string cu = Inner(R"(\})");
    return R"(\(\[)" + sq + R"(\]\)|\[\[)" + sq + R"(\]\]|\[\()" + rd + R"(\)\]|\(\(\()" + rd +
           R"(\)\)\)|\(\()" + rd + R"(\)\)|\{\{)" + cu + R"(\}\}|\[/)" + sq + R"(\\\]|\[\\)" + sq +
           R"(/\]|\[/)" + sq + R"(/\]|\[\\)" + sq + R"(\\\]|>)" + sq + R"(\]|\[)" + sq + R"(\]|\{)" +
           cu + R"(\}|\()" + rd + R"(\))";
}

// Mermaid 11 names of the shapes written as  A@{ shape: name, label: "..." }.
struct TNamedShape {
    std::string_view Name;
    TKELFlowType Shape;
};
constexpr std::array<TNamedShape, 44> kNamedShapes{{
    {"rect", TKELFlowType::ftProcess},          {"proc", TKELFlowType::ftProcess},
    {"process", TKELFlowType::ftProcess},       {"rectangle", TKELFlowType::ftProcess},
    {"rounded", TKELFlowType::ftTerminator},    {"event", TKELFlowType::ftTerminator},
    {"stadium", TKELFlowType::ftTerminator},    {"pill", TKELFlowType::ftTerminator},
    {"terminal", TKELFlowType::ftTerminator},   {"fr-rect", TKELFlowType::ftPredefined},
    {"subproc", TKELFlowType::ftPredefined},    {"subprocess", TKELFlowType::ftPredefined},
    {"subroutine", TKELFlowType::ftPredefined}, {"cyl", TKELFlowType::ftDatabase},
    {"db", TKELFlowType::ftDatabase},           {"database", TKELFlowType::ftDatabase},
    {"cylinder", TKELFlowType::ftDatabase},     {"circle", TKELFlowType::ftStart},
    {"circ", TKELFlowType::ftStart},            {"sm-circ", TKELFlowType::ftStart},
    {"start", TKELFlowType::ftStart},           {"dbl-circ", TKELFlowType::ftEnd},
    {"double-circle", TKELFlowType::ftEnd},     {"fr-circ", TKELFlowType::ftEnd},
    {"stop", TKELFlowType::ftEnd},              {"diam", TKELFlowType::ftDecision},
    {"diamond", TKELFlowType::ftDecision},      {"decision", TKELFlowType::ftDecision},
    {"question", TKELFlowType::ftDecision},     {"hex", TKELFlowType::ftPreparation},
    {"hexagon", TKELFlowType::ftPreparation},   {"prepare", TKELFlowType::ftPreparation},
    {"lean-r", TKELFlowType::ftData},           {"lean-l", TKELFlowType::ftData},
    {"in-out", TKELFlowType::ftData},           {"out-in", TKELFlowType::ftData},
    {"trap-t", TKELFlowType::ftManualOperation}, {"manual", TKELFlowType::ftManualOperation},
    {"trap-b", TKELFlowType::ftManualOperation}, {"sl-rect", TKELFlowType::ftManualInput},
    {"manual-input", TKELFlowType::ftManualInput}, {"doc", TKELFlowType::ftDocument},
    {"docs", TKELFlowType::ftMultiDocument},    {"notch-pent", TKELFlowType::ftStep},
}};

// Reads "shape: x" and "label: y" of a Mermaid 11 attribute block.
void ReadAttributes(std::string_view aBlock, TKELFlowType& aShape, bool& aHasShape,
                    std::string& aLabel) {
    static const TRegex kShape(R"(\bshape\s*:\s*([\w-]+))");
    static const TRegex kLabel(R"(\blabel\s*:\s*("[^"]*"|[^,}]*))");
    TRegexMatch m;
    if (kShape.Search(aBlock, &m)) {
        const std::string name = ToLowerAscii(m.Group(1));
        aHasShape = true;
        aShape = TKELFlowType::ftProcess;
        for (const TNamedShape& s : kNamedShapes)
            if (s.Name == name) aShape = s.Shape;
    }
    if (kLabel.Search(aBlock, &m)) aLabel = CleanMermaidLabel(m.Group(1));
}

// Reads one node at the start of aLine, adds it, and leaves aLine after it.
bool ReadNode(std::string_view& aLine, TLVXDiagramModel& aModel, std::string& aID) {
    // The identifier and the shape are matched apart, so that a shape that
    // cannot be matched within the engine's limits leaves a bare node.
    static const TRegex kNodeID(R"(^\s*(\w+(?:[-.]\w+)*+)\s*+)");
    static const TRegex kShape("^(?:" + BuildShapePattern() + ")");
    // Class shorthand and Mermaid 11 attributes may follow a node.
    static const TRegex kSuffix(R"(^(?::::[\w-]+|@\{([^}]*)\}))");
    TRegexMatch m;
    if (!kNodeID.Search(aLine, &m)) return false;
    aID = m.Str(1);
    aLine.remove_prefix(m.End(0));
    TKELFlowType shape = TKELFlowType::ftProcess;
    std::string label;
    bool hasShape = false;
    if (kShape.Search(aLine, &m)) {
        hasShape = DecodeNodeShape(m.Group(0), shape, label);
        aLine.remove_prefix(m.End(0));
    }
    while (kSuffix.Search(aLine, &m)) {
        if (m.Matched(1)) {
            ReadAttributes(m.Group(1), shape, hasShape, label);
            if (hasShape && label.empty()) label = aID;
        }
        aLine.remove_prefix(m.End(0));
    }
    if (hasShape)
        aModel.AddNode(aID, label, shape, true, 0, 0, false);
    else
        aModel.AddNode(aID, "", TKELFlowType::ftProcess, false, 0, 0, false);
    return true;
}

bool ReadNodeGroup(std::string_view& aLine, TLVXDiagramModel& aModel,
                   std::vector<std::string>& aGroup) {
    static const TRegex kAmpersand(R"(^\s*&\s*)");
    aGroup.clear();
    std::string id;
    if (!ReadNode(aLine, aModel, id)) return false;
    aGroup.push_back(id);
    TRegexMatch m;
    while (kAmpersand.Search(aLine, &m)) {
        std::string_view rest = aLine.substr(m.End(0));
        if (!ReadNode(rest, aModel, id)) break;
        aGroup.push_back(id);
        aLine = rest;
    }
    return true;
}

TKELDiagEdgeArrow HeadOf(char aLast) {
    switch (aLast) {
        case 'x': return TKELDiagEdgeArrow::eaCross;
        case 'o': return TKELDiagEdgeArrow::eaCircle;
        case '>': return TKELDiagEdgeArrow::eaArrow;
        case '<': return TKELDiagEdgeArrow::eaArrow;
        default: return TKELDiagEdgeArrow::eaNone;
    }
}

struct TEdgeOperator {
    std::string Text;
    bool Dotted = false;
    bool Invisible = false;
    TKELDiagEdgeArrow FromArrow = TKELDiagEdgeArrow::eaNone;
    TKELDiagEdgeArrow Arrow = TKELDiagEdgeArrow::eaArrow;
};

bool ReadEdgeOperator(std::string_view& aLine, TEdgeOperator& aOp) {
    // Labelled forms. Besides "-->" a plain label may end in "---", "--x" or
    // "--o", and a dotted or thick one in the matching heads, as Mermaid allows.
    // The label runs to the first character of the closing operator; it is
    // trimmed afterwards. Possessive runs keep every match linear in the line.
    // A label may touch its operators (C--text-->D), unless its first letter
    // would make an operator of them: "--x", "--o" and "==>" stay heads.
    // The closing operator may be longer than the opening one
    // (A -- text ----> B, -. text ...->, == text ===>).
    static const TRegex kPlain(R"(^\s*--(?:\s++|(?=[^-xo>]))([^-]*+)(-{2,}+[>xo]|-{3,}+)\s*)");
    static const TRegex kDotted(R"(^\s*-\.(?:\s++|(?=[^.>-]))([^.]*+)\.++-([>xo]?)\s*)");
    static const TRegex kThick(R"(^\s*==(?:\s++|(?=[^=xo>]))([^=]*+)(={2,}+[>xo]|={3,}+)\s*)");
    static const TRegex kBoth(R"(^\s*([<xo])(-{2,5}|={2,5}|-\.+-)([>xo])\s*)");
    static const TRegex kSimple(
        R"(^\s*(-\.+-[>xo]?|-{2,4}>|={2,4}>|-{2,4}[xo]|={2,4}[xo]|-{3,5}|={3,5}|~{3,})\s*)");
    // A quoted label may hold a pipe; a quote that is never closed is text.
    static const TRegex kPipeLabel(R"(^\|((?:"[^"]*+"|[^|"]|"(?![^"]*+"))*+)\|\s*)");
    aOp = TEdgeOperator{};
    TRegexMatch m;
    for (const TRegex* labelled : {&kPlain, &kDotted, &kThick}) {
        if (!labelled->Search(aLine, &m)) continue;
        aOp.Text = CleanMermaidLabel(m.Group(1));
        aOp.Dotted = labelled == &kDotted;
        const std::string_view head = m.Group(2);
        aOp.Arrow = head.empty() ? TKELDiagEdgeArrow::eaNone : HeadOf(head.back());
        aLine.remove_prefix(m.End(0));
        return true;
    }
    if (kBoth.Search(aLine, &m)) {
        aOp.FromArrow = HeadOf(m.Group(1).front());
        aOp.Arrow = HeadOf(m.Group(3).front());
        aOp.Dotted = m.Group(2).find('.') != std::string_view::npos;
    } else if (kSimple.Search(aLine, &m)) {
        const std::string_view op = m.Group(1);
        aOp.Dotted = op.find('.') != std::string_view::npos;
        // "~~~" draws nothing in Mermaid but still ties the nodes together in
        // the layout: an invisible edge without heads.
        aOp.Invisible = op.front() == '~';
        aOp.Arrow = HeadOf(op.back());
    } else {
        return false;
    }
    aLine.remove_prefix(m.End(0));
    if (kPipeLabel.Search(aLine, &m)) {
        aOp.Text = CleanMermaidLabel(m.Group(1));
        aLine.remove_prefix(m.End(0));
    }
    return true;
}

}  // namespace

std::string_view NodeShapePattern() {
    static const std::string pattern = BuildShapePattern();
    return pattern;
}

bool DecodeNodeShape(std::string_view aShapeText, TKELFlowType& aShape, std::string& aLabel) {
    for (const TShapeSyntax& s : kShapeSyntax) {
        if (aShapeText.size() >= s.Open.size() + s.Close.size() && aShapeText.starts_with(s.Open) &&
            aShapeText.ends_with(s.Close)) {
            aShape = s.Shape;
            aLabel = CleanMermaidLabel(aShapeText.substr(
                s.Open.size(), aShapeText.size() - s.Open.size() - s.Close.size()));
            return true;
        }
    }
    return false;
}

bool ReadFlowLine(std::string_view aLine, TLVXDiagramModel& aModel, std::string_view* aRest) {
    std::vector<std::string> left;
    std::vector<std::string> right;
    if (!ReadNodeGroup(aLine, aModel, left)) {
        if (aRest != nullptr) *aRest = aLine;
        return false;
    }
    TEdgeOperator op;
    while (true) {
        std::string_view rest = aLine;
        if (!ReadEdgeOperator(rest, op) || !ReadNodeGroup(rest, aModel, right)) break;
        aLine = rest;
        for (const std::string& from : left) {
            for (const std::string& to : right) {
                TKELDiagEdge edge{from, to, op.Text, op.Dotted, op.FromArrow, op.Arrow};
                edge.Invisible = op.Invisible;
                aModel.AddEdgeRecord(std::move(edge));
            }
        }
        left.swap(right);
    }
    if (aRest != nullptr) *aRest = aLine;
    return true;
}

}  // namespace Kel::Diagramparsers::detail
