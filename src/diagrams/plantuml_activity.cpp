/*
 * Reads a PlantUML activity diagram into a top-down flowchart and hands the older syntax to the
 * legacy reader. TActivityReader makes one pass over the lines and keeps a list of pending edges,
 * which are open ends waiting for the next node, plus a stack of open blocks. Each new node is
 * joined from every pending end, and this is how branches merge. Each block stores its decision or
 * loop start and gathers the ends of its branches until the closing statement puts them back on
 * the pending list. Note blocks are skipped, and actions split over several lines are joined.
 */
#include <string>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

// An edge that waits for its target: the next node to come.
struct TPendingEdge {
    std::string FromID;
    // The label the edge will carry, such as a branch's "yes".
    std::string Text;
};

// ckRepeat and ckFork serve the repeat loops and parallel branches that the
// reader understands beyond if and while.
enum class TCtxKind : std::uint8_t { ckIf, ckWhile, ckRepeat, ckFork };

// An open block.
struct TCtx {
    TCtxKind Kind = TCtxKind::ckIf;
    // For an if block, the most recent decision: each "elseif" replaces it with its own new
    // decision.
    std::string DecisionID;
    // Branch ends gathered so far, which join the pending ends when the block closes.
    std::vector<TPendingEdge> MergeEnds;  // open ends of the branches already read
    bool HasElse = false;
    std::string LoopStart;                // repeat: the first node of the loop body
    // A copy of the pending ends at "fork", so every branch starts from the same place.
    std::vector<TPendingEdge> ForkStart;  // fork: where every branch starts
};

// The statements of an activity diagram, compiled once.
struct TActivityPatterns {
    TRegex Start{R"(^start\s*$)", TRegex::IgnoreCase};
    TRegex Stop{R"(^(stop|end)\s*$)", TRegex::IgnoreCase};
    // An action is ":" followed by text ending in ";", "]" or "|".
    TRegex Step{R"(^:(.*)[;\]\|]\s*$)"};
    // "if (x) then (yes)", "if (x) is (5) then", "if (x) equals (5) then":
    // the decision's text, then the label of its first branch.
    TRegex If{R"(^if\s*\((.*?)\)\s*(?:(?:is|equals)\s*\((.*?)\)\s*)?then\s*(?:\((.*?)\))?\s*$)",
              TRegex::IgnoreCase};
    TRegex Else{R"(^else\s*(?:\((.*?)\))?\s*$)", TRegex::IgnoreCase};
    TRegex EndIf{R"(^endif\s*$)", TRegex::IgnoreCase};
    TRegex While{R"(^while\s*\((.*?)\)\s*(?:is\s*\((.*?)\))?\s*$)", TRegex::IgnoreCase};
    TRegex EndWhile{R"(^endwhile\s*(?:\((.*?)\))?\s*$)", TRegex::IgnoreCase};
    // Beyond if and while: further conditions, repeat loops, parallel
    // branches and ends of a flow.
    TRegex ElseIf{R"(^(?:\((.*?)\)\s*)?elseif\s*\((.*?)\)\s*then\s*(?:\((.*?)\))?\s*$)",
                  TRegex::IgnoreCase};
    TRegex Repeat{R"(^repeat\s*(?::(.*)[;\]\|])?\s*$)", TRegex::IgnoreCase};
    TRegex RepeatWhile{
        R"(^repeat\s*while\s*\((.*?)\)\s*(?:is\s*\((.*?)\))?\s*(?:not\s*\((.*?)\))?\s*$)",
        TRegex::IgnoreCase};
    TRegex Fork{R"(^(?:fork|split)\s*$)", TRegex::IgnoreCase};
    TRegex ForkAgain{R"(^(?:fork|split)\s+again\s*$)", TRegex::IgnoreCase};
    TRegex EndFork{R"(^end\s*(?:fork|split|merge)\b.*$)", TRegex::IgnoreCase};
    TRegex Detach{R"(^(?:detach|kill)\s*$)", TRegex::IgnoreCase};

    // Used by ReadMultiLineStep to stop joining lines at the first statement.
    bool IsControl(std::string_view aLine) const {
        return Start.IsMatch(aLine) || Stop.IsMatch(aLine) || If.IsMatch(aLine) ||
               Else.IsMatch(aLine) || EndIf.IsMatch(aLine) || While.IsMatch(aLine) ||
               EndWhile.IsMatch(aLine) || ElseIf.IsMatch(aLine) || Repeat.IsMatch(aLine) ||
               RepeatWhile.IsMatch(aLine) || Fork.IsMatch(aLine) || ForkAgain.IsMatch(aLine) ||
               EndFork.IsMatch(aLine) || Detach.IsMatch(aLine);
    }
};

const TActivityPatterns& Patterns() {
    // The patterns are built once, on first use, and shared by every reader.
    static const TActivityPatterns patterns;
    return patterns;
}

class TActivityReader {
public:
    explicit TActivityReader(TLVXDiagramModel& aModel) : fModel(aModel) {}

    void Read(const TPumlLines& aBody) {
        static const TRegex kNoteBlock(R"(^(?:floating\s+)?note\b[^:]*$)", TRegex::IgnoreCase);
        static const TRegex kNoteEnd(R"(^end\s*note$)", TRegex::IgnoreCase);
        bool inNote = false;
        for (std::size_t i = 0; i < aBody.size(); ++i) {
            const std::string_view line = aBody[i].Text;
            // A note's free text is no statement, whatever it looks like.
            if (inNote || kNoteBlock.IsMatch(line)) {
                // The opening line sets inNote, and lines are skipped up to and including "end
                // note"; a one-line "note ...: text" contains a colon, so it is not taken as a
                // block here.
                inNote = !kNoteEnd.IsMatch(line);
                continue;
            }
            // Only unread lines that start with ":" are tried as multi-line actions; any other
            // unread line is dropped without a diagnostic, and i may move past the lines that were
            // joined.
            if (!ReadLine(line) && line.starts_with(':')) i = ReadMultiLineStep(aBody, i);
        }
    }

private:
    bool ReadLine(std::string_view aLine) {
        const TActivityPatterns& P = Patterns();
        TRegexMatch m;
        if (P.Start.IsMatch(aLine)) {
            const std::string id = NewNode("", TKELFlowType::ftStart);
            // "start" drops the pending ends, so it begins a new flow instead of continuing the
            // previous one.
            fPending.clear();
            fPending.push_back({id, ""});
        } else if (P.Stop.IsMatch(aLine)) {
            // Connect leaves nothing pending, so the node after "stop" has no incoming edge.
            Connect(NewNode("", TKELFlowType::ftEnd));
        } else if (P.Step.Search(aLine, &m)) {
            Step(CleanLabel(m.Group(1)));
        } else if (P.If.Search(aLine, &m)) {
            const std::string id = NewNode(CleanLabel(m.Group(1)), TKELFlowType::ftDecision);
            Connect(id);
            Open(TCtxKind::ckIf).DecisionID = id;
            // The "is (...)" value takes priority over the "then (...)" label: "if (x) is (5) then
            // (y)" labels the first branch "5".
            fPending.push_back({id, CleanLabel(m.Matched(2) ? m.Group(2) : m.Group(3))});
        } else if (P.Else.Search(aLine, &m)) {
            // "else" is ignored unless the innermost block is an if that has no else yet.
            if (fContexts.empty() || fContexts.back().Kind != TCtxKind::ckIf ||
                fContexts.back().HasElse)
                return true;
            TCtx& ctx = fContexts.back();
            // Appending keeps the ends of earlier "elseif" branches.
            ctx.MergeEnds.insert(ctx.MergeEnds.end(), fPending.begin(), fPending.end());
            ctx.HasElse = true;
            fPending.clear();
            fPending.push_back({ctx.DecisionID, CleanLabel(m.Group(1))});
        } else if (P.EndIf.IsMatch(aLine)) {
            if (fContexts.empty() || fContexts.back().Kind != TCtxKind::ckIf) return true;
            TCtx ctx = std::move(fContexts.back());
            fContexts.pop_back();
            // The "then" ends come first, so the edges into the merge read in
            // the order of the branches.
            fPending.insert(fPending.begin(), ctx.MergeEnds.begin(), ctx.MergeEnds.end());
            // Without an else, the decision itself stays pending with no label: in "if (A) then,
            // :B;, endif, :C;" C is joined from both B and A.
            if (!ctx.HasElse) fPending.push_back({ctx.DecisionID, ""});
        } else if (P.While.Search(aLine, &m)) {
            const std::string id = NewNode(CleanLabel(m.Group(1)), TKELFlowType::ftDecision);
            Connect(id);
            Open(TCtxKind::ckWhile).DecisionID = id;
            fPending.push_back({id, CleanLabel(m.Group(2))});
        } else if (P.EndWhile.Search(aLine, &m)) {
            if (fContexts.empty() || fContexts.back().Kind != TCtxKind::ckWhile) return true;
            const std::string decision = std::move(fContexts.back().DecisionID);
            fContexts.pop_back();
            // The ends of the loop body lead back to the decision, and the decision stays pending
            // as the loop's exit, labelled with the endwhile text.
            Connect(decision);
            fPending.push_back({decision, CleanLabel(m.Group(1))});
        } else {
            return ReadFurtherStatement(aLine);
        }
        return true;
    }

    bool ReadFurtherStatement(std::string_view aLine) {
        const TActivityPatterns& P = Patterns();
        TRegexMatch m;
        if (P.ElseIf.Search(aLine, &m)) {
            // The previous condition's "no" leads to a new decision, whose
            // "then" branch is read next.
            if (fContexts.empty() || fContexts.back().Kind != TCtxKind::ckIf ||
                fContexts.back().HasElse)
                return true;
            TCtx& ctx = fContexts.back();
            ctx.MergeEnds.insert(ctx.MergeEnds.end(), fPending.begin(), fPending.end());
            // The pending list becomes just the previous decision, carrying the label written
            // before "elseif", which leads to the new decision.
            fPending.assign(1, {ctx.DecisionID, CleanLabel(m.Group(1))});
            ctx.DecisionID = NewNode(CleanLabel(m.Group(2)), TKELFlowType::ftDecision);
            Connect(ctx.DecisionID);
            fPending.push_back({ctx.DecisionID, CleanLabel(m.Group(3))});
        } else if (P.Repeat.Search(aLine, &m)) {
            // This predicts the id of the next node to be created: with fCounter at 3, LoopStart
            // is "n4".
            Open(TCtxKind::ckRepeat).LoopStart = "n" + std::to_string(fCounter + 1);
            if (m.Matched(1)) Step(CleanLabel(m.Group(1)));
        } else if (P.RepeatWhile.Search(aLine, &m)) {
            if (fContexts.empty() || fContexts.back().Kind != TCtxKind::ckRepeat) return true;
            const std::string loopStart = std::move(fContexts.back().LoopStart);
            fContexts.pop_back();
            // This is checked before NewNode, because on an empty body the decision itself would
            // take the predicted id.
            const bool bodyHasNodes = fModel.NodeIndexOf(loopStart) >= 0;
            const std::string id = NewNode(CleanLabel(m.Group(1)), TKELFlowType::ftDecision);
            Connect(id);
            if (bodyHasNodes)
                fModel.AddEdge(id, loopStart, CleanLabel(m.Group(2)), false, TKELDiagEdgeArrow::eaArrow);
            fPending.push_back({id, CleanLabel(m.Group(3))});
        } else if (P.Fork.IsMatch(aLine)) {
            Open(TCtxKind::ckFork).ForkStart = fPending;
        } else if (P.ForkAgain.IsMatch(aLine)) {
            if (fContexts.empty() || fContexts.back().Kind != TCtxKind::ckFork) return true;
            TCtx& ctx = fContexts.back();
            ctx.MergeEnds.insert(ctx.MergeEnds.end(), fPending.begin(), fPending.end());
            // "fork again" starts the next branch from the same ends as the first one, after
            // keeping the open ends of the branch just finished.
            fPending = ctx.ForkStart;
        } else if (P.EndFork.IsMatch(aLine)) {
            if (fContexts.empty() || fContexts.back().Kind != TCtxKind::ckFork) return true;
            TCtx ctx = std::move(fContexts.back());
            fContexts.pop_back();
            // All branch ends, followed by the last branch's ends, are joined to the next node;
            // the pattern also accepts "end merge".
            fPending.insert(fPending.begin(), ctx.MergeEnds.begin(), ctx.MergeEnds.end());
        } else if (P.Detach.IsMatch(aLine)) {
            // Dropping the pending ends means the next node has no incoming edge.
            fPending.clear();
        } else {
            return false;
        }
        return true;
    }

    // An action may span lines (":first line\nsecond line;"). Joins the lines
    // up to the one that carries the terminator, unless a new action or a
    // control statement comes first: then the open line is ignored. Returns
    // the index of the last line used.
    std::size_t ReadMultiLineStep(const TPumlLines& aBody, std::size_t aFirst) {
        static const TRegex kLast(R"(^(.*)[;\]\|]\s*$)");
        // The leading ":" is dropped and the text of the first line is kept up to the line break.
        std::string text(aBody[aFirst].Text.substr(1));
        for (std::size_t j = aFirst + 1; j < aBody.size(); ++j) {
            const std::string_view line = aBody[j].Text;
            // Stopping here returns aFirst, so the outer loop reads this line normally and the
            // open first line is lost.
            if (line.starts_with(':') || Patterns().IsControl(line)) break;
            TRegexMatch m;
            text += "\r\n";
            if (kLast.Search(line, &m)) {
                text += m.Group(1);
                Step(CleanLabel(text));
                return j;
            }
            text += line;
        }
        return aFirst;
    }

    TCtx& Open(TCtxKind aKind) {
        fContexts.emplace_back();
        fContexts.back().Kind = aKind;
        return fContexts.back();
    }

    void Step(const std::string& aText) {
        const std::string id = NewNode(aText, TKELFlowType::ftProcess);
        Connect(id);
        fPending.push_back({id, ""});
    }

    std::string NewNode(std::string_view aText, TKELFlowType aShape) {
        // Ids are n1, n2, and so on, in the order of creation; the repeat loop start depends on
        // this order.
        std::string id = "n" + std::to_string(++fCounter);
        AddShapedNode(fModel, id, aText, aShape);
        return id;
    }

    // Every pending end gets an edge with its own label, and then the list is cleared.
    void Connect(const std::string& aTo) {
        for (const TPendingEdge& p : fPending)
            fModel.AddEdge(p.FromID, aTo, p.Text, false, TKELDiagEdgeArrow::eaArrow);
        fPending.clear();
    }

    TLVXDiagramModel& fModel;
    std::vector<TPendingEdge> fPending;
    std::vector<TCtx> fContexts;
    int fCounter = 0;
};

}  // namespace

void ReadActivity(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdTopDown);
    // IsLegacyActivity decides which reader gets the whole body.
    if (IsLegacyActivity(aBody))
        ReadLegacyActivity(aBody, aModel);
    else
        TActivityReader(aModel).Read(aBody);
}

}  // namespace Kel::Diagramparsers::detail::puml
