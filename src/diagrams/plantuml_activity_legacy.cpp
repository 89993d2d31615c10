// PlantUML's first activity syntax, still common in older texts:
//
//   (*) --> "First"
//   if "ok?" then
//     -->[yes] "Second"
//   else
//     -->[no] "Third"
//   endif
//   --> (*)
//
// Activities are named by their text (or an alias), "(*)" is the start where
// an arrow leaves it and the end where one arrives, and an arrow that starts
// with its operator leaves from wherever the flow stands: the last activity,
// or every open end of the branches just closed.
#include <string>
#include <unordered_map>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

struct TEnd {
    std::string ID;
    std::string Text;  // the label of the arrow that will leave from here
};

struct TBranching {
    std::string DecisionID;
    std::vector<TEnd> Closed;  // ends of the branches already read
    bool HasElse = false;
};

// An activity reference: "(*)", "(*top)", a quoted text with an optional
// alias, "===bar===" synchronisation bars, or a bare alias.
#define PUML_LEGACY_NODE R"re(\(\*(?:top)?\)|"[^"]*"(?:\s+as\s+\w+)?|=+\s*\w+\s*=+|\w+)re"
// "-->", "->", "-down->", "-[#red]->" and the like, with a "[label]" after it.
#define PUML_LEGACY_ARROW R"re(-+(?:\[[^\]]*\]|up|down|left|right)?-*>(?:\s*\[([^\]]*)\])?)re"

class TLegacyActivityReader {
public:
    explicit TLegacyActivityReader(TLVXDiagramModel& aModel) : fModel(aModel) {}

    void Read(const TPumlLines& aBody) {
        static const TRegex kEdge("^(" PUML_LEGACY_NODE R"()\s*)" PUML_LEGACY_ARROW R"(\s*()" PUML_LEGACY_NODE ")\\s*$");
        static const TRegex kContinue("^" PUML_LEGACY_ARROW R"(\s*()" PUML_LEGACY_NODE ")\\s*$");
        static const TRegex kIf(R"re(^(?:else\s+)?if\s+"([^"]*)"\s*(?:as\s+\w+\s*)?then\s*$)re", TRegex::IgnoreCase);
        static const TRegex kElse(R"(^else\s*$)", TRegex::IgnoreCase);
        static const TRegex kEndIf(R"(^endif\s*$)", TRegex::IgnoreCase);
        TRegexMatch m;
        for (const TPumlLine& line : aBody) {
            const std::string_view t = line.Text;
            if (kEdge.Search(t, &m)) {
                const std::string from = Node(m.Group(1), true);
                fFlow.assign(1, {from, ""});
                Arrive(Node(m.Group(3), false), CleanLabel(m.Group(2)));
            } else if (kContinue.Search(t, &m)) {
                Arrive(Node(m.Group(2), false), CleanLabel(m.Group(1)));
            } else if (kIf.Search(t, &m)) {
                const bool elseIf = StartsWithNoCase(t, "else");
                if (elseIf && !fBranchings.empty()) {
                    // "else if": the "no" of the open decision leads to a new one.
                    TBranching& open = fBranchings.back();
                    open.Closed.insert(open.Closed.end(), fFlow.begin(), fFlow.end());
                    fFlow.assign(1, {open.DecisionID, ""});
                    const std::string id = NewDecision(CleanLabel(m.Group(1)));
                    Arrive(id, "");
                    open.DecisionID = id;
                    fFlow.assign(1, {id, ""});
                    continue;
                }
                const std::string id = NewDecision(CleanLabel(m.Group(1)));
                Arrive(id, "");
                fBranchings.push_back({id, {}, false});
                fFlow.assign(1, {id, ""});
            } else if (kElse.IsMatch(t)) {
                if (fBranchings.empty() || fBranchings.back().HasElse) continue;
                TBranching& open = fBranchings.back();
                open.Closed.insert(open.Closed.end(), fFlow.begin(), fFlow.end());
                open.HasElse = true;
                fFlow.assign(1, {open.DecisionID, ""});
            } else if (kEndIf.IsMatch(t)) {
                if (fBranchings.empty()) continue;
                TBranching closed = std::move(fBranchings.back());
                fBranchings.pop_back();
                fFlow.insert(fFlow.begin(), closed.Closed.begin(), closed.Closed.end());
                if (!closed.HasElse) fFlow.push_back({closed.DecisionID, ""});
            }
        }
    }

private:
    // Arrows leave from every open end of the flow and meet at aTo.
    void Arrive(const std::string& aTo, const std::string& aLabel) {
        for (const TEnd& end : fFlow) {
            const std::string& text = aLabel.empty() ? end.Text : aLabel;
            fModel.AddEdge(end.ID, aTo, text, false, TKELDiagEdgeArrow::eaArrow);
        }
        fFlow.assign(1, {aTo, ""});
    }

    std::string NewDecision(const std::string& aText) {
        const std::string id = "decision_" + std::to_string(++fDecisions);
        AddShapedNode(fModel, id, aText, TKELFlowType::ftDecision);
        return id;
    }

    // The node a reference names, created at its first mention.
    std::string Node(std::string_view aWritten, bool aAsSource) {
        static const TRegex kAliased(R"re(^"([^"]*)"\s+as\s+(\w+)$)re");
        static const TRegex kBar(R"(^=+\s*(\w+)\s*=+$)");
        TRegexMatch m;
        if (aWritten.starts_with("(*")) {
            // Every start is one node; so is every end.
            const std::string id = aAsSource ? "start" : "end";
            AddShapedNode(fModel, id, "", aAsSource ? TKELFlowType::ftStart : TKELFlowType::ftEnd);
            return id;
        }
        if (kAliased.Search(aWritten, &m)) return Named(m.Str(2), CleanLabel(m.Group(1)), TKELFlowType::ftProcess);
        if (kBar.Search(aWritten, &m)) return Named("bar_" + m.Str(1), "", TKELFlowType::ftPreparation);
        if (aWritten.starts_with('"')) {
            const std::string text = CleanLabel(aWritten);
            return Named(ByText(text), text, TKELFlowType::ftProcess);
        }
        // A bare word: an alias given before, or an activity of that text.
        const std::string word(aWritten);
        if (fModel.NodeIndexOf(word) >= 0) return word;
        return Named(ByText(word), word, TKELFlowType::ftProcess);
    }

    std::string ByText(const std::string& aText) {
        const auto it = fByText.find(aText);
        if (it != fByText.end()) return it->second;
        const std::string id = "activity_" + std::to_string(fByText.size() + 1);
        fByText.emplace(aText, id);
        return id;
    }

    std::string Named(const std::string& aID, const std::string& aText, TKELFlowType aShape) {
        if (fModel.NodeIndexOf(aID) < 0) AddShapedNode(fModel, aID, aText, aShape);
        return aID;
    }

    TLVXDiagramModel& fModel;
    std::vector<TEnd> fFlow;
    std::vector<TBranching> fBranchings;
    std::unordered_map<std::string, std::string> fByText;
    int fDecisions = 0;
};

#undef PUML_LEGACY_ARROW
#undef PUML_LEGACY_NODE

}  // namespace

bool IsLegacyActivity(const TPumlLines& aBody) {
    static const TRegex kLegacy(R"re(^(?:\(\*(?:top)?\)|"[^"]*"\s*-+[^>]*>|-+(?:\[[^\]]*\]|up|down|left|right)?-*>))re");
    for (const TPumlLine& line : aBody)
        if (kLegacy.IsMatch(line.Text)) return true;
    return false;
}

void ReadLegacyActivity(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    TLegacyActivityReader(aModel).Read(aBody);
}

}  // namespace Kel::Diagramparsers::detail::puml
