/*
 * Drives the PlantUML parser through tables of cases grouped by what they read: activity flows,
 * sequence messages and notes, state transitions, and the cleaning of comments, titles, line ends
 * and bad UTF-8. Each table is handed to RunCases with its expected summary lines. The remaining
 * tests parse hostile input without exceptions, and check that an uppercase @STARTUML is found
 * through KELParseDiagram. The last test parses from four threads at once and compares the results
 * against a single-thread run.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "diagrams/diagram_parse.h"
#include "diagrams/plantuml_parser.h"
#include "plantuml_summary.h"

namespace {

using namespace Kel::Diagramparsers;
using Kel::Testing::PlantUml::MatchesSummary;
using Kel::Testing::PlantUml::RunCases;
using Kel::Testing::PlantUml::TCase;

// Activity nodes are numbered n1, n2 and so on in creation order, and the ends a block leaves open
// wait as pending edges for the next node. Worked example, if without else: n3 is the decision and
// n4 the action b. Endif leaves both n4 and the decision's unlabelled skip pending, so stop (n5)
// receives n4 -> n5 and n3 -> n5. Unmatched closers are dropped, start discards pending ends, and
// a block never closed leaves its ends unconnected. Every fork branch leaves the node before the
// fork, while detach keeps its branch from the join.
TEST(PlantUMLActivity, PendingEdgesAndBlocks) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"if with else merges both branches",
         "@startuml\nstart\n:a;\nif (x?) then (yes)\n:b;\nelse (no)\n:c;\nendif\nstop\n@enduml\n",
         {"kind dkFlowChart", "direction fdTopDown",
          "node n1 ftStart \"\"", "node n2 ftProcess \"a\"", "node n3 ftDecision \"x?\"",
          "node n4 ftProcess \"b\"", "node n5 ftProcess \"c\"", "node n6 ftEnd \"\"",
          "edge n1 -> n2 \"\"", "edge n2 -> n3 \"\"", "edge n3 -> n4 \"yes\"", "edge n3 -> n5 \"no\"",
          "edge n4 -> n6 \"\"", "edge n5 -> n6 \"\""}},
        {"if without else also skips the branch",
         "start\n:a;\nif (x?) then (yes)\n:b;\nendif\nstop\n",
         {"edge n1 -> n2 \"\"", "edge n2 -> n3 \"\"", "edge n3 -> n4 \"yes\"",
          "edge n4 -> n5 \"\"", "edge n3 -> n5 \"\""}},
        {"while loops back and leaves with its exit label",
         "start\nwhile (more?) is (yes)\n:work;\nendwhile (no)\nstop\n",
         {"node n1 ftStart \"\"", "node n2 ftDecision \"more?\"", "node n3 ftProcess \"work\"",
          "node n4 ftEnd \"\"",
          "edge n1 -> n2 \"\"", "edge n2 -> n3 \"yes\"", "edge n3 -> n2 \"\"", "edge n2 -> n4 \"no\""}},
        {"an exit with nothing after it stays pending",
         "start\nwhile (more?) is (yes)\n:work;\nendwhile (no)\n",
         {"edge n1 -> n2 \"\"", "edge n2 -> n3 \"yes\"", "edge n3 -> n2 \"\""}},
        {"unbalanced else, endif and endwhile are ignored",
         "start\nelse (x)\n:a;\nendif\nendwhile (y)\nstop\n",
         {"counts nodes=3 edges=2 participants=0 events=0 diagnostics=0",
          "edge n1 -> n2 \"\"", "edge n2 -> n3 \"\""}},
        {"endif inside a while does not close it",
         "start\nwhile (w)\n:a;\nendif\nendwhile\nstop\n",
         {"edge n1 -> n2 \"\"", "edge n2 -> n3 \"\"", "edge n3 -> n2 \"\"", "edge n2 -> n4 \"\""}},
        {"a second else is ignored",
         "start\nif (c) then\n:a;\nelse\n:b;\nelse\n:x;\nendif\nstop\n",
         {"edge n1 -> n2 \"\"", "edge n2 -> n3 \"\"", "edge n2 -> n4 \"\"", "edge n4 -> n5 \"\"",
          "edge n3 -> n6 \"\"", "edge n5 -> n6 \"\""}},
        {"nested if inside while",
         "start\nwhile (queue empty?) is (no)\nif (valid?) then (yes)\n:handle;\nendif\nendwhile (yes)\nstop\n",
         {"node n1 ftStart \"\"", "node n2 ftDecision \"queue empty?\"", "node n3 ftDecision \"valid?\"",
          "node n4 ftProcess \"handle\"", "node n5 ftEnd \"\"",
          "edge n1 -> n2 \"\"", "edge n2 -> n3 \"no\"", "edge n3 -> n4 \"yes\"", "edge n4 -> n2 \"\"",
          "edge n3 -> n2 \"\"", "edge n2 -> n5 \"yes\""}},
        {"start drops the pending edges",
         ":a;\nstart\n:b;\n",
         {"edge n2 -> n3 \"\""}},
        {"stop connects every open end, end is a stop too",
         "start\nif (c) then (y)\n:a;\nelse (n)\n:b;\nendif\nend\n",
         {"has node n5 ftEnd \"\"", "has edge n3 -> n5 \"\"", "has edge n4 -> n5 \"\""}},
        {"a block left open keeps its ends unconnected",
         "start\nif (c) then (y)\n:a;\n",
         {"counts nodes=3 edges=2 participants=0 events=0 diagnostics=0"}},
        {"actions end with ; | or ] and labels are cleaned",
         ":one|\n:two]\n:\"three\";   \n:a &amp; b<br>c\\nd;\n",
         {"node n1 ftProcess \"one\"", "node n2 ftProcess \"two\"", "node n3 ftProcess \"three\"",
          "node n4 ftProcess \"a & b\\nc\\nd\""}},
        {"keywords in any letter case",
         "START\n:a;\nIf (x) Then (Y)\n:b;\nELSE\n:c;\nEndIf\nSTOP\n",
         {"counts nodes=6 edges=6 participants=0 events=0 diagnostics=0",
          "has edge n3 -> n4 \"Y\"", "has edge n3 -> n5 \"\""}},
        {"an action may span lines",
         "start\n:first line\nsecond line;\nstop\n",
         {"has node n2 ftProcess \"first line\\nsecond line\"", "has edge n2 -> n3 \"\""}},
        {"an action never closed is ignored, not joined with the next",
         "start\n:open\n:b;\nstop\n",
         {"has node n2 ftProcess \"b\"", "edge n1 -> n2 \"\"", "edge n2 -> n3 \"\""}},
        {"a note block's text is no statement",
         "start\nnote left\n:not a step;\nstop\nend note\n:a;\nstop\n",
         {"counts nodes=3 edges=2 participants=0 events=0 diagnostics=0", "has node n2 ftProcess \"a\""}},
        {"statements of no flow meaning are ignored",
         "start\n:a;\nnote right: a note\npartition Billing {\n:b;\n}\n|Lane|\n",
         {"edge n1 -> n2 \"\"", "edge n2 -> n3 \"\""}},
        {"elseif chains a further decision on the previous one's no",
         "start\nif (a?) then (yes)\n:A;\n(no) elseif (b?) then (yes)\n:B;\nelse (none)\n:C;\nendif\nstop\n",
         {"has node n4 ftDecision \"b?\"",
          "edge n1 -> n2 \"\"", "edge n2 -> n3 \"yes\"", "edge n2 -> n4 \"no\"", "edge n4 -> n5 \"yes\"",
          "edge n4 -> n6 \"none\"", "edge n3 -> n7 \"\"", "edge n5 -> n7 \"\"", "edge n6 -> n7 \"\""}},
        {"repeat loops back to the first node of its body",
         "start\nrepeat\n:read;\n:process;\nrepeat while (more?) is (yes) not (no)\nstop\n",
         {"edge n1 -> n2 \"\"", "edge n2 -> n3 \"\"", "edge n3 -> n4 \"\"", "edge n4 -> n2 \"yes\"",
          "edge n4 -> n5 \"no\""}},
        {"fork branches start together and join at the end, detach ends a flow",
         "start\nfork\n:a;\nfork again\n:b;\ndetach\nfork again\n:c;\nend fork\nstop\n",
         {"edge n1 -> n2 \"\"", "edge n1 -> n3 \"\"", "edge n1 -> n4 \"\"", "edge n2 -> n5 \"\"",
          "edge n4 -> n5 \"\""}},
    };
    // clang-format on
    RunCases(cases);
}

// A text whose only lines are messages is a sequence. The head picks the arrow (">" filled, ">>"
// open, "x" cross), "--" marks dotted, and a colour in brackets changes nothing. An arrow written
// toward its source, "B <- A", is stored as A -> B. Participants keep the order of first
// declaration or mention, with the alias as id and the quoted name as display. A note block's
// lines, even message-like ones, become its text, so events=3 counts two messages and the note.
// Notes without actors and ref frames add no event.
TEST(PlantUMLSequence, MessagesParticipantsAndNotes) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"one message line is a sequence diagram",
         "Client -> Server : hi\n",
         {"kind dkSequence", "participant Client \"Client\"", "participant Server \"Server\"",
          "message Client -> Server \"hi\" saFilled"}},
        {"message heads and dotted shafts",
         "A ->> B : open\nA ->x B : lost\nA --> B : reply\nA -->> B: async\nA -[#red]> B : styled\n",
         {"message A -> B \"open\" saOpen", "message A -> B \"lost\" saCross",
          "message A -> B \"reply\" saFilled dotted", "message A -> B \"async\" saOpen dotted",
          "message A -> B \"styled\" saFilled"}},
        {"a message written from its target, and one without text",
         "B <- A : back\nB <<-- A : open back\nA -> B\n",
         {"participant A \"A\"", "participant B \"B\"",
          "message A -> B \"back\" saFilled", "message A -> B \"open back\" saOpen dotted",
          "message A -> B \"\" saFilled"}},
        {"declarations with aliases keep the order of first mention",
         "actor User\nparticipant \"Web Shop\" as Shop\ndatabase \"Orders DB\" as DB #lightblue\n"
         "participant Api as \"Public API\"\ncollections Jobs\nUser -> Shop : order\nShop -> DB : insert\n",
         {"participant User \"User\"", "participant Shop \"Web Shop\"", "participant DB \"Orders DB\"",
          "participant Api \"Public API\"", "participant Jobs \"Jobs\"",
          "message User -> Shop \"order\" saFilled", "message Shop -> DB \"insert\" saFilled"}},
        {"one-line notes in any letter case",
         "A -> B : x\nnote over A, B : both\nNote left of A: alone\nnote right of \"B\" : quoted\n",
         {"message A -> B \"x\" saFilled", "note over A,B \"both\"", "note left of A \"alone\"",
          "note right of B \"quoted\""}},
        {"a note block collects its lines and hides its statements",
         "A -> B : x\nnote right of B\nfirst line\nC -> D : not a message\nend note\nB -> A : y\n",
         {"counts nodes=0 edges=0 participants=2 events=3 diagnostics=0",
          "has note right of B \"first line\\nC -> D : not a message\""}},
        {"a note over two actors in a block adds its first actor",
         "note over Alice, Bob\ntext\nend note\n",
         {"participant Alice \"Alice\"", "note over Alice,Bob \"text\""}},
        {"notes without actors and reference frames are read over",
         "A -> B : x\nnote left\nA -> C : inside\nend note\nref over A, B\nB -> C : inside\nend ref\n",
         {"counts nodes=0 edges=0 participants=2 events=1 diagnostics=0"}},
        {"group frames and activations do not stop the reading",
         "participant A\nalt success\nA -> B : ok\nelse failure\nA -> B : retry\nend\nactivate B\n"
         "...\nB --> A : done\n",
         {"kind dkSequence", "counts nodes=0 edges=0 participants=2 events=3 diagnostics=0"}},
    };
    // clang-format on
    RunCases(cases);
}

// "[*]" becomes __start__ as a source and __end__ as a target. A later "state ... as Wait"
// declaration gives the bare-mentioned Wait its label, and a <<choice>> stereotype makes a
// decision node. A direction word or colour inside the arrow leaves the transition plain, with its
// label kept verbatim, brackets included.
TEST(PlantUMLState, StatesAndTransitions) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"initial and final pseudo-states",
         "[*] --> Idle\nIdle --> Running : start\nRunning -> [*]\n",
         {"kind dkFlowChart",
          "node __start__ ftStart \"\"", "node Idle ftProcess? \"Idle\"", "node Running ftProcess? \"Running\"",
          "node __end__ ftEnd \"\"",
          "edge __start__ -> Idle \"\"", "edge Idle -> Running \"start\"", "edge Running -> __end__ \"\""}},
        {"a declaration after a bare mention gives the label",
         "[*] --> Wait\nstate \"Waiting for input\" as Wait\nstate Done {\n}\nWait --> Done\n",
         {"node __start__ ftStart \"\"", "node Wait ftProcess \"Waiting for input\"",
          "node Done ftProcess \"Done\"", "has edge Wait -> Done \"\""}},
        {"stereotypes pick shapes and arrows may carry directions",
         "state check <<choice>>\n[*] -down-> check\ncheck -[#blue]-> Ok : [valid]\n",
         {"has node check ftDecision \"check\"", "has edge check -> Ok \"[valid]\""}},
    };
    // clang-format on
    RunCases(cases);
}

// A title line sets the model title, trimmed and with entities decoded, and adds no node. Comment
// lines, block comments, includes and presentation lines drop out. Text after a block comment's
// closing mark on the same line is still read, which is how ":a;" becomes n2. A lone CR ends a
// line as LF does, giving four nodes. Each invalid UTF-8 byte turns into the replacement character
// instead of stopping the parse.
TEST(PlantUMLCleaning, CommentsDirectivesAndTitle) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"a title line sets the title and is no statement",
         "@startuml\ntitle  Order &amp; pay \nstart\n:a;\n@enduml\n",
         {"title \"Order & pay\"", "counts nodes=2 edges=1 participants=0 events=0 diagnostics=0"}},
        {"comments, block comments, directives and presentation lines are dropped",
         "@startuml\n!include common.puml\nskinparam monochrome true\nhide footbox\n' :x;\nstart\n"
         "/' :y;\n:z; '/ :a;\n/' one line '/\nscale 2\nstop\n@enduml\n",
         {"node n1 ftStart \"\"", "node n2 ftProcess \"a\"", "node n3 ftEnd \"\""}},
        {"CR LF and CR line ends read like LF",
         "start\r\n:a;\r:b;\r\nstop",
         {"counts nodes=4 edges=3 participants=0 events=0 diagnostics=0"}},
        {"invalid UTF-8 is replaced, not fatal",
         "start\n:caf\xE9 \xFF\xFE;\nstop\n",
         {"has node n2 ftProcess \"caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\""}},
    };
    // clang-format on
    RunCases(cases);
}

TEST(PlantUMLParse, EmptyAndHostileInputNeverRaises) {
    // Empty text, stray bytes, 5000 open parentheses, an unclosed if, action, note or block
    // comment, and a text with an embedded NUL. The length 10 given to std::string keeps the NUL
    // and what follows it, which a plain literal would cut off.
    const std::vector<std::string> inputs = {
        "", "@startuml\n@enduml\n", "\xFF\xFE\xFD", std::string(5000, '('), "if (", ":" + std::string(3000, 'a'),
        "note over A\n", "/' never closed\nstart\n", std::string("start\0:a;\n", 10)};
    for (const std::string& text : inputs) {
        SCOPED_TRACE(text.substr(0, 40));
        TLVXDiagramModel model;
        // Each input gets a fresh parser and model; the only demand on parsing is that it returns
        // without throwing.
        EXPECT_NO_THROW(TLVXPlantUMLParser().Parse(text, model));
        // Lines PlantUML would refuse are said, each at its own line.
        for (const auto& d : model.Diagnostics()) {
            EXPECT_EQ(d.Code, "PLANTUML_UNRECOGNIZED_LINE");
            EXPECT_GE(d.Line, 1);
        }
    }
    // Through the public entry with automatic format choice, a PlantUML text holding only a
    // comment yields exactly one diagnostic, the empty-result code.
    const auto model = KELParseDiagram("@startuml\n' nothing here\n@enduml\n", TKELDiagramFormat::dgAuto);
    ASSERT_EQ(model->Diagnostics().size(), 1u);
    EXPECT_EQ(model->Diagnostics()[0].Code, "DIAGRAM_EMPTY_RESULT");
}

TEST(PlantUMLParse, LoadedThroughTheFormatChoice) {
    // The start directive is matched in any letter case here, and the text yields three nodes and
    // two edges.
    const auto model = KELParseDiagram("@STARTUML\nstart\n:a;\nstop\n@enduml\n", TKELDiagramFormat::dgAuto);
    EXPECT_TRUE(MatchesSummary(*model, {"counts nodes=3 edges=2 participants=0 events=0 diagnostics=0"}));
}

// The parser keeps no state and its expressions are shared: threads parsing at
// once get the same models as one thread alone.
TEST(PlantUMLParse, ThreadsParseAtOnce) {
    const std::vector<std::string> texts = {
        "start\nif (a) then (y)\n:b;\nelse\n:c;\nendif\nwhile (w)\n:d;\nendwhile\nstop\n",
        "participant \"Long\" as L\nL -> B : x\nnote over L : n\n",
        "@startmindmap\n* r\n** a\n*** b\n@endmindmap\n",
        "class A\nA <|-- B\nB *-- C : has\n",
    };
    // Reference summaries from one thread, built before any thread starts so the threads only read
    // them.
    std::vector<std::vector<std::string>> expected;
    for (const std::string& text : texts) {
        TLVXDiagramModel model;
        TLVXPlantUMLParser().Parse(text, model);
        expected.push_back(Kel::Testing::PlantUml::Summarize(model));
    }
    // One counter per thread, each written only by its own thread, so no two threads write the
    // same element.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The shared vectors are captured by reference; t is copied, so each thread keeps its own
        // index.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // Threads start at different texts and cycle through all four: thread 1 parses
                // text 1 in round 0, and thread 3 parses text 1 in round 2, since (2 + 3) % 4 is
                // 1.
                const std::size_t i = static_cast<std::size_t>(round + t) % texts.size();
                TLVXDiagramModel model;
                TLVXPlantUMLParser().Parse(texts[i], model);
                if (Kel::Testing::PlantUml::Summarize(model) != expected[i]) ++mismatches[static_cast<std::size_t>(t)];
            }
        });
    }
    // Every thread is joined before the counters are read.
    for (std::thread& thread : threads) thread.join();
    // Every thread must have matched the single-thread summaries in all 50 rounds.
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
