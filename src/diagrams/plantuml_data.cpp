/*
 * Builds tree-shaped flowcharts. JSON or YAML data hangs under one database-shaped root, and file
 * listings under one folder root. TDataReader pairs the model with an id counter. JSON nesting
 * follows a stack of parent ids pushed at each opening bracket, and YAML nesting a stack of
 * indentation and id pairs. ReadFiles works in two passes: it first collects every path, so a name
 * later continued by a longer path is known as a folder, and then creates each node once per full
 * path.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

// Readers of the tree-shaped diagrams: JSON and YAML data, and file trees.
namespace Kel::Diagramparsers::detail::puml {

namespace {

constexpr const char* kDataRoot = "data_root";

// Trims, drops one trailing comma and trims again, so "{ ," reads as "{" and "1," as "1".
std::string_view WithoutTrailingComma(std::string_view aText) {
    aText = Trim(aText);
    if (aText.ends_with(',')) aText.remove_suffix(1);
    return Trim(aText);
}

bool Opens(std::string_view aValue) { return aValue == "{" || aValue == "["; }

class TDataReader {
public:
    explicit TDataReader(TLVXDiagramModel& aModel) : fModel(aModel), fIds("data_") {}

    // JSON nests by brackets.
    void ReadJson(const TPumlLines& aBody) {
        std::vector<std::string> parents{kDataRoot};
        bool rootOpened = false;
        TRegexMatch m;
        for (const TPumlLine& line : aBody) {
            const std::string_view t = WithoutTrailingComma(line.Text);
            // The stack never drops below the root, so extra closing brackets are ignored.
            if (t == "}" || t == "]") {
                if (parents.size() > 1) parents.pop_back();
            } else if (Opens(t)) {
                // The outermost bracket is the root itself; inner anonymous
                // ones are array elements.
                if (rootOpened) parents.push_back(Child(parents.back(), t == "{" ? "{ }" : "[ ]"));
                // Set after the first bracket, so only later anonymous brackets create element
                // nodes.
                rootOpened = true;
            } else if (KeyLine(t, &m)) {
                const std::string_view value = WithoutTrailingComma(m.Group(2));
                // A key whose value opens a bracket becomes a parent labelled with the key alone;
                // any other key becomes a leaf showing key and value.
                if (Opens(value)) parents.push_back(Child(parents.back(), KeyText(m.Group(1), "")));
                else Child(parents.back(), KeyText(m.Group(1), value));
            } else {
                // Anything else, such as a bare array value, becomes a leaf of the current parent.
                Child(parents.back(), CleanLabel(t));
            }
        }
    }

    // YAML nests by indentation; "- " starts a list item.
    void ReadYaml(const TPumlLines& aBody) {
        std::vector<std::pair<std::size_t, std::string>> parents;  // indentation, identifier
        TRegexMatch m;
        for (const TPumlLine& line : aBody) {
            std::string_view t = line.Text;
            // Document separators and comment lines are skipped before they can pop the stack.
            if (t == "---" || t.starts_with('#')) continue;
            // Indentation is measured on the raw line; every parent at the same or a deeper column
            // is popped, so a key at column 2 closes its sibling at column 2 and stays under the
            // one at column 0.
            std::size_t indent = line.Indent();
            while (!parents.empty() && parents.back().first >= indent) parents.pop_back();
            const std::string parent = parents.empty() ? kDataRoot : parents.back().second;
            if (t.starts_with("- ") || t == "-") {
                t = Trim(t.substr(1));
                // The text of a list item is recorded two columns past its dash, the column where
                // the key of "- key" begins.
                indent += 2;
            }
            if (t.empty()) continue;
            if (KeyLine(t, &m)) {
                const std::string_view value = Trim(m.Group(2));
                const std::string id = Child(parent, KeyText(m.Group(1), value));
                // Only a key with no value is pushed as a parent, so later lines indented deeper
                // hang from it.
                if (value.empty()) parents.emplace_back(indent, id);
            } else {
                Child(parent, CleanLabel(t));
            }
        }
    }

    void AddRoot() { AddShapedNode(fModel, kDataRoot, "Data", TKELFlowType::ftDatabase); }

private:
    static bool KeyLine(std::string_view aLine, TRegexMatch* aMatch) {
        // Matches "key: value" or "key = value", with optional quotes around the key; the value
        // may be empty.
        static const TRegex kKey(R"re(^"?([^":=]+)"?\s*[:=]\s*(.*)$)re");
        return kKey.Search(aLine, aMatch);
    }

    static std::string KeyText(std::string_view aKey, std::string_view aValue) {
        std::string text = CleanLabel(aKey);
        if (!aValue.empty()) text += ": " + CleanLabel(aValue);
        return text;
    }

    // Every call makes a fresh node, so equal texts never merge, and each child gets one headless
    // edge from its parent.
    std::string Child(const std::string& aParent, const std::string& aText) {
        const std::string id = fIds.Next();
        AddShapedNode(fModel, id, aText, TKELFlowType::ftProcess);
        fModel.AddEdge(aParent, id, "", false, TKELDiagEdgeArrow::eaNone);
        return id;
    }

    TLVXDiagramModel& fModel;
    TIdCounter fIds;
};

}  // namespace

void ReadData(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TDataReader reader(aModel);
    // The root is added before reading, so the first children link to an existing node.
    reader.AddRoot();
    // A body whose first line is a bracket or starts with a quote is read as JSON; anything else,
    // including an empty body, goes to the YAML reader.
    const bool json = !aBody.empty() && (Opens(aBody.front().Text) || aBody.front().Text.starts_with('"'));
    if (json) reader.ReadJson(aBody);
    else reader.ReadYaml(aBody);
}

// Every path adds its folders and its file under a common root; a path
// ending with "/" or continued by a longer path is a folder.
void ReadFiles(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kTag(R"(<[^>]+>)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    std::vector<std::vector<std::string>> paths;
    std::vector<bool> endsWithSlash;
    bool inNote = false;
    for (const TPumlLine& line : aBody) {
        // Note blocks are skipped up to and including the line holding </note>, so a one-line note
        // ends on its own line.
        if (inNote || StartsWithNoCase(line.Text, "<note>")) {
            inNote = line.Text.find("</note>") == std::string_view::npos;
            continue;
        }
        // Tags are stripped before splitting, and the trailing-slash test below looks at the
        // stripped text.
        const std::string text(Trim(kTag.ReplaceAll(line.Text, "")));
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits on '/' and drops empty parts, so "a//b/" gives a and b; the bound includes
        // text.size() so the part after the last slash is taken too.
        while (start <= text.size()) {
            const std::size_t slash = std::min(text.find('/', start), text.size());
            const std::string_view part = Trim(std::string_view(text).substr(start, slash - start));
            if (!part.empty()) parts.emplace_back(part);
            start = slash + 1;
        }
        if (parts.empty()) continue;
        paths.push_back(std::move(parts));
        endsWithSlash.push_back(text.ends_with('/'));
    }
    std::set<std::string> folders;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        std::string key;
        for (std::size_t i = 0; i < paths[p].size(); ++i) {
            key += "/" + paths[p][i];
            // A part is a folder when more parts follow it in its path or its path ends with "/";
            // since all paths are collected first, "src" listed alone and later as "src/main.cpp"
            // becomes a folder.
            if (i + 1 < paths[p].size() || endsWithSlash[p]) folders.insert(key);
        }
    }
    AddShapedNode(aModel, "files_root", "/", TKELFlowType::ftPredefined);
    TIdCounter ids("files_");
    std::map<std::string, std::string> known;  // path -> identifier
    for (const std::vector<std::string>& parts : paths) {
        std::string key;
        std::string parent = "files_root";
        for (const std::string& part : parts) {
            key += "/" + part;
            auto it = known.find(key);
            // Nodes are keyed by full path, so one name under different folders gets separate
            // nodes, while a repeated path reuses its node and adds no second edge.
            if (it == known.end()) {
                const std::string id = ids.Next();
                it = known.emplace(key, id).first;
                AddShapedNode(aModel, id, part,
                              folders.contains(key) ? TKELFlowType::ftPredefined
                                                    : TKELFlowType::ftDocument);
                aModel.AddEdge(parent, id, "", false, TKELDiagEdgeArrow::eaNone);
            }
            parent = it->second;
        }
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
