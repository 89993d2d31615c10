/*
 * Turns a Mermaid gitGraph into a left-to-right flowchart of commits and merges. ReadGitGraph
 * reads the statements in order. It keeps each branch's last node in heads and the checked-out
 * branch name in current. A commit, merge or cherry-pick adds a node, links it from the current
 * head and then becomes that head. Written commit ids are remembered so that a later cherry-pick
 * can link back to the commit it copies. Statement order shapes the graph: a branch starts at its
 * parent's head as it stands when the branch line is read.
 */
#include <map>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {
using Kel::F2d::TKELFlowType;
}

void ReadGitGraph(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kCommit(R"(^commit(?:\s|$))");
    // Group 1 takes a quoted id and group 2 a bare one: id: "fix one" gives fix one, and id: abc
    // type: HIGHLIGHT gives abc.
    static const TRegex kCommitId(R"re(\bid\s*:\s*(?:"([^"]+)"|([^\s]+)))re");
    static const TRegex kBranch(R"(^branch\s+("[^"]+"|\S+))");
    static const TRegex kCheckout(R"(^(?:checkout|switch)\s+("[^"]+"|\S+))");
    static const TRegex kMerge(R"(^merge\s+("[^"]+"|\S+))");
    static const TRegex kCherryPick(R"(^cherry-pick\b)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence commits("git_commit_");
    TIdSequence merges("git_merge_");
    // The last node of every branch; a new branch starts where its parent is.
    std::map<std::string, std::string, std::less<>> heads{{"main", ""}};
    // Maps a written id to its node id; emplace keeps the first node when the same id is written
    // twice.
    std::map<std::string, std::string, std::less<>> byCommitId;
    std::string current = "main";
    TRegexMatch m;
    const auto commitId = [&](std::string_view line) {
        TRegexMatch id;
        if (!kCommitId.Search(line, &id)) return std::string();
        return id.Matched(1) ? id.Str(1) : id.Str(2);
    };
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        // A reference into std::map stays valid when other branches are inserted, so assigning
        // head moves the current branch. Main's head is empty before its first commit.
        std::string& head = heads[current];
        if (kCommit.IsMatch(line)) {
            const std::string id = commits.Next();
            const std::string written = commitId(line);
            aModel.AddNode(id, written.empty() ? "Commit " + std::to_string(commits.Count()) : written,
                           TKELFlowType::ftPredefined, true, 0, 0, false);
            aModel.AddEdge(head, id, "", false, TKELDiagEdgeArrow::eaArrow);
            if (!written.empty()) byCommitId.emplace(written, id);
            head = id;
        } else if (kBranch.Search(line, &m)) {
            const std::string name = CleanMermaidLabel(m.Group(1));
            const std::string from = head;
            heads[name] = from;
            current = name;
        } else if (kCheckout.Search(line, &m)) {
            const std::string name = CleanMermaidLabel(m.Group(1));
            // Checking out an unknown branch creates it at the current head, as branch would.
            if (!heads.contains(name)) heads[name] = heads[current];
            current = name;
        } else if (kMerge.Search(line, &m)) {
            const std::string name = CleanMermaidLabel(m.Group(1));
            const std::string id = merges.Next();
            const std::string other = heads.contains(name) ? heads[name] : std::string();
            std::string& target = heads[current];
            aModel.AddNode(id, "Merge " + name, TKELFlowType::ftPredefined, true, 0, 0, false);
            aModel.AddEdge(target, id, "", false, TKELDiagEdgeArrow::eaArrow);
            // Both heads are the same node when a branch is merged before it has any commit of its
            // own, and one edge is enough then.
            if (other != target) aModel.AddEdge(other, id, "", false, TKELDiagEdgeArrow::eaArrow);
            target = id;
        } else if (kCherryPick.IsMatch(line)) {
            // A copy of a commit of another branch on this one.
            const std::string picked = commitId(line);
            const std::string id = commits.Next();
            aModel.AddNode(id, "Cherry-pick " + picked, TKELFlowType::ftPredefined, true, 0, 0, false);
            aModel.AddEdge(head, id, "", false, TKELDiagEdgeArrow::eaArrow);
            if (const auto it = byCommitId.find(picked); it != byCommitId.end())
                aModel.AddEdge(it->second, id, "cherry-pick", true, TKELDiagEdgeArrow::eaArrow);
            head = id;
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
