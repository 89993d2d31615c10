// Texts where an earlier reading lost an edge, a node or a text without a
// word, each read now as the Mermaid library reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "diagrams/diagram_text.h"
#include "mermaid_test_support.h"

namespace {

using namespace Kel::Testing::Mermaid;

class MermaidFlowFidelity : public ::testing::TestWithParam<TModelCase> {};

TEST_P(MermaidFlowFidelity, KeepsWhatMermaidKeeps) { ExpectModel(GetParam()); }

// clang-format off
const TModelCase kFlowFidelity[] = {
    // A labelled edge may close with a longer operator than it opened with.
    {"A26 -- long text ----> B26", "A26; B26", "A26>B26 'long text'", ""},
    {"A -- open text ---- B",      "A; B", "A>B 'open text' head=None", ""},
    {"A -- crossed ---x B",        "A; B", "A>B 'crossed' head=Cross", ""},
    {"A -. t ...-> B",             "A; B", "A>B 't' dotted", ""},
    {"A -. t ..- B",               "A; B", "A>B 't' dotted head=None", ""},
    {"A == t ===> B",              "A; B", "A>B 't'", ""},
    {"A == t ==== B",              "A; B", "A>B 't' head=None", ""},
    // A quoted pipe label may hold a pipe.
    {"A -->|\"thick | pipe\"| B",  "A; B", "A>B 'thick | pipe'", ""},
    // Mermaid's entity codes, named and numbered.
    {"A[\"say #quot;hi#quot;\"]",  "A[say \"hi\"]Process", "", ""},
    {"A[I #9829; it] --> B[#lt;tag#gt;]", "A[I \xE2\x99\xA5 it]Process; B[<tag>]Process", "A>B", ""},
    {"A -->|a#59; b| B",           "A; B", "A>B 'a; b'", ""},
    {"A[#35;1 #amp; #x41;]",       "A[#1 & A]Process", "", ""},
    // What Mermaid refuses is said, not dropped without a word.
    {"flowchart TD\nA[unclosed --> B", "A", "", "MERMAID_SYNTAX_ERROR@2"},
    {"flowchart TD\nA --> B --x",     "A; B", "A>B", "MERMAID_SYNTAX_ERROR@2"},
    {"pieChart\nA --> B",             "pieChart; A; B", "A>B", "MERMAID_UNKNOWN_DIAGRAM_TYPE@1"},
    // A markdown string may run over several lines.
    {"flowchart LR\nA[\"`first line\nsecond line`\"] --> B",
     "A[first line\\nsecond line]Process; B", "A>B", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Texts, MermaidFlowFidelity, ::testing::ValuesIn(kFlowFidelity));

class MermaidDiagramFidelity : public ::testing::TestWithParam<TModelCase> {};

TEST_P(MermaidDiagramFidelity, KeepsWhatMermaidKeeps) { ExpectModel(GetParam()); }

// clang-format off
const TModelCase kDiagramFidelity[] = {
    // class diagrams: names in back quotes, heads on both ends, generics
    {"classDiagram\nclass `Bank Account`\n`Bank Account` <|-- Savings",
     "Bank Account[Bank Account]Process; Savings", "Bank Account>Savings head=None tail=Arrow", ""},
    {"classDiagram\nA <|--|> B",       "A; B", "A>B tail=Arrow", ""},
    {"classDiagram\nA *--o B",         "A; B", "A>B head=Rhombus tail=FillRhombus", ""},
    {"classDiagram\nA <..> B",         "A; B", "A>B dotted tail=Arrow", ""},
    {"classDiagram\nBox~T~ <|-- IntBox", "Box[Box<T>]?; IntBox", "Box>IntBox head=None tail=Arrow", ""},
    {"classDiagram\nclass Box~Shape~\nBox~Shape~ o-- Part", "Box[Box<Shape>]Process; Part",
     "Box>Part head=None tail=Rhombus", ""},
    // state diagrams: each composite state has its own start and end
    {"stateDiagram-v2\n[*] --> Busy\nstate Busy {\n  [*] --> Working\n  Working --> [*]\n}\nBusy --> [*]",
     "__start__[]Start; Busy[Busy]Process; Busy__start__[]Start; Working; Busy__end__[]End; __end__[]End",
     "__start__>Busy; Busy__start__>Working; Working>Busy__end__; Busy>__end__", ""},
    // notes become note boxes tied to their state
    {"stateDiagram-v2\nA --> B\nnote right of A : check first\nnote left of B\n  two\n  lines\nend note",
     "A; B; note_1[check first]Document; note_2[two\\nlines]Document",
     "A>B; note_1>A dotted head=None; note_2>B dotted head=None", ""},
    // block diagrams: a block arrow keeps the rest of its line
    {"block-beta\ncolumns 3\na b<[\"Gateway\"]>(right) c",
     "a; b[Gateway]Step; c", "", ""},
    // ER: quoted entity names and the word form of cardinalities
    {"erDiagram\n\"Order Item\" }o--|| PRODUCT : lists",
     "Order Item[Order Item]Database; PRODUCT[PRODUCT]Database", "Order Item>PRODUCT 'lists' head=None", ""},
    {"erDiagram\nA only one to zero or more B : has",
     "A[A]Database; B[B]Database", "A>B 'has' head=None", ""},
    {"erDiagram\nA one or more optionally to zero or one B : may",
     "A[A]Database; B[B]Database", "A>B 'may' dotted head=None", ""},
    {"stateDiagram-v2\nnote right of A\n  never closed",
     "A; note_1[never closed]Document", "note_1>A dotted head=None", "MERMAID_UNCLOSED_NOTE@2"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Texts, MermaidDiagramFidelity, ::testing::ValuesIn(kDiagramFidelity));

// A "%%" inside a message's text is text, not a comment.
TEST(MermaidSequenceFidelity, PercentSignsInAMessageAreText) {
    const auto model = ParseMermaid("sequenceDiagram\nA->>B: 50%% done %% really\n%% a comment line\nB-->>A: ok %% trailing");
    EXPECT_EQ(EventsOf(*model), "A->B '50%% done %% really' Filled; B-->A 'ok %% trailing' Filled");
}

// An ER relation's ends carry its cardinalities as numbers; attributes are
// the entity's members.
TEST(MermaidErDetails, CardinalitiesAndAttributesAreKept) {
    const auto model = ParseMermaid(
        "erDiagram\nCUSTOMER ||--o{ ORDER : places\nORDER }|..|{ LINE : has\nA zero or one to 1+ B : x\n"
        "CUSTOMER {\n  string name\n  int id PK\n}");
    const auto& edges = model->Edges();
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].FromLabel + " " + edges[0].ToLabel, "1 0..*");
    EXPECT_EQ(edges[1].FromLabel + " " + edges[1].ToLabel, "1..* 1..*");
    EXPECT_TRUE(edges[1].Dotted);
    EXPECT_EQ(edges[2].FromLabel + " " + edges[2].ToLabel, "0..1 1..*");
    const auto& customer = model->Nodes()[static_cast<std::size_t>(model->NodeIndexOf("CUSTOMER"))];
    EXPECT_EQ(customer.Members, (std::vector<std::string>{"string name", "int id PK"}));
}

// Members, stereotypes and cardinalities are kept in the model for the box
// and the relation ends to show.
TEST(MermaidClassDetails, MembersStereotypesAndCardinalitiesAreKept) {
    const auto model = ParseMermaid(
        "classDiagram\n"
        "class Account {\n  <<abstract>>\n  +String owner\n  +deposit(amount) bool\n}\n"
        "class Shape { +area() double; +name }\n"
        "<<interface>> Drawable\n"
        "Account : +withdraw(amount)\n"
        "Customer \"1\" --> \"0..*\" Account : owns\n");
    const auto& nodes = model->Nodes();
    const auto find = [&](const std::string& id) -> const Kel::Diagramparsers::TKELDiagNode& {
        return nodes[static_cast<std::size_t>(model->NodeIndexOf(id))];
    };
    EXPECT_EQ(find("Account").Stereotype, "abstract");
    EXPECT_EQ(find("Account").Members,
              (std::vector<std::string>{"+String owner", "+deposit(amount) bool", "+withdraw(amount)"}));
    EXPECT_EQ(find("Shape").Members, (std::vector<std::string>{"+area() double", "+name"}));
    EXPECT_EQ(find("Drawable").Stereotype, "interface");
    ASSERT_EQ(model->Edges().size(), 1u);
    EXPECT_EQ(model->Edges()[0].FromLabel, "1");
    EXPECT_EQ(model->Edges()[0].ToLabel, "0..*");
    EXPECT_EQ(model->Edges()[0].Text, "owns");
}

// Bytes that are not UTF-8 are replaced wherever they stand, so that every
// text of the model is valid UTF-8 whatever the reader cut it at.
TEST(MermaidInput, EveryTextOfTheModelIsValidUtf8) {
    std::ifstream file(std::string(LAVIX_TEST_DATA) + "/diagrams/findings/broken_kanban_bytes.mmd", std::ios::binary);
    ASSERT_TRUE(file) << "fixture missing";
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto model = ParseMermaid(text);
    using Kel::Diagramparsers::detail::IsValidUtf8;
    ASSERT_FALSE(model->Nodes().empty());
    for (const auto& node : model->Nodes()) {
        EXPECT_TRUE(IsValidUtf8(node.ID)) << node.ID;
        EXPECT_TRUE(IsValidUtf8(node.Text)) << node.Text;
    }
    for (const auto& edge : model->Edges()) EXPECT_TRUE(IsValidUtf8(edge.Text)) << edge.Text;
}

}  // namespace
