#include <gtest/gtest.h>

#include "mermaid_test_support.h"

namespace {

using namespace Kel::Testing::Mermaid;

// One row of the table: the body text and the three summaries it must produce, where an empty
// string means nothing of that kind is expected.
struct TSequenceCase {
    const char* Lines;  // after the "sequenceDiagram" header
    // Participants as ParticipantsOf prints them: "ID", or "ID[Display]" when an alias gives
    // another name, joined by "; ". The rows expect declaration or first-mention order, so
    // "participant B" before "participant A" gives "B; A".
    const char* Participants;
    // Events as EventsOf prints them: "-->" marks a dotted message and the arrow kind follows the
    // quoted text, while notes show their position and actors and no arrow kind.
    const char* Events;
    // Each diagnostic code with the line it was raised on, as "CODE@line".
    const char* Diagnostics;
};

// Lets gtest show the diagram text when it names a failing row, instead of dumping the struct's
// bytes.
void PrintTo(const TSequenceCase& c, std::ostream* os) { *os << c.Lines; }

class MermaidSequenceLines : public ::testing::TestWithParam<TSequenceCase> {};

TEST_P(MermaidSequenceLines, GiveParticipantsEventsAndDiagnostics) {
    const TSequenceCase& c = GetParam();
    const auto model = ParseMermaid(std::string("sequenceDiagram\n") + c.Lines);
    EXPECT_EQ(model->Kind(), TKELDiagramKind::dkSequence);
    EXPECT_EQ(ParticipantsOf(*model), c.Participants);
    EXPECT_EQ(EventsOf(*model), c.Events);
    EXPECT_EQ(DiagnosticsOf(*model), c.Diagnostics);
    // A sequence diagram fills participants and events only, so the flowchart node list stays
    // empty.
    EXPECT_TRUE(model->Nodes().empty());
}

// clang-format off
const TSequenceCase kSequenceCases[] = {
    {"Client->>Server: Hi",         "Client; Server", "Client->Server 'Hi' Filled", ""},
    {"Note over Client,Server: x",  "Client", "note over Client,Server 'x'", ""},
    {"A->B: t",                     "A; B", "A->B 't' Open", ""},
    {"A-->B: t",                    "A; B", "A-->B 't' Open", ""},
    {"A-->>B: t",                   "A; B", "A-->B 't' Filled", ""},
    {"A-xB: t",                     "A; B", "A->B 't' Cross", ""},
    {"A--xB: t",                    "A; B", "A-->B 't' Cross", ""},
    {"A-)B: t",                     "A; B", "A->B 't' Open", ""},
    {"A--)B: t",                    "A; B", "A-->B 't' Open", ""},
    {"A ->> B : spaced",            "A; B", "A->B 'spaced' Filled", ""},
    {"A->>B:",                      "A; B", "A->B '' Filled", ""},
    {"A->>A: self",                 "A", "A->A 'self' Filled", ""},
    {"A->>B: a<br/>b &amp; c",      "A; B", "A->B 'a\\nb & c' Filled", ""},
    {"A->>+B: go\nB-->>-A: back",   "A; B", "A->B 'go' Filled; B-->A 'back' Filled", ""},
    {"web-app->>db.main: q",        "web-app; db.main", "web-app->db.main 'q' Filled", ""},
    // two-way arrows keep one head
    {"U<<->>W: both ways",          "U; W", "U->W 'both ways' Filled", ""},
    {"U <<-->> +W : back",          "U; W", "U-->W 'back' Filled", ""},
    // participants and display names
    {"participant A as Alice\nA->>B: x",   "A[Alice]; B", "A->B 'x' Filled", ""},
    {"A->>B: x\nparticipant A as Alice",   "A[Alice]; B", "A->B 'x' Filled", ""},
    {"actor \"Big Bob\"",                   "Big Bob", "", ""},
    {"participant B\nparticipant A\nA->>B: x", "B; A", "A->B 'x' Filled", ""},
    {"PARTICIPANT A as \"The A\"",          "A[The A]", "", ""},
    // notes
    {"note left of A: t",           "A", "note left of A 't'", ""},
    {"Note Right Of A: one\\ntwo",  "A", "note right of A 'one\\ntwo'", ""},
    {"Note over A: t",              "A", "note over A 't'", ""},
    // block statements are not drawn; their messages are
    {"loop Every minute\nA->>B: ping\nend",   "A; B", "A->B 'ping' Filled",
     "MERMAID_UNSUPPORTED_STATEMENT@2; MERMAID_UNSUPPORTED_STATEMENT@4"},
    {"autonumber\nactivate A\ndeactivate A\nalt x\nelse y\nopt z\npar p\nand q\nrect rgb(0,0,0)\nbox Aqua\ncritical c\nbreak b",
     "", "",
     "MERMAID_UNSUPPORTED_STATEMENT@2; MERMAID_UNSUPPORTED_STATEMENT@3; MERMAID_UNSUPPORTED_STATEMENT@4; "
     "MERMAID_UNSUPPORTED_STATEMENT@5; MERMAID_UNSUPPORTED_STATEMENT@6; MERMAID_UNSUPPORTED_STATEMENT@7; "
     "MERMAID_UNSUPPORTED_STATEMENT@8; MERMAID_UNSUPPORTED_STATEMENT@9; MERMAID_UNSUPPORTED_STATEMENT@10; "
     "MERMAID_UNSUPPORTED_STATEMENT@11; MERMAID_UNSUPPORTED_STATEMENT@12; MERMAID_UNSUPPORTED_STATEMENT@13"},
    // lines that are no sequence statement
    {"A->>B",                       "", "", "MERMAID_UNRECOGNIZED_LINE@2"},
    {"A[Box] --> B",                "", "", "MERMAID_UNRECOGNIZED_LINE@2"},
    {"A<<->B: t",                   "", "", "MERMAID_UNRECOGNIZED_LINE@2"},
    {"participant A\nparticipant A", "A", "", "MERMAID_UNRECOGNIZED_LINE@3"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, MermaidSequenceLines, ::testing::ValuesIn(kSequenceCases));

TEST(MermaidSequence, MessageFieldsAreFilled) {
    const auto model = ParseMermaid("sequenceDiagram\nAlice-->>Bob: Hi there");
    // ASSERT rather than EXPECT, so the [0] below is never read from an empty list.
    ASSERT_EQ(model->SeqEvents().size(), 1u);
    const TKELSeqEvent& e = model->SeqEvents()[0];
    EXPECT_EQ(e.EventType, TKELSeqEventType::seMessage);
    EXPECT_EQ(e.FromActor, "Alice");
    EXPECT_EQ(e.ToActor, "Bob");
    EXPECT_EQ(e.Text, "Hi there");
    // The two dashes of "-->>" make the message dotted, and the doubled head makes it saFilled.
    EXPECT_TRUE(e.Dotted);
    EXPECT_EQ(e.Arrow, TKELSeqArrow::saFilled);
    // Messages carry no note position; only notes set it.
    EXPECT_EQ(e.NotePosition, "");
}

TEST(MermaidSequence, HeaderMayFollowFlowLines) {
    // The header switches the reader; earlier lines were read as flowchart.
    const auto model = ParseMermaid("A --> B\nsequenceDiagram\nA->>B: x");
    EXPECT_EQ(model->Kind(), TKELDiagramKind::dkSequence);
    // "A --> B" was read before the header and stays as a plain flowchart edge, so the model holds
    // both an edge and an event.
    EXPECT_EQ(EdgesOf(*model), "A>B");
    EXPECT_EQ(EventsOf(*model), "A->B 'x' Filled");
}

}  // namespace
