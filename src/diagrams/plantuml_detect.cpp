#include <array>
#include <string_view>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_lines.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

bool StartsWithStructureKeyword(std::string_view aLine) {
    static constexpr std::array<std::string_view, 21> kKeywords{
        "class ",  "interface ", "abstract class ", "enum ",     "annotation ", "component ",
        "usecase ", "node ",     "cloud ",          "artifact ", "folder ",     "frame ",
        "rectangle ", "package ", "object ",        "map ",      "json ",
        "file ",   "storage ",   "card ",           "agent "};
    const std::string lower = ToLowerAscii(aLine.substr(0, 16));
    for (std::string_view k : kKeywords)
        if (std::string_view(lower).starts_with(k)) return true;
    return false;
}

bool HasClassRelationToken(std::string_view aLine) {
    // "--" and ".." alone already cover every longer token.
    return aLine.find("--") != std::string_view::npos || aLine.find("..") != std::string_view::npos;
}

}  // namespace

TPumlKind DetectPumlKindFromBody(const TPumlLines& aBody) {
    static const TRegex kChronology(R"(^\[[^\]]+\]\s+happens\s+on\s+)", TRegex::IgnoreCase);
    static const TRegex kDataKey(R"(^"[^"]+"\s*:)", TRegex::IgnoreCase);
    static const TRegex kC4(
        R"(^(Person|Person_Ext|System|System_Ext|SystemDb|SystemDb_Ext|Container|Container_Ext|)"
        R"(ContainerDb|ContainerDb_Ext|Component|Component_Ext|ComponentDb|ComponentDb_Ext|)"
        R"(Deployment_Node|Rel)\s*\()",
        TRegex::IgnoreCase);
    static const TRegex kTiming(R"(^(robust|concise|clock|binary|analog|digital)\s+)",
                                TRegex::IgnoreCase);
    static const TRegex kNetwork(R"(^nwdiag\s*\{?)", TRegex::IgnoreCase);
    static const TRegex kArchimate(R"(^Rel_\w+\s*\()", TRegex::IgnoreCase);
    static const TRegex kMindMap(R"(^(\*+|[+-]+)(?:\[[^\]]+\])?_?\s+\S)");
    static const TRegex kActivityEnds(R"(^(start|stop|end)\s*$)");
    static const TRegex kActivityStep(R"(^:.*;\s*$)");
    static const TRegex kActivityBlock(R"(^(if|while|repeat)\s*\()", TRegex::IgnoreCase);
    static const TRegex kState(R"(^state\s)", TRegex::IgnoreCase);
    // The first activity syntax starts or ends its flow at "(*)".
    static const TRegex kLegacyActivity(R"(^\(\*(?:top)?\)|-->\s*\(\*\)\s*$)");
    // Every participant kind of a sequence; "queue", "database" and the like
    // also name components, so the lines after them decide.
    static const TRegex kParticipant(R"(^(participant|actor|boundary|control|entity|database|collections|queue)\s)",
                                     TRegex::IgnoreCase);
    // The message as written from its source, and (beyond the plain form) as
    // written from its target: "B <-- A : reply".
    // Heads: ">", ">>" and the half arrows "\\", "/" (single or doubled); an
    // end may be the diagram's border ("[", "]", "?").
    static const TRegex kMessage(
        R"(^("[^"]+"|[\w.]+|\[|\?)\s*(?:-{1,2}(?:>>|>|\\\\|\\|//|/)[xo]?|[xo]?(?:<<|<|\\\\|\\|//|/)-{1,2}|<{1,2}-{1,2}>{1,2}))"
        R"(\s*("[^"]+"|[\w.]+|\]|\?)\s*:)",
        TRegex::IgnoreCase);
    // Lines that only make sense once a sequence is known: a message without
    // text, a delay, a group's closing "end".
    static const TRegex kSequenceOnly(
        R"(^(?:("[^"]+"|[\w.]+|\[|\?)\s*(?:-{1,2}(?:>>|>|\\\\|\\|//|/)[xo]?|<{1,2}-{1,2}>{1,2})\s*("[^"]+"|[\w.]+|\]|\?)\s*$)"
        R"(|\.{3}|end\s*$))");
    static const TRegex kNoteBlock(R"(^[hr]?note\s+(?!")[^:]*$)", TRegex::IgnoreCase);
    static const TRegex kNoteEnd(R"(^end\s*[hr]?note\s*$)", TRegex::IgnoreCase);

    bool sequenceSeen = false;
    bool inNote = false;
    for (const TPumlLine& line : aBody) {
        const std::string_view t = line.Text;
        // The free text of a note is no statement: its bullets are no mind map.
        if (inNote) {
            inNote = !kNoteEnd.IsMatch(t);
            continue;
        }
        if (kNoteBlock.IsMatch(t)) {
            inNote = true;
            continue;
        }
        if (kChronology.IsMatch(t)) return TPumlKind::pkChronology;
        if (t == "{" || t == "[" || kDataKey.IsMatch(t)) return TPumlKind::pkData;
        if (kC4.IsMatch(t)) return TPumlKind::pkC4;
        if (kTiming.IsMatch(t)) return TPumlKind::pkTiming;
        if (kNetwork.IsMatch(t)) return TPumlKind::pkNetwork;
        if (kArchimate.IsMatch(t)) return TPumlKind::pkArchimate;
        if (kParticipant.IsMatch(t)) {
            sequenceSeen = true;
            continue;
        }
        if (StartsWithStructureKeyword(t)) return TPumlKind::pkStructure;
        if (kMindMap.IsMatch(t)) return TPumlKind::pkMindMap;
        if (sequenceSeen && kSequenceOnly.IsMatch(t)) continue;
        if (kActivityEnds.IsMatch(t) || kActivityStep.IsMatch(t) || kActivityBlock.IsMatch(t) ||
            kLegacyActivity.IsMatch(t))
            return TPumlKind::pkActivity;
        if (t.find("[*]") != std::string_view::npos || kState.IsMatch(t)) return TPumlKind::pkState;
        if (kMessage.IsMatch(t)) {
            sequenceSeen = true;
            continue;
        }
        if (HasClassRelationToken(t)) return TPumlKind::pkStructure;
    }
    return TPumlKind::pkSequence;
}

}  // namespace Kel::Diagramparsers::detail::puml
