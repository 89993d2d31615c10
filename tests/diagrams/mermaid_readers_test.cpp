/*
 * Checks the readers for the non-flowchart kinds, each of which maps its statements onto the same
 * node and edge model. The kinds range from state, class, mind map and ER diagrams through git
 * graphs, charts, kanban and architecture to Ishikawa, tree view and gantt. One table of
 * TModelCase rows drives a parameterized test through ExpectModel. Two more tests check the kind
 * and direction each header sets, and where chart kinds take their title. Generated ids such as
 * mind_3 or git_commit_2 count from 1 in order of appearance, with a separate count for each
 * prefix.
 */
#include <gtest/gtest.h>

#include "mermaid_test_support.h"

namespace {

using namespace Kel::Testing::Mermaid;

// In class rows the token's ends map to the edge's ends. "A <|-- B" puts the arrow at A, giving
// tail=Arrow with head=None, while "A --|> B" keeps the default head. In mind maps indentation
// picks the parent: "C{{Hex}}" at three spaces is deeper than the root's two but shallower than
// B's four, so it hangs from mind_1.
class MermaidReaders : public ::testing::TestWithParam<TModelCase> {};

// Several rows derive values. In packet, "+8" after "0-7" starts at 8 and spans eight bits, giving
// "8-15". In the quadrant chart, P at x 0.9, y 0.1 lands in quadrant_4 and Q at x 0.2, y 0.8 in
// quadrant_2, while unnamed quadrants read "Quadrant N". In gantt, "after c1 t9" gives two 'after'
// edges into the milestone even though t9 is defined on a later line.
TEST_P(MermaidReaders, MapStatementsOntoNodesAndEdges) { ExpectModel(GetParam()); }

// clang-format off
const TModelCase kReaderCases[] = {
    // state diagrams
    {"stateDiagram-v2\n[*] --> Still\nStill --> Moving : push\nMoving --> [*]",
     "__start__[]Start; Still; Moving; __end__[]End", "__start__>Still; Still>Moving 'push'; Moving>__end__", ""},
    {"stateDiagram\nstate \"Waiting for input\" as Wait\nWait --> Done\nDone : all finished",
     "Wait[Waiting for input]Process; Done[all finished]?", "Wait>Done", ""},
    {"stateDiagram-v2\nstate Check <<choice>>\nA->Check\nstate Busy {\nX --> Y\n}\nclass A hot",
     "Check[]Decision; A; Busy[Busy]Process; X; Y", "A>Check; X>Y", "MERMAID_UNSUPPORTED_STATEMENT@7"},
    {"stateDiagram-v2\nnote right of A\n  long note\nend note\nA --> B\n???",
     "A; note_1[long note]Document; B", "note_1>A dotted head=None; A>B", "MERMAID_UNRECOGNIZED_LINE@6"},
    // class diagrams: the relation token decides the heads
    {"classDiagram\nA <|-- B",  "A; B", "A>B head=None tail=Arrow", ""},
    {"classDiagram\nA --|> B",  "A; B", "A>B", ""},
    {"classDiagram\nA <|.. B",  "A; B", "A>B dotted head=None tail=Arrow", ""},
    {"classDiagram\nA ..|> B",  "A; B", "A>B dotted", ""},
    {"classDiagram\nA *-- B",   "A; B", "A>B head=None tail=FillRhombus", ""},
    {"classDiagram\nA --* B",   "A; B", "A>B head=FillRhombus", ""},
    {"classDiagram\nA o-- B",   "A; B", "A>B head=None tail=Rhombus", ""},
    {"classDiagram\nA --o B",   "A; B", "A>B head=Rhombus", ""},
    {"classDiagram\nA <-- B",   "A; B", "A>B head=None tail=Arrow", ""},
    {"classDiagram\nA --> B",   "A; B", "A>B", ""},
    {"classDiagram\nA <.. B",   "A; B", "A>B dotted head=None tail=Arrow", ""},
    {"classDiagram\nA ..> B",   "A; B", "A>B dotted", ""},
    {"classDiagram\nA -- B",    "A; B", "A>B head=None", ""},
    {"classDiagram\nA .. B",    "A; B", "A>B dotted head=None", ""},
    {"classDiagram\nFoo-->Boo", "Foo; Boo", "Foo>Boo", ""},
    {"classDiagram\nCustomer \"1\" --> \"*\" Ticket : opens",
     "Customer; Ticket", "Customer>Ticket 'opens'", ""},
    {"classDiagram\nclass Shape\ninterface Drawable\nenum Color\nclass Point~T~ {\n  +T x\n  +move()\n}\nShape : +area() double",
     "Shape[Shape]Process; Drawable[Drawable]Ellipse; Color[Color]Data; Point[Point<T>]Process", "", ""},
    {"classDiagram\ndirection TB\nclass A[\"Account holder\"]", "A[Account holder]Process", "", ""},
    {"classDiagram\nnote for A \"x\"\nclassDef hot fill:red\n<<interface>> A\n???",
     "A", "", "MERMAID_UNSUPPORTED_STATEMENT@2; MERMAID_UNSUPPORTED_STATEMENT@3; MERMAID_UNRECOGNIZED_LINE@5"},
    // mind maps: indentation gives the parent
    {"mindmap\n  root((Plan))\n    A[Goals]\n      a1\n    B(Risks)\n      b1))Bang((\n      b2)Cloud(\n   C{{Hex}}",
     "mind_1[Plan]Ellipse; mind_2[Goals]Process; mind_3[a1]?; mind_4[Risks]Terminator; "
     "mind_5[Bang]Step; mind_6[Cloud]Ellipse; mind_7[Hex]Preparation",
     "mind_1>mind_2 head=None; mind_2>mind_3 head=None; mind_1>mind_4 head=None; mind_4>mind_5 head=None; "
     "mind_4>mind_6 head=None; mind_1>mind_7 head=None", ""},
    {"mindmap\nroot\n\tchild one\n\t::icon(fa fa-book)\n\tchild two:::big",
     "mind_1[root]?; mind_2[child one]?; mind_3[child two]?",
     "mind_1>mind_2 head=None; mind_1>mind_3 head=None", ""},
    // entity relationships
    {"erDiagram\nCAR ||--o{ NAMED-DRIVER : allows\nPERSON }o..o{ CAR : \"may drive\"\nCAR {\n  string id PK\n}",
     "CAR[CAR]Database; NAMED-DRIVER[NAMED-DRIVER]Database; PERSON[PERSON]Database",
     "CAR>NAMED-DRIVER 'allows' head=None; PERSON>CAR 'may drive' dotted head=None", ""},
    {"erDiagram\np[\"Person\"] {\n}\nq", "p[Person]Database; q[q]Database", "", ""},
    // requirements
    {"requirementDiagram\nrequirement r1 {\n  id: 1\n  text: must work\n}\nelement e1 {\n  type: code\n}\ne1 - satisfies -> r1",
     "r1[r1\\nmust work]Process; e1[e1]Predefined", "e1>r1 'satisfies'", ""},
    // git graphs
    {"gitGraph\ncommit\nbranch dev\ncommit id: \"feat\"\ncheckout main\ncommit\nmerge dev",
     "git_commit_1[Commit 1]Predefined; git_commit_2[feat]Predefined; git_commit_3[Commit 3]Predefined; "
     "git_merge_1[Merge dev]Predefined",
     "git_commit_1>git_commit_2; git_commit_1>git_commit_3; git_commit_3>git_merge_1; git_commit_2>git_merge_1", ""},
    {"gitGraph:\ncommit\nfoo", "git_commit_1[Commit 1]Predefined", "", "MERMAID_UNRECOGNIZED_LINE@3"},
    // timelines and journeys
    {"timeline\n2020 : Start : Plan\n     : Review\n2021",
     "timeline_period_1[2020]Step; timeline_event_1[Start]Process; timeline_event_2[Plan]Process; "
     "timeline_event_3[Review]Process; timeline_period_2[2021]Step",
     "timeline_period_1>timeline_event_1; timeline_period_1>timeline_event_2; timeline_period_1>timeline_event_3; "
     "timeline_period_1>timeline_period_2", ""},
    {"journey\nsection Morning\nWake up: 2: Me\nnonsense",
     "journey_section_1[Morning]Predefined; journey_task_1[Wake up\\nScore: 2\\nMe]Process",
     "journey_section_1>journey_task_1", "MERMAID_UNRECOGNIZED_LINE@4"},
    // C4
    {"C4Container\nPerson(u, \"User\")\nContainerDb(db, \"Store\", \"SQL\")\nDeployment_Node(n, \"Node\")\n"
     "Container(api, \"API\")\nRel(u, api, \"Uses\", \"HTTPS\")\nRel_D(api, db, \"Reads\")\nBiRel(api, n, \"Runs\")",
     "u[User]Ellipse; db[Store\\n[SQL]]Database; n[Node]Predefined; api[API]Process",
     "u>api 'Uses'; api>db 'Reads'; api>n 'Runs' tail=Arrow", ""},
    // pie, sankey, packet
    {"pie title Pets\n\"Dogs\" : 386\n\"Cats\" : 85,5",
     "pie_root[Pets]Preparation; pie_slice_1[Dogs\\n386]Ellipse; pie_slice_2[Cats\\n85,5]Ellipse",
     "pie_root>pie_slice_1 head=None; pie_root>pie_slice_2 head=None", ""},
    {"pie\n\"A\" : x", "pie_root[Pie chart]Preparation", "", "MERMAID_UNRECOGNIZED_LINE@2"},
    {"sankey-beta\nA,B,10\n\"C, D\",B,2.5\nbad line",
     "sankey_1[A]Process; sankey_2[B]Process; sankey_3[C, D]Process",
     "sankey_1>sankey_2 '10'; sankey_3>sankey_2 '2.5'", "MERMAID_UNRECOGNIZED_LINE@4"},
    {"packet-beta\n0-7: \"Type\"\n+8: \"Code\"\n16: \"Flag\"",
     "packet_field_1[0-7\\nType]Data; packet_field_2[8-15\\nCode]Data; packet_field_3[16\\nFlag]Data",
     "packet_field_1>packet_field_2 head=None; packet_field_2>packet_field_3 head=None", ""},
    // kanban and architecture
    {"kanban\n  Todo\n    t1[Write]\n  [Done]\n    t2[Ship]@{ assigned: 'ann' }",
     "kanban_1[Todo]Predefined; kanban_2[Write]Process; kanban_3[Done]Predefined; kanban_4[Ship\\nassigned: ann]Process",
     "kanban_1>kanban_2 head=None; kanban_3>kanban_4 head=None", ""},
    {"architecture-beta\ngroup g(cloud)[Cloud]\nservice s(server)[Web] in g\nservice d(database)[DB]\njunction j in g\ns:R --> L:d\nd:T <-- B:j",
     "g[Cloud]Predefined; s[Web]Process; d[DB]Database; j[]Start",
     "g>s 'contains' dotted head=None; g>j 'contains' dotted head=None; s>d; d>j head=None tail=Arrow", ""},
    // treemap, block
    {"treemap-beta\n\"Root\"\n  \"Leaf\": 5\n  \"Other\"",
     "treemap_1[Root]Process; treemap_2[Leaf\\n5]Process; treemap_3[Other]Process",
     "treemap_1>treemap_2 head=None; treemap_1>treemap_3 head=None", ""},
    {"block-beta\ncolumns 2\na b\nspace:2 c[\"C\"]\nblock:grp\nd\nend\na --> c",
     "a; b; c[C]Process; d", "a>c", ""},
    // quadrant, xy, radar, venn
    {"quadrantChart\nquadrant-2 Grow\nP: [0.9, 0.1]\nQ: [0.2, 0.8]",
     "quadrant_1[Quadrant 1]Predefined; quadrant_2[Grow]Predefined; quadrant_3[Quadrant 3]Predefined; "
     "quadrant_4[Quadrant 4]Predefined; quadrant_point_1[P [0.9, 0.1]]Ellipse; quadrant_point_2[Q [0.2, 0.8]]Ellipse",
     "quadrant_4>quadrant_point_1 head=None; quadrant_2>quadrant_point_2 head=None", ""},
    {"xychart-beta horizontal\nline [1,2]",
     "xy_root[XY chart]Ellipse; xy_series_1[line\\n1, 2]Process", "xy_root>xy_series_1", ""},
    {"radar-beta\ntitle Skills\naxis a, b[\"Bee, too\"]\ncurve c{1, 2}\nmax 5\nticks 5",
     "radar_root[Skills]Ellipse; radar_axis_1[a]Data; radar_axis_2[Bee, too]Data; "
     "radar_curve_1[c\\n1, 2]Preparation; radar_limit_1[max 5]Predefined",
     "radar_root>radar_axis_1 head=None; radar_root>radar_axis_2 head=None; "
     "radar_root>radar_curve_1 'curve' head=None; radar_root>radar_limit_1 dotted head=None", ""},
    {"venn-beta\nset A\nunion A, B",
     "venn_set_1[A]Ellipse; venn_set_2[B]Ellipse; venn_union_1[Union A, B]Preparation",
     "venn_set_1>venn_union_1 head=None; venn_set_2>venn_union_1 head=None", ""},
    // ishikawa, tree view, gantt
    {"ishikawa-beta\nLate delivery\n  Transport\n    Traffic\n  Staff",
     "ishikawa_1[Late delivery]Decision; ishikawa_2[Transport]Process; ishikawa_3[Traffic]Process; ishikawa_4[Staff]Process",
     "ishikawa_2>ishikawa_1; ishikawa_3>ishikawa_2; ishikawa_4>ishikawa_1", ""},
    {"treeView-beta\nroot/\n\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80 a.txt\n\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 lib/\n    \xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 b.txt",
     "treeview_1[root]Predefined; treeview_2[a.txt]Document; treeview_3[lib]Predefined; treeview_4[b.txt]Document",
     "treeview_1>treeview_2 head=None; treeview_1>treeview_3 head=None; treeview_3>treeview_4 head=None", ""},
    {"gantt\ndateFormat YYYY-MM-DD\nsection Build\nCompile :c1, 2024-01-01, 2d\nShip :milestone, after c1 t9, 0d\nTest :t9, after c1, 1d",
     "gantt_section_1[Build]Predefined; c1[Compile]Process; gantt_task_1[Ship]Decision; t9[Test]Process",
     "gantt_section_1>c1; gantt_section_1>gantt_task_1; c1>gantt_task_1 'after'; t9>gantt_task_1 'after'; "
     "gantt_section_1>t9; c1>t9 'after'", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, MermaidReaders, ::testing::ValuesIn(kReaderCases));

// Defaults differ by kind: state diagrams start top-down, while class diagrams, mind maps,
// Ishikawa and gantt start left-right. A "direction" statement overrides the default, and when two
// appear the last wins (LR then BT gives fdTopDown). State, class and gantt texts all report
// dkFlowChart.
TEST(MermaidReaders, SetKindAndDirection) {
    struct TCase {
        const char* Text;
        // Only mind maps and Ishikawa diagrams get a kind of their own among these rows.
        TKELDiagramKind Kind;
        TKELFlowDirection Direction;
    };
    // clang-format off
    const TCase cases[] = {
        {"stateDiagram-v2\nA --> B",               TKELDiagramKind::dkFlowChart, TKELFlowDirection::fdTopDown},
        {"stateDiagram-v2\ndirection LR\nA --> B", TKELDiagramKind::dkFlowChart, TKELFlowDirection::fdLeftRight},
        {"stateDiagram-v2\ndirection LR\ndirection BT\nA", TKELDiagramKind::dkFlowChart, TKELFlowDirection::fdTopDown},
        {"classDiagram\nA --> B",                  TKELDiagramKind::dkFlowChart, TKELFlowDirection::fdLeftRight},
        {"classDiagram\ndirection TB\nA --> B",    TKELDiagramKind::dkFlowChart, TKELFlowDirection::fdTopDown},
        {"mindmap\nroot",                          TKELDiagramKind::dkMindMap,   TKELFlowDirection::fdLeftRight},
        {"ishikawa-beta\nProblem",                 TKELDiagramKind::dkIshikawa,  TKELFlowDirection::fdLeftRight},
        {"gantt\nsection S",                       TKELDiagramKind::dkFlowChart, TKELFlowDirection::fdLeftRight},
    };
    // clang-format on
    for (const TCase& c : cases) {
        // Both the kind and the direction are checked for every row, with the text printed on
        // failure to tell the rows apart.
        const auto model = ParseMermaid(c.Text);
        EXPECT_EQ(model->Kind(), c.Kind) << c.Text;
        EXPECT_EQ(model->Direction(), c.Direction) << c.Text;
    }
}

// Quotes around a title are dropped, giving "Sales". Gantt and C4 take the rest of the line after
// "title".
TEST(MermaidReaders, TitlesOfChartKinds) {
    EXPECT_EQ(ParseMermaid("xychart-beta\ntitle \"Sales\"\nbar [1]")->Title(), "Sales");
    EXPECT_EQ(ParseMermaid("gantt\ntitle Plan")->Title(), "Plan");
    EXPECT_EQ(ParseMermaid("C4Context\ntitle Bank")->Title(), "Bank");
    // A mind map accepts the "title:" form before its root line, and the title line does not
    // become a node.
    EXPECT_EQ(ParseMermaid("mindmap\ntitle: Ideas\nroot")->Title(), "Ideas");
}

}  // namespace
