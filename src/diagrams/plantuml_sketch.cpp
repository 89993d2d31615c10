#include <map>
#include <string>
#include <utility>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

// Readers of the drawn diagrams: salt wireframes and ditaa box art.
namespace Kel::Diagramparsers::detail::puml {

namespace {

// A widget as salt writes it: [Button], "input", (X) radio, [X] check box.
std::string WidgetText(std::string_view aCell) {
    std::string_view t = Trim(aCell);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = Trim(t.substr(1, t.size() - 2));
    return CleanLabel(t);
}

}  // namespace

// Every cell of a salt grid is a widget, in reading order, joined to the
// previous widget by a dotted edge without head.
void ReadSalt(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kOpen(R"(^\{[+#^!*\-SsTt/]?)");
    static const TRegex kSeparator(R"(^(?:\.\.|==|~~|--)+$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TIdCounter ids("salt_");
    std::string previous;
    for (const TPumlLine& line : aBody) {
        std::string_view t = line.Text;
        if (t == "{" || t == "}" || kSeparator.IsMatch(t)) continue;
        if (kOpen.IsMatch(t)) continue;
        std::size_t start = 0;
        while (start <= t.size()) {
            const std::size_t bar = std::min(t.find('|', start), t.size());
            const std::string text = WidgetText(t.substr(start, bar - start));
            start = bar + 1;
            if (text.empty() || text == "." || text == "*") continue;
            const std::string id = ids.Next();
            AddShapedNode(aModel, id, text, TKELFlowType::ftManualInput);
            if (!previous.empty())
                aModel.AddEdge(previous, id, "", true, TKELDiagEdgeArrow::eaNone);
            previous = id;
        }
    }
}

namespace {

struct TDitaaBox {
    std::size_t Left = 0;
    std::size_t Right = 0;
    int LastRow = 0;
    std::vector<std::string> Lines;
};

struct TDitaaArrow {
    std::size_t From = 0;  // indexes of boxes
    std::size_t To = 0;
};

// What lies between two "|" of a row: box text, an arrow, or nothing.
enum class TSegment : std::uint8_t { sgEmpty, sgText, sgArrow };

TSegment Classify(std::string_view aContent, std::string& aText) {
    static const TRegex kTags(R"(\{(?:c|d|io|mo|o|s|tr)\}|\bc[A-Z0-9]{3}\b)");
    static const TRegex kArrow(R"(^[-+<>^v=:\s]+$)");
    aText = std::string(Trim(kTags.ReplaceAll(aContent, "")));
    if (aText.empty()) return TSegment::sgEmpty;
    static const TRegex kRule(R"(^[-+=]+$)");
    if (kRule.IsMatch(aText)) return TSegment::sgEmpty;  // a box's inner border
    return kArrow.IsMatch(aText) && aText.find_first_of("<>") != std::string::npos
               ? TSegment::sgArrow
               : TSegment::sgText;
}

}  // namespace

// Boxes are found row by row: text between two "|" continues the box above
// with the same borders, or starts a new one. An arrow drawn between two
// boxes on one row joins them.
void ReadDitaa(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    std::vector<TDitaaBox> boxes;
    std::vector<TDitaaArrow> arrows;
    for (const TPumlLine& line : aBody) {
        const std::string_view row = line.Raw;
        std::vector<std::size_t> bars;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (row[i] == '|') bars.push_back(i);
        std::size_t lastBox = SIZE_MAX;
        bool pendingArrow = false;
        bool pointsBack = false;
        for (std::size_t b = 0; b + 1 < bars.size(); ++b) {
            std::string text;
            const TSegment kind = Classify(row.substr(bars[b] + 1, bars[b + 1] - bars[b] - 1), text);
            if (kind == TSegment::sgArrow) {
                pendingArrow = true;
                pointsBack = text.find('<') != std::string::npos && text.find('>') == std::string::npos;
                continue;
            }
            if (kind == TSegment::sgEmpty) continue;
            std::size_t index = boxes.size();
            for (std::size_t k = boxes.size(); k-- > 0;) {
                if (boxes[k].Left == bars[b] && boxes[k].Right == bars[b + 1] &&
                    boxes[k].LastRow == line.Number - 1) {
                    index = k;
                    break;
                }
            }
            if (index == boxes.size()) boxes.push_back({bars[b], bars[b + 1], 0, {}});
            boxes[index].LastRow = line.Number;
            boxes[index].Lines.push_back(text);
            if (pendingArrow && lastBox != SIZE_MAX)
                arrows.push_back(pointsBack ? TDitaaArrow{index, lastBox} : TDitaaArrow{lastBox, index});
            pendingArrow = false;
            lastBox = index;
        }
        // Rows of a box without text (its blank lines) keep it open.
        for (TDitaaBox& box : boxes)
            if (box.LastRow == line.Number - 1 && box.Right < row.size() && row[box.Left] == '|' &&
                row[box.Right] == '|')
                box.LastRow = line.Number;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::string text;
        for (const std::string& part : boxes[i].Lines) text += (text.empty() ? "" : "\r\n") + part;
        AddShapedNode(aModel, "ditaa_" + std::to_string(i + 1), CleanLabel(text), TKELFlowType::ftProcess);
    }
    for (const TDitaaArrow& a : arrows)
        aModel.AddEdge("ditaa_" + std::to_string(a.From + 1), "ditaa_" + std::to_string(a.To + 1), "",
                       false, TKELDiagEdgeArrow::eaArrow);
}

}  // namespace Kel::Diagramparsers::detail::puml
