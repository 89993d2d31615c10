#include <map>
#include <string>
#include <utility>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

// "#RGB" or "#RRGGBB" (the "#" optional), or one of the common names;
// anything else is no colour.
bool ParsePumlColor(std::string_view aText, std::uint32_t& aColor) {
    static const std::map<std::string, std::uint32_t, std::less<>> kNames = {
        {"black", 0xFF000000}, {"white", 0xFFFFFFFF}, {"red", 0xFFFF0000},
        {"green", 0xFF008000}, {"blue", 0xFF0000FF}, {"yellow", 0xFFFFFF00},
        {"orange", 0xFFFFA500}, {"gray", 0xFF808080}, {"grey", 0xFF808080},
        {"pink", 0xFFFFC0CB}, {"purple", 0xFF800080}, {"cyan", 0xFF00FFFF},
        {"magenta", 0xFFFF00FF}, {"lightgreen", 0xFF90EE90}, {"lightblue", 0xFFADD8E6},
        {"lightgray", 0xFFD3D3D3}, {"lightgrey", 0xFFD3D3D3}, {"lightyellow", 0xFFFFFFE0},
        {"gold", 0xFFFFD700}, {"silver", 0xFFC0C0C0}, {"brown", 0xFFA52A2A},
        {"navy", 0xFF000080}, {"teal", 0xFF008080}, {"olive", 0xFF808000},
        {"lime", 0xFF00FF00}, {"salmon", 0xFFFA8072}, {"skyblue", 0xFF87CEEB},
        {"violet", 0xFFEE82EE}, {"wheat", 0xFFF5DEB3}, {"coral", 0xFFFF7F50}};
    if (aText.starts_with('#')) aText.remove_prefix(1);
    if (const auto it = kNames.find(ToLowerAscii(aText)); it != kNames.end()) {
        aColor = it->second;
        return true;
    }
    std::uint32_t value = 0;
    for (char c : aText) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return false;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    if (aText.size() == 3) {
        const std::uint32_t r = value >> 8 & 0xF, g = value >> 4 & 0xF, b = value & 0xF;
        aColor = 0xFF000000u | (r * 17) << 16 | (g * 17) << 8 | (b * 17);
    } else if (aText.size() == 6) {
        aColor = 0xFF000000u | value;
    } else {
        return false;
    }
    return true;
}

// Style blocks give fill colours to all nodes ("node { ... }") or to the
// nodes of one depth (":depth(1) { ... }", the root being depth 0); other
// selectors are read over.
class TMindMapStyle {
public:
    // True while inside a <style> block, the line included.
    bool Read(std::string_view aLine) {
        static const TRegex kNode(R"(^node\s*\{)", TRegex::IgnoreCase);
        static const TRegex kDepth(R"(^:depth\((\d+)\)\s*\{)", TRegex::IgnoreCase);
        static const TRegex kBackground(R"(^BackgroundColor\s+(\S+))", TRegex::IgnoreCase);
        if (!fInside) {
            fInside = StartsWithNoCase(aLine, "<style>");
            fSelectors.clear();
            return fInside;
        }
        TRegexMatch m;
        if (StartsWithNoCase(aLine, "</style>")) {
            fInside = false;
        } else if (kNode.IsMatch(aLine)) {
            fSelectors.push_back(kAllDepths);
        } else if (kDepth.Search(aLine, &m)) {
            fSelectors.push_back(m.Group(1).size() < 4 ? std::stoi(m.Str(1)) : kOther);
        } else if (aLine == "}") {
            if (!fSelectors.empty()) fSelectors.pop_back();
        } else if (aLine.ends_with('{')) {
            fSelectors.push_back(kOther);
        } else if (kBackground.Search(aLine, &m) && !fSelectors.empty() &&
                   fSelectors.back() != kOther) {
            std::uint32_t color = 0;
            if (ParsePumlColor(m.Group(1), color)) fColors[fSelectors.back()] = color;
        }
        return true;
    }

    bool ColorFor(int aDepth, std::uint32_t& aColor) const {
        auto it = fColors.find(aDepth);
        if (it == fColors.end()) it = fColors.find(kAllDepths);
        if (it == fColors.end()) return false;
        aColor = it->second;
        return true;
    }

private:
    static constexpr int kAllDepths = -2;
    static constexpr int kOther = -1;
    bool fInside = false;
    std::vector<int> fSelectors;
    std::map<int, std::uint32_t> fColors;
};

std::string ItemText(std::string_view aWritten) {
    static const TRegex kIcon(R"(^<&[^>]+>)");
    static const TRegex kTags(R"(</?(?:b|i|u|s)>)", TRegex::IgnoreCase);
    static const TRegex kStereotype(R"(<<[^>]+>>\s*$)");
    std::string text = kIcon.ReplaceAll(Trim(aWritten), "");
    text = kTags.ReplaceAll(text, "");
    text = kStereotype.ReplaceAll(text, "");
    return CleanLabel(text);
}

}  // namespace

void ReadMindMap(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    // WBS items may add "<" or ">" to say on which side they hang.
    static const TRegex kItem(R"(^(\*+|[+-]+)(?:\[([^\]]+)\])?([<>])?(_)?\s*(.+)$)");
    static const TRegex kSide(R"(^(left|right)\s+side$)", TRegex::IgnoreCase);
    static const TRegex kDirection(R"(^(\w+)\s+to\s+(\w+)\s+direction$)", TRegex::IgnoreCase);
    aModel.SetKind(TKELDiagramKind::dkMindMap);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TMindMapStyle style;
    TIdCounter ids("mind_");
    std::int8_t side = 0;
    std::vector<std::pair<std::size_t, std::string>> ancestors;  // depth, identifier
    // For each line, the first line at or after it that ends with ";": where
    // a multi-line ":text" item closes.
    std::vector<std::size_t> closing(aBody.size() + 1, aBody.size());
    for (std::size_t i = aBody.size(); i-- > 0;)
        closing[i] = aBody[i].Text.ends_with(';') ? i : closing[i + 1];
    TRegexMatch m;
    for (std::size_t i = 0; i < aBody.size(); ++i) {
        const std::string_view line = aBody[i].Text;
        if (style.Read(line)) continue;
        if (kSide.Search(line, &m)) {
            side = EqualsNoCase(m.Group(1), "left") ? -1 : 1;
            continue;
        }
        if (kDirection.Search(line, &m)) {
            const bool horizontal = EqualsNoCase(m.Group(1), "left") || EqualsNoCase(m.Group(1), "right");
            aModel.SetDirection(horizontal ? TKELFlowDirection::fdLeftRight : TKELFlowDirection::fdTopDown);
            continue;
        }
        if (!kItem.Search(line, &m)) continue;
        const std::size_t depth = m.Group(1).size();
        std::string written = m.Str(5);
        // ":text" may run over several lines up to the one ending with ";";
        // never closed, it is read as written on its line.
        if (written.starts_with(':') && closing[i] < aBody.size()) {
            written.erase(0, 1);
            const std::size_t last = closing[i];
            while (i < last) written += "\r\n" + std::string(aBody[++i].Text);
            written.pop_back();
        }
        const char marker = m.Group(1).front();
        const std::int8_t itemSide = marker == '+' || m.Group(3) == ">"   ? 1
                                     : marker == '-' || m.Group(3) == "<" ? -1
                                                                          : side;
        std::uint32_t color = 0;
        const bool hasColor = (m.Matched(2) && ParsePumlColor(Trim(m.Group(2)), color)) ||
                              style.ColorFor(static_cast<int>(depth) - 1, color);
        while (!ancestors.empty() && ancestors.back().first >= depth) ancestors.pop_back();
        const std::string id = ids.Next();
        aModel.AddNode(id, ItemText(written),
                       ancestors.empty() ? TKELFlowType::ftEllipse : TKELFlowType::ftProcess, true,
                       itemSide, color, hasColor);
        if (!ancestors.empty())
            aModel.AddEdge(id, ancestors.back().second, "", false, TKELDiagEdgeArrow::eaNone);
        ancestors.emplace_back(depth, id);
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
