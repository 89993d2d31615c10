/*
 * Reads Mermaid mindmap and treemap text into trees of nodes joined by arrowless edges. Both
 * readers find a line's parent from its indentation through a TIndentTree: ParentFor is asked
 * before Push records the new node at that indent. ReadMindMap decodes shapes through
 * DecodeMindMapShape, which handles the mindmap-only bang and cloud forms and adjusts the shared
 * ones. ReadTreemap takes quoted names with an optional value.
 */
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// A mind map draws its own shapes: a circle is an ellipse, a rounded box a
// terminator, a bang and a cloud have no flowchart outline of their own.
bool DecodeMindMapShape(std::string_view aShapeText, TKELFlowType& aShape, std::string& aLabel) {
    // Cuts open characters from the front and close characters from the back before cleaning, so
    // between(2, 2) on ))Boom(( gives Boom.
    const auto between = [&](std::size_t open, std::size_t close) {
        return CleanMermaidLabel(aShapeText.substr(open, aShapeText.size() - open - close));
    };
    // Bang form. The size check keeps the substr length from going below zero.
    if (aShapeText.starts_with("))") && aShapeText.ends_with("((") && aShapeText.size() >= 4) {
        aShape = TKELFlowType::ftStep;
        aLabel = between(2, 2);
        return true;
    }
    // Cloud form. It is tested after the bang form because ))x(( also begins with ) and ends with
    // (.
    if (aShapeText.starts_with(")") && aShapeText.ends_with("(") && aShapeText.size() >= 2) {
        aShape = TKELFlowType::ftEllipse;
        aLabel = between(1, 1);
        return true;
    }
    if (!DecodeNodeShape(aShapeText, aShape, aLabel)) return false;
    // ((x)) becomes an ellipse and (x) a terminator. The second tests keep (((x))) and ((x)) from
    // being caught by the shorter prefix.
    if (aShapeText.starts_with("((") && !aShapeText.starts_with("((("))
        aShape = TKELFlowType::ftEllipse;
    else if (aShapeText.starts_with("(") && !aShapeText.starts_with("(("))
        aShape = TKELFlowType::ftTerminator;
    return true;
}

}  // namespace

void ReadMindMap(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kClasses(R"(\s*:::.*$)");
    static const TRegex kNode(R"(^([\w.-]+)?\s*()" + std::string(NodeShapePattern()) +
                              R"(|\)\)[^(]*\(\(|\)[^(]*\()\s*(?:::\S+)?$)");
    aModel.SetKind(TKELDiagramKind::dkMindMap);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence ids("mind_");
    TIndentTree tree;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (line.starts_with("::")) continue;  // an icon of the node above
        if (ReadTitleLine(line, aModel)) continue;
        const std::string text = kClasses.ReplaceAll(line, "");
        TKELFlowType shape = TKELFlowType::ftProcess;
        std::string label;
        bool hasShape = false;
        // Without a usable shape, the whole text becomes the label of an ftProcess node, and
        // hasShape false is passed to AddNode.
        if (kNode.Search(text, &m)) hasShape = DecodeMindMapShape(m.Group(2), shape, label);
        if (!hasShape) label = CleanMermaidLabel(text);
        const std::size_t indent = IndentOf(source.Text);
        const std::string parent = tree.ParentFor(indent);
        const std::string id = ids.Next();
        aModel.AddNode(id, label, shape, hasShape, 0, 0, false);
        aModel.AddEdge(parent, id, "", false, TKELDiagEdgeArrow::eaNone);
        tree.Push(indent, id);
    }
}

void ReadTreemap(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // A quoted name, an optional : value and an optional :::class. For "Sales": 120 the label is
    // Sales with 120 on a second line.
    static const TRegex kItem(R"re(^"([^"]+)"(?:\s*:\s*(.+?))?(?:\s*:::\S+)?$)re");
    aModel.SetKind(TKELDiagramKind::dkMindMap);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence ids("treemap_");
    TIndentTree tree;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) {
        } else if (kItem.Search(line, &m)) {
            std::string label = CleanMermaidLabel(m.Group(1));
            if (m.Matched(2)) label += "\r\n" + std::string(Trim(m.Group(2)));
            const std::size_t indent = IndentOf(source.Text);
            const std::string parent = tree.ParentFor(indent);
            const std::string id = ids.Next();
            aModel.AddNode(id, label, TKELFlowType::ftProcess, true, 0, 0, false);
            aModel.AddEdge(parent, id, "", false, TKELDiagEdgeArrow::eaNone);
            tree.Push(indent, id);
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
