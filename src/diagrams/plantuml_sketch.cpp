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
    std::size_t Left = 0;  // columns of its side borders
    std::size_t Right = 0;
    int FirstRow = 0;
    int LastRow = 0;
    std::vector<std::string> Lines;
};

// An arrow drawn on one row between two borders.
struct TDitaaArrow {
    int Row = 0;
    std::size_t Left = 0;
    std::size_t Right = 0;
    bool PointsBack = false;
};

// What lies between two borders of a row: box text, an arrow, or nothing.
enum class TSegment : std::uint8_t { sgEmpty, sgText, sgArrow };

TSegment Classify(std::string_view aContent, std::string& aText) {
    static const TRegex kTags(R"(\{(?:c|d|io|mo|o|s|tr)\}|\bc[A-Z0-9]{3}\b)");
    static const TRegex kArrow(R"(^[-+<>^v=:\s]+$)");
    static const TRegex kRule(R"(^[-+=:\s]+$)");
    aText = std::string(Trim(kTags.ReplaceAll(aContent, "")));
    if (aText.empty()) return TSegment::sgEmpty;
    if (kArrow.IsMatch(aText) && aText.find_first_of("<>") != std::string::npos) return TSegment::sgArrow;
    return kRule.IsMatch(aText) ? TSegment::sgEmpty : TSegment::sgText;
}

// "|" is always a border; "+" is one where it joins a line ("+--", "--+"),
// not inside a word such as "C++".
std::vector<std::size_t> Borders(std::string_view aRow) {
    const auto isLine = [&](std::size_t i) { return i < aRow.size() && (aRow[i] == '-' || aRow[i] == '='); };
    std::vector<std::size_t> borders;
    for (std::size_t i = 0; i < aRow.size(); ++i)
        if (aRow[i] == '|' || (aRow[i] == '+' && (isLine(i + 1) || (i > 0 && isLine(i - 1)))))
            borders.push_back(i);
    return borders;
}

class TDitaaReader {
public:
    void Read(const TPumlLines& aBody) {
        for (const TPumlLine& line : aBody) fRows[line.Number] = line.Raw;
        for (const TPumlLine& line : aBody) ReadRow(line.Number, line.Raw);
    }

    void Fill(TLVXDiagramModel& aModel) const {
        for (std::size_t i = 0; i < fBoxes.size(); ++i) {
            std::string text;
            for (const std::string& part : fBoxes[i].Lines) text += (text.empty() ? "" : "\r\n") + part;
            AddShapedNode(aModel, BoxID(i), CleanLabel(text), TKELFlowType::ftProcess);
        }
        for (const TDitaaArrow& a : fArrows) {
            const std::size_t left = BoxAt(a.Row, [&](const TDitaaBox& b) { return b.Right == a.Left; });
            const std::size_t right = BoxAt(a.Row, [&](const TDitaaBox& b) { return b.Left == a.Right; });
            if (left == SIZE_MAX || right == SIZE_MAX) continue;
            aModel.AddEdge(BoxID(a.PointsBack ? right : left), BoxID(a.PointsBack ? left : right), "",
                           false, TKELDiagEdgeArrow::eaArrow);
        }
    }

private:
    static std::string BoxID(std::size_t aIndex) { return "ditaa_" + std::to_string(aIndex + 1); }

    bool HasSides(int aRow, std::size_t aLeft, std::size_t aRight) const {
        const auto it = fRows.find(aRow);
        return it != fRows.end() && aRight < it->second.size() && it->second[aLeft] == '|' &&
               it->second[aRight] == '|';
    }

    void ReadRow(int aRow, std::string_view aRaw) {
        const std::vector<std::size_t> borders = Borders(aRaw);
        for (std::size_t b = 0; b + 1 < borders.size(); ++b) {
            const std::size_t l = borders[b];
            const std::size_t r = borders[b + 1];
            std::string text;
            const TSegment kind = Classify(aRaw.substr(l + 1, r - l - 1), text);
            const auto open = fOpen.find({l, r});
            const bool continues = open != fOpen.end() && fBoxes[open->second].LastRow == aRow - 1;
            if (kind == TSegment::sgArrow) {
                fArrows.push_back({aRow, l, r, text.find('<') != std::string::npos &&
                                                   text.find('>') == std::string::npos});
            } else if (kind == TSegment::sgText) {
                if (!continues) {
                    TDitaaBox box{l, r, aRow, aRow, {}};
                    // Blank rows above the first text belong to the box too.
                    while (HasSides(box.FirstRow - 1, l, r)) --box.FirstRow;
                    fOpen[{l, r}] = fBoxes.size();
                    fBoxes.push_back(std::move(box));
                }
                TDitaaBox& box = fBoxes[fOpen[{l, r}]];
                box.LastRow = aRow;
                box.Lines.push_back(text);
            } else if (continues && HasSides(aRow, l, r)) {
                fBoxes[open->second].LastRow = aRow;
            }
        }
    }

    template <typename TTest>
    std::size_t BoxAt(int aRow, TTest aTest) const {
        for (std::size_t i = fBoxes.size(); i-- > 0;)
            if (fBoxes[i].FirstRow <= aRow && aRow <= fBoxes[i].LastRow && aTest(fBoxes[i])) return i;
        return SIZE_MAX;
    }

    std::map<int, std::string_view> fRows;
    std::vector<TDitaaBox> fBoxes;
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> fOpen;  // borders -> latest box
    std::vector<TDitaaArrow> fArrows;
};

}  // namespace

// Boxes are found row by row: text between two borders continues the box
// above with the same borders, or starts a new one. An arrow drawn on a row
// between the borders of two boxes joins them.
void ReadDitaa(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TDitaaReader reader;
    reader.Read(aBody);
    reader.Fill(aModel);
}

}  // namespace Kel::Diagramparsers::detail::puml
