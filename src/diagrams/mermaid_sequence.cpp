/*
 * Reads one Mermaid sequence-diagram line as a participant declaration, a message or a note,
 * trying them in that order, and records the result as participants and sequence events on the
 * model. It returns false when none of the three patterns fits, so the caller can treat the line
 * some other way. Messages add both ends as participants; notes add only the first actor named.
 */
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

bool ReadSequenceLine(std::string_view aLine, TLVXDiagramModel& aModel) {
    static const TRegex kParticipant(
        R"(^\s*(?:participant|actor)\s+("[^"]+"|[\w.-]+)(?:\s+as\s+(.+))?\s*$)", TRegex::IgnoreCase);
    // "+" and "-" before the target activate or deactivate it; the message is
    // the same. "<<->>" and "<<-->>" point both ways.
    static const TRegex kMessage(
        R"(^\s*(\w+(?:[-.]\w+)*?)\s*(?:<<(--?)>>|(--?)(>>|>|x|\)))\s*[+-]?\s*(\w+(?:[-.]\w+)*)\s*:\s*(.*)$)");
    static const TRegex kNote(
        R"(^\s*Note\s+(right of|left of|over)\s+([\w.-]+)\s*(?:,\s*([\w.-]+)\s*)?:\s*(.*)$)",
        TRegex::IgnoreCase);
    TRegexMatch m;
    if (kParticipant.Search(aLine, &m)) {
        aModel.AddParticipant(CleanMermaidLabel(m.Group(1)), CleanMermaidLabel(m.Group(2)));
        return true;
    }
    if (kMessage.Search(aLine, &m)) {
        TKELSeqEvent event;
        event.EventType = TKELSeqEventType::seMessage;
        // The sender's name repeats its "-" or "." parts lazily, so the dashes before the arrow
        // head are left for the arrow.
        event.FromActor = m.Str(1);
        event.ToActor = m.Str(5);
        event.Text = CleanMermaidLabel(m.Group(6));
        // A two-way arrow fills group 2 and leaves groups 3 and 4 empty, so its dash count and
        // head are taken from there; "A<<-->>B: hi" gives a dotted message with filled heads at
        // both ends.
        const bool twoWay = m.Matched(2);
        event.Dotted = m.Group(twoWay ? 2 : 3) == "--";
        const std::string_view head = twoWay ? std::string_view(">>") : m.Group(4);
        // Only ">>" and "x" pick their own head; ">" and ")" both fall to the open head.
        event.Arrow = head == ">>" ? TKELSeqArrow::saFilled
                      : head == "x" ? TKELSeqArrow::saCross
                                    : TKELSeqArrow::saOpen;
        if (twoWay) event.FromArrow = TKELSeqArrow::saFilled;
        aModel.AddParticipant(event.FromActor, "");
        aModel.AddParticipant(event.ToActor, "");
        aModel.AddSeqEvent(std::move(event));
        return true;
    }
    if (kNote.Search(aLine, &m)) {
        TKELSeqEvent event;
        event.EventType = TKELSeqEventType::seNote;
        // The position is lowercased, so "Right Of" is stored as "right of".
        event.NotePosition = ToLowerAscii(m.Group(1));
        event.FromActor = m.Str(2);
        // Group 3 is filled only for "over A, B"; that second actor is not added as a participant
        // here.
        event.ToActor = m.Str(3);
        event.Text = CleanMermaidLabel(m.Group(4));
        event.Arrow = TKELSeqArrow::saNone;
        aModel.AddParticipant(event.FromActor, "");
        aModel.AddSeqEvent(std::move(event));
        return true;
    }
    return false;
}

}  // namespace Kel::Diagramparsers::detail
