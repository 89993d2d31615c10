/*
 * Reads a Gantt chart into a flowchart model. All project statements share one terminator node,
 * each "-- name --" separator becomes a section node, and each task becomes a process node linked
 * from the section current when the task is first named. Ordering statements add "dependency"
 * edges between tasks. TGanttReader keeps a map from names and aliases to ids, the current section
 * and the last task named, and a "then" line continues from that last task.
 */
#include <map>
#include <string>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

class TGanttReader {
public:
    explicit TGanttReader(TLVXDiagramModel& aModel) : fModel(aModel) {}

    void Read(const TPumlLines& aBody) {
        static const TRegex kSection(R"(^--\s*(.+?)\s*--$)");
        static const TRegex kStartsAfter(
            R"(^\[([^\]]+)\]\s+starts\s+(?:at|after)\s+\[([^\]]+)\](?:'s\s+(start|end))?)",
            TRegex::IgnoreCase);
        static const TRegex kTask(R"(^\[([^\]]+)\]\s+(.+)$)");
        static const TRegex kAlias(R"(^as\s+\[([^\]]+)\])", TRegex::IgnoreCase);
        // Beyond the statements above: "[A] -> [B]" and "then [B] ..." also
        // make B wait for A.
        static const TRegex kArrow(R"(^\[([^\]]+)\]\s*->\s*\[([^\]]+)\])");
        static const TRegex kThen(R"(^then\s+\[([^\]]+)\])", TRegex::IgnoreCase);
        static const TRegex kProject(R"(^Project\s+(starts|ends)\s+(.+)$)", TRegex::IgnoreCase);
        // The project text is gathered in a first pass, so the one node carries every starts/ends
        // statement wherever it stands.
        const std::string projectText = ProjectText(aBody);
        TRegexMatch m;
        for (const TPumlLine& line : aBody) {
            const std::string_view text = line.Text;
            if (kProject.IsMatch(text)) {
                AddShapedNode(fModel, "puml_gantt_project", projectText, TKELFlowType::ftTerminator);
            } else if (kSection.Search(text, &m)) {
                fSection = fSections.Next();
                AddShapedNode(fModel, fSection, CleanLabel(m.Group(1)), TKELFlowType::ftPredefined);
            } else if (kStartsAfter.Search(text, &m)) {
                // In "[B] starts after [A]'s end", group 2 is A, so the edge runs from A to B; the
                // start/end choice is not kept.
                Dependency(m.Group(2), m.Group(1));
            } else if (kArrow.Search(text, &m)) {
                Dependency(m.Group(1), m.Group(2));
            } else if (kThen.Search(text, &m)) {
                // A "then" line before any task only creates its task.
                if (fLastTask.empty()) Task(m.Group(1));
                else Dependency(fLastTask, m.Group(1));
            } else if (kTask.Search(text, &m)) {
                const std::string id = Task(m.Group(1));
                TRegexMatch alias;
                // The alias maps to the same id as the name, so later lines may use either.
                if (kAlias.Search(m.Group(2), &alias)) fTasks.emplace(alias.Str(1), id);
            }
        }
    }

private:
    // The project node is one, whatever the number of its statements.
    static std::string ProjectText(const TPumlLines& aBody) {
        static const TRegex kProject(R"(^Project\s+(starts|ends)\s+(.+)$)", TRegex::IgnoreCase);
        std::string text = "Project";
        TRegexMatch m;
        for (const TPumlLine& line : aBody)
            if (kProject.Search(line.Text, &m))
                text += "\r\n" + ToLowerAscii(m.Group(1)) + " " + CleanLabel(m.Group(2));
        return text;
    }

    std::string Task(std::string_view aName) {
        const std::string name = CleanLabel(aName);
        // Set even for a known task, so after a dependency line its second task is the one a
        // following "then" continues from.
        fLastTask = name;
        // A name or alias already seen returns its id without a second node or section edge.
        if (const auto it = fTasks.find(name); it != fTasks.end()) return it->second;
        const std::string id = fTaskIds.Next();
        fTasks.emplace(name, id);
        AddShapedNode(fModel, id, name, TKELFlowType::ftProcess);
        fModel.AddEdge(fSection, id, "", false, TKELDiagEdgeArrow::eaArrow);
        return id;
    }

    void Dependency(std::string_view aBefore, std::string_view aAfter) {
        // Both ends are created on demand, so an ordering line may introduce tasks not declared
        // before.
        const std::string before = Task(aBefore);
        const std::string after = Task(aAfter);
        fModel.AddEdge(before, after, "dependency", false, TKELDiagEdgeArrow::eaArrow);
    }

    TLVXDiagramModel& fModel;
    TIdCounter fSections{"puml_gantt_section_"};
    TIdCounter fTaskIds{"puml_gantt_task_"};
    std::map<std::string, std::string, std::less<>> fTasks;  // name or alias -> identifier
    std::string fSection;
    std::string fLastTask;
};

}  // namespace

void ReadGantt(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    TGanttReader(aModel).Read(aBody);
}

}  // namespace Kel::Diagramparsers::detail::puml
