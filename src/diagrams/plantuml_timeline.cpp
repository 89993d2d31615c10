#include <map>
#include <string>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

// Readers of the diagrams that are sequences in time or in order: timing
// signals, chronologies and grammar rules.
namespace Kel::Diagramparsers::detail::puml {

namespace {

struct TSignal {
    std::string LastID;  // the signal's node, then its latest state
};

}  // namespace

// Each signal is a node; each change of its state a further node, joined to
// the previous one by an edge labelled with the time of the change.
void ReadTiming(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kSignal(
        R"re(^(robust|concise|clock|binary|analog|digital)\s+(?:"([^"]+)"|([\w.-]+))(?:\s+as\s+([\w.-]+))?)re",
        TRegex::IgnoreCase);
    static const TRegex kTime(R"(^@\s*(\S+))");
    static const TRegex kState(R"(^([\w.-]+)\s+is\s+(.+)$)", TRegex::IgnoreCase);
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TIdCounter ids("timing_");
    std::map<std::string, TSignal, std::less<>> signals;
    std::string time;
    std::string timeSignal;  // "@Signal" blocks list "time is state" lines
    TRegexMatch m;
    for (const TPumlLine& line : aBody) {
        if (kSignal.Search(line.Text, &m)) {
            const std::string name = m.Matched(2) ? CleanLabel(m.Group(2)) : m.Str(3);
            const std::string key = m.Matched(4) ? m.Str(4) : name;
            if (signals.contains(key)) continue;
            const std::string id = ids.Next();
            AddShapedNode(aModel, id, name, TKELFlowType::ftPredefined);
            signals[key].LastID = id;
        } else if (kTime.Search(line.Text, &m)) {
            const bool isSignal = signals.contains(m.Group(1));
            timeSignal = isSignal ? m.Str(1) : "";
            if (!isSignal) time = m.Str(1);
        } else if (kState.Search(line.Text, &m)) {
            auto signal = signals.find(m.Group(1));
            std::string at = time;
            if (signal == signals.end() && !timeSignal.empty()) {
                signal = signals.find(timeSignal);
                at = m.Str(1);
            }
            if (signal == signals.end()) continue;
            const std::string id = ids.Next();
            AddShapedNode(aModel, id, CleanLabel(m.Group(2)), TKELFlowType::ftProcess);
            aModel.AddEdge(signal->second.LastID, id, at.empty() ? "" : "@" + at, false,
                           TKELDiagEdgeArrow::eaArrow);
            signal->second.LastID = id;
        }
    }
}

void ReadChronology(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kEvent(R"(^\[([^\]]+)\]\s+happens\s+on\s+(.+)$)", TRegex::IgnoreCase);
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TIdCounter ids("chronology_");
    std::string previous;
    TRegexMatch m;
    for (const TPumlLine& line : aBody) {
        if (!kEvent.Search(line.Text, &m)) continue;
        const std::string id = ids.Next();
        AddShapedNode(aModel, id, CleanLabel(m.Group(1)) + "\r\n" + CleanLabel(m.Group(2)),
                      TKELFlowType::ftPredefined);
        if (!previous.empty()) aModel.AddEdge(previous, id, "", false, TKELDiagEdgeArrow::eaArrow);
        previous = id;
    }
}

// EBNF rules, one node each with its definition; a regex diagram's lines are
// whole expressions and become one node each.
void ReadGrammar(const TPumlLines& aBody, bool aRegex, TLVXDiagramModel& aModel) {
    static const TRegex kRule(R"(^([A-Za-z_][\w.-]*)\s*(?:::?=|=)\s*(.*?);?$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TIdCounter ids("grammar_");
    std::string previous;
    TRegexMatch m;
    for (const TPumlLine& line : aBody) {
        std::string text;
        if (aRegex) {
            text = std::string(line.Text);
        } else if (kRule.Search(line.Text, &m)) {
            const std::string definition(Trim(m.Group(2)));
            text = m.Str(1) + (definition.empty() ? "" : "\r\n" + definition);
        } else {
            continue;
        }
        const std::string id = ids.Next();
        AddShapedNode(aModel, id, text, TKELFlowType::ftPredefined);
        if (!previous.empty()) aModel.AddEdge(previous, id, "", false, TKELDiagEdgeArrow::eaArrow);
        previous = id;
    }
}

}  // namespace Kel::Diagramparsers::detail::puml
