/*
 * Checks how the Mermaid reader turns flowchart text into nodes, edges and diagnostics. Most cases
 * are rows of kFlowCases. Each row is a TModelCase holding the source text and the expected nodes,
 * edges and diagnostics as strings, with each diagnostic written as CODE@line. One parameterized
 * test hands every row to ExpectModel. The remaining tests cover what a header sets (direction and
 * kind), the title line, and every field of a single diagnostic.
 */
#include <gtest/gtest.h>

#include "mermaid_test_support.h"

namespace {

using namespace Kel::Testing::Mermaid;

// The fixture adds no members, so the only input each test sees is its own TModelCase row.
class MermaidFlowLines : public ::testing::TestWithParam<TModelCase> {};

TEST_P(MermaidFlowLines, GiveNodesEdgesAndDiagnostics) { ExpectModel(GetParam()); }

// clang-format off
const TModelCase kFlowCases[] = {
    // operators and their heads
    {"flowchart LR\nA[Start] --> B{Ok?}", "A[Start]Process; B[Ok?]Decision", "A>B", ""},
    {"A -. maybe .-> B",        "A; B", "A>B 'maybe' dotted", ""},
    {"A --x B",                 "A; B", "A>B head=Cross", ""},
    {"A --o B",                 "A; B", "A>B head=Circle", ""},
    {"A --- B",                 "A; B", "A>B head=None", ""},
    {"A ----- B",               "A; B", "A>B head=None", ""},
    {"A -->|yes| B",            "A; B", "A>B 'yes'", ""},
    {"A ---|no| B",             "A; B", "A>B 'no' head=None", ""},
    {"A -- go on --> B",        "A; B", "A>B 'go on'", ""},
    {"A == thick ==> B",        "A; B", "A>B 'thick'", ""},
    {"A ==> B",                 "A; B", "A>B", ""},
    {"A ===> B",                "A; B", "A>B", ""},
    {"A === B",                 "A; B", "A>B head=None", ""},
    {"A -.-> B",                "A; B", "A>B dotted", ""},
    {"A -..-> B",               "A; B", "A>B dotted", ""},
    {"A -.->|later| B",         "A; B", "A>B 'later' dotted", ""},
    {"A-->B",                   "A; B", "A>B", ""},
    {"A---->B",                 "A; B", "A>B", ""},
    // chains and groups
    {"A --> B --> C",           "A; B; C", "A>B; B>C", ""},
    {"A & B --> C & D",         "A; B; C; D", "A>C; A>D; B>C; B>D", ""},
    {"A --> B & C --> D",       "A; B; C; D", "A>B; A>C; B>D; C>D", ""},
    {"A -->|x| B -- y --> C",   "A; B; C", "A>B 'x'; B>C 'y'", ""},
    {"A --> B trailing words",  "A; B", "A>B", "MERMAID_SYNTAX_ERROR@1"},
    {"A -->",                   "A", "", "MERMAID_SYNTAX_ERROR@1"},
    {"A.b-c --> d_e",           "A.b-c; d_e", "A.b-c>d_e", ""},
    // shapes
    {"n([stadium])",            "n[stadium]Terminator", "", ""},
    {"n[[subroutine]]",         "n[subroutine]Predefined", "", ""},
    {"n[(database)]",           "n[database]Database", "", ""},
    {"n(((double)))",           "n[double]End", "", ""},
    {"n((circle))",             "n[circle]Start", "", ""},
    {"n{{hexagon}}",            "n[hexagon]Preparation", "", ""},
    {"n[/trapezoid\\]",         "n[trapezoid]ManualOperation", "", ""},
    {"n[\\alt trapezoid/]",     "n[alt trapezoid]ManualOperation", "", ""},
    {"n[/parallelogram/]",      "n[parallelogram]Data", "", ""},
    {"n[\\alt parallelogram\\]", "n[alt parallelogram]Data", "", ""},
    {"n>asymmetric]",           "n[asymmetric]ManualInput", "", ""},
    {"n[box]",                  "n[box]Process", "", ""},
    {"n{rhombus}",              "n[rhombus]Decision", "", ""},
    {"n(rounded)",              "n[rounded]Process", "", ""},
    {"n[]",                     "n[]Process", "", ""},
    {"n[unclosed",              "n", "", "MERMAID_SYNTAX_ERROR@1"},
    // label cleaning
    {"A[Tom &amp; Jerry]",      "A[Tom & Jerry]Process", "", ""},
    {"A[&QUOT;hi&quot;]",       "A[\"hi\"]Process", "", ""},
    {"A[one<br>two<BR/>three]", "A[one\\ntwo\\nthree]Process", "", ""},
    {"A[one\\ntwo]",            "A[one\\ntwo]Process", "", ""},
    {"A[\"  quoted  \"]",       "A[quoted]Process", "", ""},
    {"A[\"\"]",                 "A[]Process", "", ""},
    {"A[\"x\"y\"]",             "A[x\"y]Process", "", ""},
    {"A[\"a]b\"] --> B",        "A[a]b]Process; B", "A>B", ""},
    {"A(\"f(x)\")",             "A[f(x)]Process", "", ""},
    {"A[\"`**bold**`\"]",       "A[**bold**]Process", "", ""},
    // a later mention with label and shape completes a bare one
    {"A --> B\nB[Label]",       "A; B[Label]Process", "A>B", ""},
    {"A[First] --> B\nA[Second]{x}", "A[First]Process; B", "A>B", "MERMAID_UNRECOGNIZED_LINE@2"},
    // comments
    {"%% only a comment\nA --> B", "A; B", "A>B", ""},
    {"A --> B %% the edge stays", "A; B", "A>B", ""},
    {"A[50%% done] --> B",      "A", "", "MERMAID_SYNTAX_ERROR@1"},
    // statements that are known but not drawn
    {"flowchart TD\nsubgraph one\nA --> B\nend", "A; B", "A>B",
     "MERMAID_UNSUPPORTED_STATEMENT@2; MERMAID_UNSUPPORTED_STATEMENT@4"},
    {"A --> B\nclassDef red fill:#f00\nclass A red\nstyle B fill:#0f0\nlinkStyle 0 stroke:red\nclick A call()",
     "A; B", "A>B",
     "MERMAID_UNSUPPORTED_STATEMENT@2; MERMAID_UNSUPPORTED_STATEMENT@3; MERMAID_UNSUPPORTED_STATEMENT@4; "
     "MERMAID_UNSUPPORTED_STATEMENT@5; MERMAID_UNSUPPORTED_STATEMENT@6"},
    // lines that add nothing
    {"--> B",                   "", "", "MERMAID_UNRECOGNIZED_LINE@1"},
    {"A\nA",                    "A", "", "MERMAID_UNRECOGNIZED_LINE@2"},
    {"graph TD\n???",           "", "", "MERMAID_UNRECOGNIZED_LINE@2"},
    // forms Mermaid accepts beyond the basic operators
    {"A <--> B",                "A; B", "A>B tail=Arrow", ""},
    {"A o--o B",                "A; B", "A>B head=Circle tail=Circle", ""},
    {"A x--x B",                "A; B", "A>B head=Cross tail=Cross", ""},
    {"A -.- B",                 "A; B", "A>B dotted head=None", ""},
    {"A -- text --- B",         "A; B", "A>B 'text' head=None", ""},
    {"A ~~~ B",                 "A; B", "A>B invisible head=None", ""},
    {"G~~~H",                   "G; H", "G>H invisible head=None", ""},
    {"A ~~~~ B & C",            "A; B; C", "A>B invisible head=None; A>C invisible head=None", ""},
    {"A:::hot --> B",           "A; B", "A>B", ""},
    {"A@{ shape: cyl, label: \"Orders\" } --> B", "A[Orders]Database; B", "A>B", ""},
    {"A@{ shape: diamond }",    "A[A]Decision", "", ""},
    // semicolons end statements, except inside labels and shapes
    {"graph LR;\nA --> B;",      "A; B", "A>B", ""},
    {"A --> B; B --> C",        "A; B; C", "A>B; B>C", ""},
    {"A-->B;C-->D ;; E",        "A; B; C; D; E", "A>B; C>D", ""},
    {"flowchart TD; A --> B",   "A; B", "A>B", ""},
    {"A[\"x;y\"] --> B; C",      "A[x;y]Process; B; C", "A>B", ""},
    {"A[x;y] --> B",            "A[x;y]Process; B", "A>B", ""},
    {"A -->|a;b| B",            "A; B", "A>B 'a;b'", ""},
    {"A -- a; b --> B",         "A; B", "A>B 'a; b'", ""},
    {"A --> B; ???; C --> D",   "A; B", "A>B", "MERMAID_UNRECOGNIZED_LINE@1"},
    {";",                       "", "", ""},
    // labels may touch their operators, unless that makes a head of them
    {"C--text-->D",             "C; D", "C>D 'text'", ""},
    {"A--text---B",             "A; B", "A>B 'text' head=None", ""},
    {"A--text--xB",             "A; B", "A>B 'text' head=Cross", ""},
    {"A-.maybe.->B",            "A; B", "A>B 'maybe' dotted", ""},
    {"A==heavy==>B",            "A; B", "A>B 'heavy'", ""},
    {"A--xray-->B",             "A; ray; B", "A>ray head=Cross; ray>B", ""},
    {"A--oops-->B",             "A; ops; B", "A>ops head=Circle; ops>B", ""},
    {"A---text-->B",            "A; text; B", "A>text head=None; text>B", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, MermaidFlowLines, ::testing::ValuesIn(kFlowCases));

// The model keeps only the axis: LR and RL both give fdLeftRight, while TB, TD, BT and a bare
// "flowchart" give fdTopDown. A lowercase "lr" is accepted, and a trailing semicolon does not
// disturb the header, with or without a space before it.
TEST(MermaidFlowHeader, SetsDirectionFromTheHeader) {
    struct TCase {
        const char* Header;
        TKELFlowDirection Direction;
    };
    // clang-format off
    const TCase cases[] = {
        {"flowchart LR", TKELFlowDirection::fdLeftRight}, {"graph RL", TKELFlowDirection::fdLeftRight},
        {"graph lr",     TKELFlowDirection::fdLeftRight}, {"graph BT", TKELFlowDirection::fdTopDown},
        {"flowchart TB", TKELFlowDirection::fdTopDown},   {"graph TD", TKELFlowDirection::fdTopDown},
        {"flowchart",    TKELFlowDirection::fdTopDown},
        {"graph LR;",    TKELFlowDirection::fdLeftRight}, {"flowchart RL ;", TKELFlowDirection::fdLeftRight},
    };
    // clang-format on
    for (const TCase& c : cases) {
        // The same edge line follows every header, so any difference in direction, kind or
        // diagnostics comes from the header alone.
        const auto model = ParseMermaid(std::string(c.Header) + "\nA --> B");
        EXPECT_EQ(model->Direction(), c.Direction) << c.Header;
        EXPECT_EQ(model->Kind(), TKELDiagramKind::dkFlowChart) << c.Header;
        // An empty string means the header raised no diagnostic at all, not even an
        // unsupported-statement warning.
        EXPECT_EQ(DiagnosticsOf(*model), "") << c.Header;
    }
}

// The colon after "title" is optional. In the second call the spaces after the keyword and after
// the text are trimmed, which leaves "Two words".
TEST(MermaidFlowHeader, TitleLineSetsTheTitle) {
    EXPECT_EQ(ParseMermaid("title: Orders\nA --> B")->Title(), "Orders");
    EXPECT_EQ(ParseMermaid("title   Two words  \nA")->Title(), "Two words");
}

TEST(MermaidDiagnostics, CarryLineCodeMessageAndSource) {
    const auto model = ParseMermaid("flowchart TD\n  A --> B\n  subgraph S\n  ??");
    // Exactly two diagnostics are expected: the text has no "end" line, so "subgraph S" raises
    // only its own warning.
    ASSERT_EQ(model->Diagnostics().size(), 2u);
    const TKELDiagramDiagnostic& unsupported = model->Diagnostics()[0];
    EXPECT_EQ(unsupported.Severity, TKELDiagramDiagnosticSeverity::dsWarning);
    EXPECT_EQ(unsupported.Line, 3);
    EXPECT_EQ(unsupported.Code, "MERMAID_UNSUPPORTED_STATEMENT");
    EXPECT_EQ(unsupported.MessageText, "The statement is recognized but is not rendered.");
    EXPECT_EQ(unsupported.SourceText, "  subgraph S");
    const TKELDiagramDiagnostic& unrecognized = model->Diagnostics()[1];
    EXPECT_EQ(unrecognized.Severity, TKELDiagramDiagnosticSeverity::dsWarning);
    EXPECT_EQ(unrecognized.Line, 4);
    EXPECT_EQ(unrecognized.Code, "MERMAID_UNRECOGNIZED_LINE");
    EXPECT_EQ(unrecognized.MessageText, "The line was not recognized and was ignored.");
    EXPECT_EQ(unrecognized.SourceText, "  ??");
}

}  // namespace
