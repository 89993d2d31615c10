#include <string>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/plantuml_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail::puml {

namespace {

// A participant name as written: quoted, or a word with dots.
#define PUML_ACTOR R"(("[^"]+"|[\w.]+))"

// ">" filled, ">>" open; the half arrows "\\" and "/" (one barb) and their
// doubled thin forms are drawn as the open and filled heads nearest them.
TKELSeqArrow MessageHead(std::string_view aHead, std::string_view aDecoration) {
    if (aDecoration == "x") return TKELSeqArrow::saCross;
    return aHead.size() == 2 ? TKELSeqArrow::saOpen : TKELSeqArrow::saFilled;
}

// The far side of the diagram for messages that come from or go to outside
// it ("[-> A", "A ->]"); the loader draws them as participants without a name.
constexpr std::string_view kLeftBorder = "[";
constexpr std::string_view kRightBorder = "]";

// "-" or "--", possibly with a style in brackets ("-[#red]->"): dotted when
// the shaft has two hyphens.
bool DottedShaft(std::string_view aShaft) {
    std::size_t hyphens = 0;
    bool inStyle = false;
    for (char c : aShaft) {
        if (c == '[') inStyle = true;
        else if (c == ']') inStyle = false;
        else if (c == '-' && !inStyle) ++hyphens;
    }
    return hyphens >= 2;
}

class TSequenceReader {
public:
    explicit TSequenceReader(TLVXDiagramModel& aModel) : fModel(aModel) {}

    void Read(const TPumlLines& aBody) {
        for (const TPumlLine& line : aBody) {
            if (fInBlock) {
                ReadBlockLine(line.Text);
                continue;
            }
            if (OpenBlock(line.Text) || ReadParticipant(line.Text) || ReadMessage(line.Text) || ReadNote(line.Text) ||
                IsOtherStatement(line.Text))
                continue;
            // PlantUML stops at a line it cannot read; here it is said and skipped.
            fModel.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsWarning, line.Number, "PLANTUML_UNRECOGNIZED_LINE",
                                 "The line is no sequence statement PlantUML reads; it was ignored.", line.Text);
        }
    }

private:
    void ReadBlockLine(std::string_view aLine) {
        static const TRegex kEnd(R"(^end\s*(?:[hr]?note|ref)\s*$)", TRegex::IgnoreCase);
        if (!kEnd.IsMatch(aLine)) {
            fBlockLines.push_back(std::string(aLine));
            return;
        }
        fInBlock = false;
        if (fBlockActors.empty()) return;  // a note without actors, or a reference frame
        std::string text;
        for (const std::string& part : fBlockLines) {
            if (!text.empty()) text += "\r\n";
            text += part;
        }
        AddNote(fBlockPosition, fBlockActors[0], fBlockActors.size() > 1 ? fBlockActors[1] : "",
                CleanLabel(text));
    }

    // A note or reference without a colon runs until its end line. Only a
    // note placed against named actors becomes an event; the others are read
    // over so that their text is not taken for statements.
    bool OpenBlock(std::string_view aLine) {
        static const TRegex kNote(
            R"(^[hr]?note\s+(right of|left of|over)\s+)" PUML_ACTOR
            R"(\s*(?:,\s*)" PUML_ACTOR R"()?\s*(?:#\w+)?\s*$)",
            TRegex::IgnoreCase);
        static const TRegex kOtherBlock(
            R"(^(?:[hr]?note\s+(?:left|right|over|top|bottom|across|as)\b|ref\s+over\b)[^:]*$)",
            TRegex::IgnoreCase);
        TRegexMatch m;
        fBlockActors.clear();
        fBlockLines.clear();
        if (kNote.Search(aLine, &m)) {
            fBlockPosition = ToLowerAscii(m.Group(1));
            fBlockActors.push_back(PumlName(m.Group(2)));
            if (m.Matched(3)) fBlockActors.push_back(PumlName(m.Group(3)));
        } else if (!kOtherBlock.IsMatch(aLine)) {
            return false;
        }
        fInBlock = true;
        return true;
    }

    bool ReadParticipant(std::string_view aLine) {
        static const TRegex kParticipant(
            R"(^(?:participant|actor|boundary|control|entity|database|collections|queue)\s+)"
            PUML_ACTOR R"((?:\s+as\s+)" PUML_ACTOR
            R"()?\s*(?:<<[^>]*>>)?\s*(?:order\s+-?\d+)?\s*(?:#\w+)?$)",
            TRegex::IgnoreCase);
        TRegexMatch m;
        if (!kParticipant.Search(aLine, &m)) return false;
        if (!m.Matched(2)) {
            fModel.AddParticipant(PumlName(m.Group(1)), "");
        } else if (m.Group(2).starts_with('"') && !m.Group(1).starts_with('"')) {
            // participant Id as "Display name"
            fModel.AddParticipant(m.Group(1), PumlName(m.Group(2)));
        } else {
            fModel.AddParticipant(PumlName(m.Group(2)), PumlName(m.Group(1)));
        }
        return true;
    }

    bool ReadMessage(std::string_view aLine) {
        // A->B, A-->>B, A->xB, A-[#red]>B; the text after a colon is optional,
        // and so are the activation marks after the target.
        // Either end may be the diagram's border: "[" on the left, "]" on the
        // right ("?" for a short arrow reads the same).
        static const TRegex kForward(
            R"(^("[^"]+"|[\w.]+|\[|\?)\s*(-(?:\[[^\]]*\])?-?)(>>|>|\\\\|\\|//|/)([xo]?)\s*("[^"]+"|[\w.]+|\]|\?))"
            R"(\s*(?:\+\+|--|\*\*|!!)?\s*(?::\s*(.*))?$)");
        // B<-A, B<<--A, Bx<-A: the same message written from its target.
        static const TRegex kBackward(
            R"(^("[^"]+"|[\w.]+|\]|\?)\s*([xo]?)(<<|<|\\\\|\\|//|/)(-(?:\[[^\]]*\])?-?)\s*("[^"]+"|[\w.]+|\[|\?))"
            R"(\s*(?:\+\+|--|\*\*|!!)?\s*(?::\s*(.*))?$)");
        // A<->B: heads at both ends; the model draws the one at the target.
        static const TRegex kBoth(
            "^" PUML_ACTOR R"(\s*(<<|<)(-(?:\[[^\]]*\])?-?)(>>|>)\s*)" PUML_ACTOR
            R"(\s*(?:\+\+|--|\*\*|!!)?\s*(?::\s*(.*))?$)");
        TRegexMatch m;
        TKELSeqEvent event;
        event.EventType = TKELSeqEventType::seMessage;
        if (kBoth.Search(aLine, &m)) {
            event.FromActor = PumlName(m.Group(1));
            event.ToActor = PumlName(m.Group(5));
            event.Dotted = DottedShaft(m.Group(3));
            event.Arrow = MessageHead(m.Group(4), "");
            event.FromArrow = MessageHead(m.Group(2), "");
        } else if (kForward.Search(aLine, &m)) {
            event.FromActor = PumlName(m.Group(1));
            event.ToActor = PumlName(m.Group(5));
            event.Dotted = DottedShaft(m.Group(2));
            event.Arrow = MessageHead(m.Group(3), m.Group(4));
        } else if (kBackward.Search(aLine, &m)) {
            event.FromActor = PumlName(m.Group(5));
            event.ToActor = PumlName(m.Group(1));
            event.Dotted = DottedShaft(m.Group(4));
            event.Arrow = MessageHead(m.Group(3), m.Group(2));
        } else {
            return false;
        }
        event.Text = CleanLabel(m.Group(6));
        // A border end: "[" or "?" before the arrow is the left side, "]" or
        // "?" after it the right side.
        for (std::string* end : {&event.FromActor, &event.ToActor}) {
            if (*end == "?") *end = std::string(end == &event.FromActor ? kLeftBorder : kRightBorder);
            if (*end == kLeftBorder || *end == kRightBorder)
                fModel.AddParticipant(*end, " ");
            else
                fModel.AddParticipant(*end, "");
        }
        fModel.AddSeqEvent(std::move(event));
        return true;
    }

    // Statements of a sequence that draw nothing here (yet): grouping and
    // activation, separators, delays, spacing, life-cycle marks.
    static bool IsOtherStatement(std::string_view aLine) {
        static const TRegex kOther(
            R"(^(?:(?:alt|else|opt|loop|par|par2|break|critical|group|end|box|end\s+box|activate|deactivate|create|)"
            R"(destroy|return|newpage|autoactivate|ignore\s+newpage|mainframe|legend|end\s*legend|hide|show|)"
            R"(skinparam|autonumber|title|header|footer|caption|ref\s+over)\b.*|==.*==|\.{3}.*\.{3}|\.{3}|\|\|\d*\|\|?|\}|\{)$)",
            TRegex::IgnoreCase);
        return kOther.IsMatch(aLine);
    }

    bool ReadNote(std::string_view aLine) {
        static const TRegex kNote(
            R"(^[hr]?note\s+(right of|left of|over)\s+)" PUML_ACTOR
            R"(\s*(?:,\s*)" PUML_ACTOR R"(\s*)?(?:#\w+\s*)?:\s*(.*)$)",
            TRegex::IgnoreCase);
        TRegexMatch m;
        if (!kNote.Search(aLine, &m)) return false;
        AddNote(ToLowerAscii(m.Group(1)), PumlName(m.Group(2)), PumlName(m.Group(3)), CleanLabel(m.Group(4)));
        return true;
    }

    void AddNote(std::string aPosition, std::string aFirst, std::string aSecond, std::string aText) {
        TKELSeqEvent event;
        event.EventType = TKELSeqEventType::seNote;
        event.FromActor = std::move(aFirst);
        event.ToActor = std::move(aSecond);
        event.Text = std::move(aText);
        event.Arrow = TKELSeqArrow::saNone;
        event.NotePosition = std::move(aPosition);
        fModel.AddParticipant(event.FromActor, "");
        fModel.AddSeqEvent(std::move(event));
    }

    TLVXDiagramModel& fModel;
    bool fInBlock = false;
    std::string fBlockPosition;
    std::vector<std::string> fBlockActors;
    std::vector<std::string> fBlockLines;
};

#undef PUML_ACTOR

}  // namespace

void ReadSequence(const TPumlLines& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkSequence);
    TSequenceReader(aModel).Read(aBody);
}

}  // namespace Kel::Diagramparsers::detail::puml
