/*
 * Parses small PlantUML texts and checks the model each reader builds: class-like declarations and
 * relations, mind maps, and the readers for gantt, chronology, network, timing, JSON, YAML, salt,
 * EBNF, files, ditaa, Chen, ArchiMate and C4 text. Each table goes through RunCases, which parses
 * every case into a fresh model and turns it into summary lines. Only the groups of lines a case
 * lists (node, edge, direction, counts and so on) are compared, exactly and in order of
 * appearance. A "has" line only asks that one line be present. A node shape followed by "?" marks
 * an end that no declaration gave a shape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/plantuml_parser.h"
#include "plantuml_summary.h"

// The readers of the kinds other than activity, sequence and state, each on
// the small inputs that show its rules.
namespace {

using namespace Kel::Diagramparsers;
using Kel::Testing::PlantUml::RunCases;
using Kel::Testing::PlantUml::TCase;

// Relation ends become bare nodes in order of first mention, and each edge keeps the textual
// left-to-right order whatever the arrow points. A marker on the left end, such as "<|" or "*", is
// shown as from=, and a plain end is shown as head=eaNone. For "Car *-- "4" Wheel : has >", the
// edge label is only "has". The quoted multiplicity and the trailing ">" are dropped. A relation
// inside a class body ("Cart --> Nowhere") makes no node. A note body's "C --> D" becomes note
// text, not an edge. A later "class "Bee" as B" gives B a shape and label but keeps its first
// position.
TEST(PlantUMLStructure, DeclarationsAndRelations) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"relation ends are bare nodes; the relation is an edge with its heads",
         "Animal <|-- Dog\nCar *-- \"4\" Wheel : has >\nTeam o-- Player\nA ..> B\nA --x C\nX -- Y\n",
         {"node Animal ftProcess? \"Animal\"", "node Dog ftProcess? \"Dog\"", "node Car ftProcess? \"Car\"",
          "node Wheel ftProcess? \"Wheel\"", "node Team ftProcess? \"Team\"", "node Player ftProcess? \"Player\"",
          "node A ftProcess? \"A\"", "node B ftProcess? \"B\"", "node C ftProcess? \"C\"",
          "node X ftProcess? \"X\"", "node Y ftProcess? \"Y\"",
          "edge Animal -> Dog \"\" from=eaArrow head=eaNone", "edge Car -> Wheel \"has\" from=eaFillRhombus head=eaNone",
          "edge Team -> Player \"\" from=eaRhombus head=eaNone", "edge A -> B \"\" dotted",
          "edge A -> C \"\" head=eaCross", "edge X -> Y \"\" head=eaNone"}},
        {"declarations give shapes and labels, aliases both ways",
         "Class User\ninterface Repository<T>\nenum Status { ACTIVE, BLOCKED }\n"
         "class \"Order line\" as OL\nclass Inv as \"Invoice document\"\ncomponent [Auth service] as auth\n"
         "database Users\nactor :Admin: as adm\n",
         {"node User ftProcess \"User\"", "node Repository ftEllipse \"Repository\"",
          "node Status ftData \"Status\"", "node OL ftProcess \"Order line\"",
          "node Inv ftProcess \"Invoice document\"", "node auth ftPredefined \"Auth service\"",
          "node Users ftDatabase \"Users\"", "node adm ftTerminator \"Admin\""}},
        {"member bodies are skipped, package bodies are read",
         "package shop {\nclass Cart {\n+ add(item : Item) {abstract}\n- items : List<Item>\nCart --> Nowhere\n}\n"
         "class Item\n}\nCart --> Item\n",
         {"node shop ftPredefined \"shop\"", "node Cart ftProcess \"Cart\"", "node Item ftProcess \"Item\"",
          "edge Cart -> Item \"\""}},
        {"short forms, direction hints, hidden links and notes",
         "usecase (Login)\nleft to right direction\n[Web] -up-> (Login)\n:User: -[#red]-> (Login)\nA -[hidden]- B\n"
         "note \"free text\" as N1\nnote left of A\nC --> D\nend note\n() API\nAPI - [Web]\n",
         {"direction fdLeftRight",
          "node Login ftEllipse \"Login\"", "node Web ftPredefined \"Web\"", "node User ftTerminator \"User\"",
          "node A ftProcess? \"A\"", "node B ftProcess? \"B\"", "node N1 ftDocument \"free text\"",
          "node note_1 ftDocument \"C --> D\"", "node API ftEllipse \"API\"",
          "edge Web -> Login \"\"", "edge User -> Login \"\"", "edge A -> B \"\" invisible head=eaNone",
          "edge note_1 -> A \"\" dotted head=eaNone",
          "edge API -> Web \"\" head=eaNone"}},
        {"a later declaration gives a bare end its shape and label",
         "A --> B\nclass \"Bee\" as B\n",
         {"node A ftProcess? \"A\"", "node B ftProcess \"Bee\""}},
        {"top to bottom direction",
         "left to right direction\nclass A\ntop to bottom direction\n",
         {"direction fdTopDown"}},
    };
    // clang-format on
    RunCases(cases);
}

// Star depth picks the parent, and the edge runs child -> parent with no head. In "* Root / ** A /
// **** Deep / *** B", Deep hangs from A because nothing of depth 3 lies between them, and B also
// hangs from A because Deep is deeper. The root is ftEllipse and the others are ftProcess. "+"
// gives side=1, while "--" and lines after "left side" give -1 until "right side" comes. With
// plain stars there is no side line. The depth(1) style colours "** Child", while Root and
// "Boxless" keep their own item colours. The "_" and "<<tag>>" are dropped from the label. The
// mind map directive alone decides the kind, so "Alice -> Bob" yields nothing at all.
TEST(PlantUMLMindMap, DepthsSidesAndColours) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"the parent is the nearest item above with a smaller depth",
         "@startmindmap\n* Root\n** A\n**** Deep\n*** B\n** C\n@endmindmap\n",
         {"kind dkMindMap", "direction fdLeftRight",
          "node mind_1 ftEllipse \"Root\"", "node mind_2 ftProcess \"A\"", "node mind_3 ftProcess \"Deep\"",
          "node mind_4 ftProcess \"B\"", "node mind_5 ftProcess \"C\"",
          "edge mind_2 -> mind_1 \"\" head=eaNone", "edge mind_3 -> mind_2 \"\" head=eaNone",
          "edge mind_4 -> mind_2 \"\" head=eaNone", "edge mind_5 -> mind_1 \"\" head=eaNone"}},
        {"OrgMode markers and side keywords set the side",
         "@startmindmap\n+ Root\n++ Right\n-- Left\nleft side\n** Star\nright side\n** Other\n@endmindmap\n",
         {"node mind_1 ftEllipse \"Root\" side=1", "node mind_2 ftProcess \"Right\" side=1",
          "node mind_3 ftProcess \"Left\" side=-1", "node mind_4 ftProcess \"Star\" side=-1",
          "node mind_5 ftProcess \"Other\" side=1"}},
        {"colours from the item and from the style by depth",
         "@startmindmap\n<style>\nmindmapDiagram {\n:depth(1) {\nBackgroundColor #ABC\n}\n}\n</style>\n"
         "*[#FF0000] Root\n** Child\n**[#lightblue]_ Boxless <<tag>>\n@endmindmap\n",
         {"node mind_1 ftEllipse \"Root\" color=FFFF0000", "node mind_2 ftProcess \"Child\" color=FFAABBCC",
          "node mind_3 ftProcess \"Boxless\" color=FFADD8E6"}},
        {"icons and text styles are dropped from the text",
         "@startmindmap\n* <&flag> <b>Bold</b> and <i>it</i>\n@endmindmap\n",
         {"node mind_1 ftEllipse \"Bold and it\""}},
        {"a mind map directive wins over lines that look like a sequence",
         "@startmindmap\nAlice -> Bob : hi\n@endmindmap\n",
         {"kind dkMindMap", "counts nodes=0 edges=0 participants=0 events=0 diagnostics=0"}},
    };
    // clang-format on
    RunCases(cases);
}

// Gantt tasks hang from the section line above them. "as [S]" lets "[S]'s end" resolve to Design,
// and each "starts at/after" adds a "dependency" edge. A network member's address is appended to
// its label, and the group block repeating pc adds nothing. Timing states chain per signal with
// the time as the label, so clk, with no states, gets no edges. JSON and YAML keys with a value
// read "key: value", and containers become parents. EBNF accepts both "=" and "::=". A trailing
// "/" marks a folder, and folder "a" is reused. A ditaa box joins its lines but drops "{d}". Chen
// attributes are named entity.attribute.
TEST(PlantUMLOtherKinds, NodesAndEdgesOfEachReader) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"gantt sections, tasks, aliases and dependencies",
         "@startgantt\nProject starts 2024-01-01\n-- Phase 1 --\n[Design] as [S] lasts 3 days\n"
         "[Build] starts at [S]'s end\n[Ship] starts after [Build]'s end\n@endgantt\n",
         {"node puml_gantt_project ftTerminator \"Project\\nstarts 2024-01-01\"",
          "node puml_gantt_section_1 ftPredefined \"Phase 1\"",
          "node puml_gantt_task_1 ftProcess \"Design\"", "node puml_gantt_task_2 ftProcess \"Build\"",
          "node puml_gantt_task_3 ftProcess \"Ship\"",
          "edge puml_gantt_section_1 -> puml_gantt_task_1 \"\"",
          "edge puml_gantt_section_1 -> puml_gantt_task_2 \"\"",
          "edge puml_gantt_task_1 -> puml_gantt_task_2 \"dependency\"",
          "edge puml_gantt_section_1 -> puml_gantt_task_3 \"\"",
          "edge puml_gantt_task_2 -> puml_gantt_task_3 \"dependency\""}},
        {"chronology events in order",
         "[Kick-off] happens on 2024-01-10\n[Review] happens on 2024-02-01\n",
         {"has node chronology_1 ftPredefined \"Kick-off\\n2024-01-10\"",
          "edge chronology_1 -> chronology_2 \"\""}},
        {"network members joined to each network",
         "nwdiag {\nnetwork lan {\naddress = \"10.0.0.0/24\"\npc [address = \"10.0.0.5\"];\nprinter;\n}\n"
         "group {\npc;\n}\n}\n",
         {"node network_lan ftPredefined \"lan\"", "node pc ftProcess \"pc\\n10.0.0.5\"",
          "node printer ftProcess \"printer\"",
          "edge network_lan -> pc \"\" head=eaNone", "edge network_lan -> printer \"\" head=eaNone"}},
        {"timing states joined per signal",
         "clock clk with period 1\nbinary \"Enable\" as EN\n@0\nEN is low\n@5\nEN is high\n",
         {"node timing_1 ftPredefined \"clk\"", "node timing_2 ftPredefined \"Enable\"",
          "node timing_3 ftProcess \"low\"", "node timing_4 ftProcess \"high\"",
          "edge timing_2 -> timing_3 \"@0\"", "edge timing_3 -> timing_4 \"@5\""}},
        {"JSON keys hang from their object",
         "@startjson\n{\n\"a\": 1,\n\"b\": {\n\"c\": \"x\"\n},\n\"d\": [\n2\n]\n}\n@endjson\n",
         {"node data_root ftDatabase \"Data\"", "node data_1 ftProcess \"a: 1\"", "node data_2 ftProcess \"b\"",
          "node data_3 ftProcess \"c: x\"", "node data_4 ftProcess \"d\"", "node data_5 ftProcess \"2\"",
          "edge data_root -> data_1 \"\" head=eaNone", "edge data_root -> data_2 \"\" head=eaNone",
          "edge data_2 -> data_3 \"\" head=eaNone", "edge data_root -> data_4 \"\" head=eaNone",
          "edge data_4 -> data_5 \"\" head=eaNone"}},
        {"YAML keys hang by indentation",
         "@startyaml\nserver:\n  port: 80\n  hosts:\n    - a\nname: x\n@endyaml\n",
         {"edge data_root -> data_1 \"\" head=eaNone", "edge data_1 -> data_2 \"\" head=eaNone",
          "edge data_1 -> data_3 \"\" head=eaNone", "edge data_3 -> data_4 \"\" head=eaNone",
          "edge data_root -> data_5 \"\" head=eaNone"}},
        {"salt widgets in reading order",
         "@startsalt\n{\n[OK] | [Cancel]\n}\n@endsalt\n",
         {"node salt_1 ftManualInput \"OK\"", "node salt_2 ftManualInput \"Cancel\"",
          "edge salt_1 -> salt_2 \"\" dotted head=eaNone"}},
        {"EBNF rules in order",
         "@startebnf\ndigit = \"0\" | \"1\";\nnumber ::= digit, { digit };\n@endebnf\n",
         {"node grammar_1 ftPredefined \"digit\\n\"0\" | \"1\"\"",
          "node grammar_2 ftPredefined \"number\\ndigit, { digit }\"",
          "edge grammar_1 -> grammar_2 \"\""}},
        {"file paths make folders and files",
         "@startfiles\n/a/b.txt\n/a/c/\n/d.txt\n@endfiles\n",
         {"node files_root ftPredefined \"/\"", "node files_1 ftPredefined \"a\"", "node files_2 ftDocument \"b.txt\"",
          "node files_3 ftPredefined \"c\"", "node files_4 ftDocument \"d.txt\"",
          "edge files_root -> files_1 \"\" head=eaNone", "edge files_1 -> files_2 \"\" head=eaNone",
          "edge files_1 -> files_3 \"\" head=eaNone", "edge files_root -> files_4 \"\" head=eaNone"}},
        {"ditaa boxes and the arrow between them",
         "@startditaa\n+-----+    +-----+\n| A   |--->| B   |\n| a2  |    |{d}  |\n+-----+    +-----+\n@endditaa\n",
         {"node ditaa_1 ftProcess \"A\\na2\"", "node ditaa_2 ftProcess \"B\"", "edge ditaa_1 -> ditaa_2 \"\""}},
        {"Chen entities, attributes and links",
         "@startchen\nentity \"Person\" as P {\nAge : INT\n}\nrelationship OWNS\nP -1- OWNS\n@endchen\n",
         {"node P ftProcess \"Person\"", "node P.Age ftEllipse \"Age\"", "node OWNS ftDecision \"OWNS\"",
          "edge P -> P.Age \"\" head=eaNone", "edge P -> OWNS \"1\" head=eaNone"}},
        {"ArchiMate relations keep their ends, labels and styles",
         "Rel_Realization(app, svc, \"realizes\")\nRel_Aggregation(grp, app, \"has\")\n",
         {"node app ftProcess? \"app\"", "node svc ftProcess? \"svc\"", "node grp ftProcess? \"grp\"",
          "edge app -> svc \"realizes\" dotted", "edge grp -> app \"has\" from=eaRhombus head=eaNone"}},
        // What C4 nodes say is the Mermaid C4 reader's business; here only
        // that C4 text reaches it and that no Mermaid diagnostic leaks out.
        {"C4 elements and relations, no diagnostics for the skipped lines",
         "!include <C4/C4_Container>\nPerson(u, \"User\")\nSystem_Boundary(b, \"Shop\") {\n"
         "ContainerDb(db, \"Orders\", \"PostgreSQL\")\n}\nRel(u, db, \"reads\")\n",
         {"direction fdLeftRight", "counts nodes=2 edges=1 participants=0 events=0 diagnostics=0",
          "edge u -> db \"reads\""}},
    };
    // clang-format on
    RunCases(cases);
}

}  // namespace
