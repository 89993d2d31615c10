/*
 * Reads a PlantUML mind map or WBS body into a mind-map model: each item line becomes a node
 * joined to the nearest shallower item before it, so the count of star or plus/minus markers
 * shapes the tree. TMindMapStyle sees every line first and swallows <style> blocks, collecting
 * fill colours by depth that items fall back to when they carry no bracketed colour.
 * ParsePumlColor reads both bracket and style colours, and ItemText strips icons, tags and
 * stereotypes from labels. Side and direction statements set state that the items after them use.
 */
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/colors.h"
#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

// PlantUML writes "#RRGGBB", the short "#RGB", or a colour name with or
// without "#" ("#LightBlue"); anything else is no colour.
bool ParsePumlColor(std::string_view aText, std::uint32_t& aColor) {
    // The "#" is dropped first so the hex test sees only the digits; a colour name then reaches
    // TryParseColor without it.
    if (aText.starts_with('#')) aText.remove_prefix(1);
    const bool hex = !aText.empty() && aText.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    // A three-digit form doubles each digit: "#1a2" becomes "#11aa22".
    if (hex && aText.size() == 3) {
        const std::string longForm{'#', aText[0], aText[0], aText[1], aText[1], aText[2], aText[2]};
        return Kel::Utils::TryParseColor(longForm, aColor);
    }
    if (hex && aText.size() == 6) return Kel::Utils::TryParseColor("#" + std::string(aText), aColor);
    return Kel::Utils::TryParseColor(aText, aColor);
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
            // Outside a block only the opening line counts, and it returns true so the caller
            // skips it; selectors left over from an unbalanced earlier block are dropped.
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
            // A depth of four or more digits is taken as an unknown selector instead of being
            // passed to stoi.
            fSelectors.push_back(m.Group(1).size() < 4 ? std::stoi(m.Str(1)) : kOther);
        } else if (aLine == "}") {
            // A closing brace ends the innermost selector; a stray one on an empty stack is
            // ignored.
            if (!fSelectors.empty()) fSelectors.pop_back();
        } else if (aLine.ends_with('{')) {
            // Any other selector still takes a slot, so its closing brace pops it and not the
            // enclosing selector, and colours inside it are skipped.
            fSelectors.push_back(kOther);
        } else if (kBackground.Search(aLine, &m) && !fSelectors.empty() &&
                   fSelectors.back() != kOther) {
            std::uint32_t color = 0;
            // A later BackgroundColor for the same selector overwrites the earlier one.
            if (ParsePumlColor(m.Group(1), color)) fColors[fSelectors.back()] = color;
        }
        return true;
    }

    // A colour for the exact depth wins over the "node" colour; with neither, aColor is left
    // unchanged and false is returned.
    bool ColorFor(int aDepth, std::uint32_t& aColor) const {
        auto it = fColors.find(aDepth);
        if (it == fColors.end()) it = fColors.find(kAllDepths);
        if (it == fColors.end()) return false;
        aColor = it->second;
        return true;
    }

private:
    // Negative so they cannot clash with a depth, which the pattern only admits as digits.
    static constexpr int kAllDepths = -2;
    static constexpr int kOther = -1;
    bool fInside = false;
    std::vector<int> fSelectors;
    std::map<int, std::uint32_t> fColors;
};

// After trimming, the icon is removed only at the start and the stereotype only at the end; the b,
// i, u and s tags anywhere.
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
    // Left to right holds until a direction statement says otherwise.
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TMindMapStyle style;
    TIdCounter ids("mind_");
    // 0 until a "left side" or "right side" line; it then applies to every later item whose marker
    // or suffix names no side.
    std::int8_t side = 0;
    std::vector<std::pair<std::size_t, std::string>> ancestors;  // depth, identifier
    // For each line, the first line at or after it that ends with ";": where
    // a multi-line ":text" item closes.
    std::vector<std::size_t> closing(aBody.size() + 1, aBody.size());
    // Filled from the end so each entry can take its successor's value; the extra last slot holds
    // aBody.size(), meaning no closing line. For ":a", "b", "c;" at 0 to 2, every entry is 2.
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
            // The ";" of the closing line is removed by pop_back; i is left on that line, so the
            // outer loop does not read the joined lines again.
            const std::size_t last = closing[i];
            while (i < last) written += "\r\n" + std::string(aBody[++i].Text);
            written.pop_back();
        }
        const char marker = m.Group(1).front();
        // A "+" or ">" puts the item on the right (1), a "-" or "<" on the left (-1); a "*" item
        // without suffix takes the current side.
        const std::int8_t itemSide = marker == '+' || m.Group(3) == ">"   ? 1
                                     : marker == '-' || m.Group(3) == "<" ? -1
                                                                          : side;
        std::uint32_t color = 0;
        // The bracketed colour wins; if absent or unreadable, the style colour for depth - 1 is
        // used, since one star is the root at style depth 0.
        const bool hasColor = (m.Matched(2) && ParsePumlColor(Trim(m.Group(2)), color)) ||
                              style.ColorFor(static_cast<int>(depth) - 1, color);
        while (!ancestors.empty() && ancestors.back().first >= depth) ancestors.pop_back();
        // The pop above leaves the parent on top: after "*", "**", "**", the second "**" pops the
        // first and hangs under "*". An item met with an empty stack is a root, drawn as an
        // ellipse.
        const std::string id = ids.Next();
        aModel.AddNode(id, ItemText(written),
                       ancestors.empty() ? TKELFlowType::ftEllipse : TKELFlowType::ftProcess, true,
                       itemSide, color, hasColor);
        // The edge runs from the child to its parent, without arrowhead.
        if (!ancestors.empty())
            aModel.AddEdge(id, ancestors.back().second, "", false, TKELDiagEdgeArrow::eaNone);
        ancestors.emplace_back(depth, id);
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
