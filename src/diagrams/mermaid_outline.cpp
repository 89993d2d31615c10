/*
 * Reads indented outline diagrams: Ishikawa fishbones, tree views and kanban boards. Each reader
 * walks the statements once and adds nodes in source order. The Ishikawa and tree-view readers
 * find a line's parent through a TIndentTree, asking ParentFor before Push. The kanban reader
 * instead remembers the last column and hangs each more deeply indented card from it.
 * CodePointCount gives the tree view its depth, and MetadataLines gives kanban cards their extra
 * lines.
 */
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {

using Kel::F2d::TKELFlowType;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). Two three-byte characters and
// two blanks, eight bytes in all, count as 4.
std::size_t CodePointCount(std::string_view aText) {
    std::size_t n = 0;
    for (const char c : aText)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
    return n;
}

// Kanban card metadata (ticket: MC-2, assigned: 'knsv') as lines of text.
std::string MetadataLines(std::string_view aMetadata) {
    static const TRegex kPair(R"(([\w-]+)\s*:\s*('[^']*'|"[^"]*"|[^,]*))");
    std::string lines;
    TRegexMatch m;
    // Each search starts where the last match ended. For priority: 'High', assigned: x the result
    // is \r\npriority: High\r\nassigned: x, so the pairs sit on lines below the label they are
    // appended to.
    for (std::size_t from = 0; kPair.Search(aMetadata, &m, from); from = m.End(0)) {
        std::string_view value = Trim(m.Group(2));
        // Only a closed quote is taken off: an open one keeps the value whole
        // (cutting its last byte could split a character).
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        lines += "\r\n" + m.Str(1) + ": " + std::string(value);
        // Stops once a match has consumed nothing, since from would then never advance.
        if (m.End(0) == m.Start(0)) break;
    }
    return lines;
}

}  // namespace

void ReadIshikawa(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkIshikawa);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence ids("ishikawa_");
    TIndentTree tree;
    std::string problem;
    std::size_t problemIndent = 0;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) continue;
        const std::string id = ids.Next();
        std::size_t indent = IndentOf(source.Text);
        if (problem.empty()) {
            problem = id;
            problemIndent = indent;
            aModel.AddNode(id, CleanMermaidLabel(line), TKELFlowType::ftDecision, true, 0, 0, false);
            tree.Push(indent, id);
            continue;
        }
        // Every cause hangs off the problem at least, however it is indented.
        if (indent <= problemIndent) indent = problemIndent + 1;
        // For a problem at indent 2, a cause written at indent 0 has been raised to 3, one level
        // under the problem.
        const std::string parent = tree.ParentFor(indent);
        aModel.AddNode(id, CleanMermaidLabel(line), TKELFlowType::ftProcess, true, 0, 0, false);
        // Causes point at what they cause, as the bones of a fishbone do.
        aModel.AddEdge(id, parent, "", false, TKELDiagEdgeArrow::eaArrow);
        tree.Push(indent, id);
    }
}

void ReadTreeView(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kPrefix(R"(^[\x{2500}-\x{257F}\s]+)");
    aModel.SetKind(TKELDiagramKind::dkMindMap);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence ids("treeview_");
    TIndentTree tree;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) continue;
        std::size_t depth = 0;
        std::string_view name = source.Text;
        // The prefix is matched on the untrimmed text, so leading blanks and rule characters
        // together make the depth. It is counted in characters, not bytes.
        if (kPrefix.Search(source.Text, &m)) {
            depth = CodePointCount(m.Group(0));
            name = source.Text.substr(m.End(0));
        }
        name = Trim(name);
        if (name.empty()) continue;  // a line of tree rules only
        // A trailing slash marks a folder and is dropped. A lone / stays a file named /.
        const bool folder = name.size() > 1 && name.back() == '/';
        if (folder) name.remove_suffix(1);
        const std::string parent = tree.ParentFor(depth);
        const std::string id = ids.Next();
        aModel.AddNode(id, CleanMermaidLabel(name),
                       folder ? TKELFlowType::ftPredefined : TKELFlowType::ftDocument, true, 0, 0, false);
        aModel.AddEdge(parent, id, "", false, TKELDiagEdgeArrow::eaNone);
        tree.Push(depth, id);
    }
}

void ReadKanban(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // id[Text] with an optional @{metadata}: group 1 is the id, group 2 the text and group 3 the
    // metadata.
    static const TRegex kLabelled(R"(^(?:([\w.-]+))?\[([^\]]+)\](?:@\{([^}]*+)\})?$)");
    static const TRegex kBare(R"(^([\w.-]+)(?:@\{([^}]*+)\})?$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence ids("kanban_");
    std::string column;
    std::size_t columnIndent = 0;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        std::string label;
        std::string metadata;
        if (kLabelled.Search(line, &m)) {
            label = CleanMermaidLabel(m.Group(2));
            metadata = MetadataLines(m.Group(3));
        } else if (kBare.Search(line, &m)) {
            label = m.Str(1);
            metadata = MetadataLines(m.Group(2));
        } else {
            ReportUnrecognized(aModel, source);
            continue;
        }
        const std::size_t indent = IndentOf(source.Text);
        const std::string id = ids.Next();
        if (column.empty() || indent <= columnIndent) {
            column = id;
            columnIndent = indent;
            // Columns drop their metadata; only cards carry the MetadataLines text.
            aModel.AddNode(id, label, TKELFlowType::ftPredefined, true, 0, 0, false);
        } else {
            aModel.AddNode(id, label + metadata, TKELFlowType::ftProcess, true, 0, 0, false);
            aModel.AddEdge(column, id, "", false, TKELDiagEdgeArrow::eaNone);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
