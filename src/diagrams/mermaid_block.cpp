#include <algorithm>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

void ReadBlock(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kColumns(R"(^columns(?::|\s|$))");
    // "space" or "space:2" leaves gaps between blocks of the same line.
    static const TRegex kSpace(R"(^space(?::\d+)?(?:\s+|$))");
    static const TRegex kGroupStart(R"(^block(?::[\w.-]+)*\s*$)");
    static const TRegex kWidth(R"(^:\d+)");
    // A block arrow: id<["label"]>(right), pointing right, left, up, down,
    // or both ways (x, y). Drawn as the step outline, an arrow of a box.
    static const TRegex kBlockArrow(R"re(^([\w.-]+)<\[("[^"]*"|[^\]]*)\]>\((?:right|left|up|down|x|y)\)\s*)re");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (kColumns.IsMatch(line) || line == "end" || kGroupStart.IsMatch(line)) continue;
        // A block line may place several blocks side by side ("a b:2 space c").
        const std::uint64_t before = aModel.Revision();
        bool spaceOnly = false;
        std::string_view rest = line;
        while (!rest.empty()) {
            if (kSpace.Search(rest, &m)) {
                rest.remove_prefix(m.End(0));
                spaceOnly = true;
                continue;
            }
            if (kBlockArrow.Search(rest, &m)) {
                aModel.AddNode(m.Group(1), CleanMermaidLabel(m.Group(2)), F2d::TKELFlowType::ftStep, true, 0, 0,
                               false);
                rest.remove_prefix(m.End(0));
            } else if (!ReadFlowLine(rest, aModel, &rest)) {
                break;
            }
            if (kWidth.Search(rest, &m)) rest.remove_prefix(m.End(0));
            rest = TrimLeft(rest);
        }
        if (aModel.Revision() == before && !spaceOnly)
            ReportUnrecognized(aModel, source);
    }
}

}  // namespace Kel::Diagramparsers::detail
