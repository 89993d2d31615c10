#include <string>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

enum class TNwBlock : std::uint8_t { nbDiagram, nbNetwork, nbGroup, nbOther };

// The member's label: its description when it has one, else its name, with
// its address on a second line.
std::string MemberText(std::string_view aName, std::string_view aAttributes) {
    static const TRegex kAddress(R"re(\baddress\s*=\s*"([^"]*)")re", TRegex::IgnoreCase);
    static const TRegex kDescription(R"re(\bdescription\s*=\s*"([^"]*)")re", TRegex::IgnoreCase);
    TRegexMatch m;
    std::string text = kDescription.Search(aAttributes, &m) ? CleanLabel(m.Group(1)) : std::string(aName);
    if (kAddress.Search(aAttributes, &m)) text += "\r\n" + CleanLabel(m.Group(1));
    return text;
}

}  // namespace

// nwdiag: every network a node, every member a node joined to each network
// that lists it. Groups only frame members already listed, so their bodies
// add nothing.
void ReadNetwork(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kDiagram(R"(^nwdiag\s*\{)", TRegex::IgnoreCase);
    static const TRegex kNetwork(R"(^network\s+([\w.-]+)\s*(\{)?)", TRegex::IgnoreCase);
    static const TRegex kGroup(R"(^group\b[^{]*(\{)?)", TRegex::IgnoreCase);
    static const TRegex kSetting(R"(^(?:address|description|color|width)\b)", TRegex::IgnoreCase);
    static const TRegex kMember(R"(^([\w.-]+)\s*(?:\[([^\]]*)\])?\s*;?$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    std::vector<TNwBlock> blocks;
    std::string network;  // of the innermost open network block
    TRegexMatch m;
    for (const TPumlLine& line : aBody) {
        const std::string_view t = line.Text;
        const bool inGroup = !blocks.empty() && blocks.back() == TNwBlock::nbGroup;
        if (t == "}" || t == "};") {
            if (!blocks.empty()) {
                if (blocks.back() == TNwBlock::nbNetwork) network.clear();
                blocks.pop_back();
            }
        } else if (kDiagram.IsMatch(t)) {
            blocks.push_back(TNwBlock::nbDiagram);
        } else if (kNetwork.Search(t, &m)) {
            network = "network_" + m.Str(1);
            AddShapedNode(aModel, network, m.Group(1), TKELFlowType::ftPredefined);
            if (m.Matched(2)) blocks.push_back(TNwBlock::nbNetwork);
            else network.clear();
        } else if (kGroup.Search(t, &m)) {
            if (m.Matched(1)) blocks.push_back(TNwBlock::nbGroup);
        } else if (inGroup || kSetting.IsMatch(t)) {
            continue;
        } else if (kMember.Search(t, &m)) {
            AddShapedNode(aModel, m.Group(1), MemberText(m.Group(1), m.Group(2)), TKELFlowType::ftProcess);
            if (!network.empty()) aModel.AddEdge(network, m.Group(1), "", false, TKELDiagEdgeArrow::eaNone);
        } else if (t.ends_with('{')) {
            blocks.push_back(TNwBlock::nbOther);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
