// PlantUML texts where an earlier reading lost a message, an edge or a
// branch without a word, each read now as PlantUML reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/plantuml_parser.h"
#include "plantuml_summary.h"

namespace {

using Kel::Testing::PlantUml::RunCases;
using Kel::Testing::PlantUml::TCase;

TEST(PlantUMLSequenceFidelity, EveryArrowFormIsAMessage) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"half arrows", "@startuml\nA -\\ B : upper\nA -/ B : lower\nA -\\\\ B\nB //-- A : back\n@enduml",
         {"message A -> B \"upper\" saFilled", "message A -> B \"lower\" saFilled",
          "message A -> B \"\" saOpen", "message A -> B \"back\" saOpen dotted"}},
        {"both ways", "@startuml\nA <-> B : sync\nA <--> B\n@enduml",
         {"message A -> B \"sync\" saFilled from=saFilled", "message A -> B \"\" saFilled dotted from=saFilled"}},
        {"from and to the border", "@startuml\n[-> A : in\nA ->] : out\nA -> B\nA ->? : short\n@enduml",
         {"participant [ \" \"", "participant A \"A\"", "participant ] \" \"", "participant B \"B\"",
          "message [ -> A \"in\" saFilled", "message A -> ] \"out\" saFilled", "message A -> B \"\" saFilled",
          "message A -> ] \"short\" saFilled"}},
        {"a queue is a participant of a sequence",
         "@startuml\nqueue Jobs\nparticipant Worker\nWorker -> Jobs : take\n@enduml",
         {"kind dkSequence", "participant Jobs \"Jobs\"", "participant Worker \"Worker\"",
          "message Worker -> Jobs \"take\" saFilled"}},
        {"a line PlantUML cannot read is said",
         "@startuml\nA -> B : fine\nA => B : not an arrow\nalt ok\nB --> A\nend\n@enduml",
         {"message A -> B \"fine\" saFilled", "message B -> A \"\" saFilled dotted",
          "diag PLANTUML_UNRECOGNIZED_LINE 3"}},
    };
    // clang-format on
    RunCases(cases);
}

// The legacy "(*)" syntax gives nodes with the ids start and end. Quoted activities become
// activity_N and conditions decision_N, numbered in order of creation. An arrow without a source
// continues the current branch, so the first arrow after then or after else leaves decision_1, and
// "-->[label]" puts its label on the edge. In the newer syntax, "if (c) equals (5)" and "is (big)"
// give the first branch the value as its label, so edge n2 -> n3 reads "5".
TEST(PlantUMLActivityFidelity, LegacySyntaxAndConditionValues) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"the first activity syntax keeps every edge and both branches",
         "@startuml\n(*) --> \"Check input\"\n\"Check input\" --> \"Validate\"\nif \"valid?\" then\n"
         "  -->[yes] \"Process\"\n  --> \"Save\"\nelse\n  -->[no] \"Report error\"\nendif\n--> (*)\n@enduml",
         {"kind dkFlowChart",
          "node start ftStart \"\"", "node activity_1 ftProcess \"Check input\"", "node activity_2 ftProcess \"Validate\"",
          "node decision_1 ftDecision \"valid?\"", "node activity_3 ftProcess \"Process\"",
          "node activity_4 ftProcess \"Save\"", "node activity_5 ftProcess \"Report error\"", "node end ftEnd \"\"",
          "edge start -> activity_1 \"\"", "edge activity_1 -> activity_2 \"\"", "edge activity_2 -> decision_1 \"\"",
          "edge decision_1 -> activity_3 \"yes\"", "edge activity_3 -> activity_4 \"\"",
          "edge decision_1 -> activity_5 \"no\"", "edge activity_4 -> end \"\"", "edge activity_5 -> end \"\""}},
        {"aliases, labelled arrows with a direction, an if without else",
         "@startuml\n(*) -down-> \"Long first step\" as A\nA -->[done] B\nif \"again?\" then\n  --> A\nendif\nB --> (*)\n@enduml",
         {"node start ftStart \"\"", "node A ftProcess \"Long first step\"", "node activity_1 ftProcess \"B\"",
          "node decision_1 ftDecision \"again?\"", "node end ftEnd \"\"",
          "edge start -> A \"\"", "edge A -> activity_1 \"done\"", "edge activity_1 -> decision_1 \"\"",
          "edge decision_1 -> A \"\"", "edge activity_1 -> end \"\""}},
        {"a condition's value is the first branch's label",
         "@startuml\nstart\nif (counter?) equals (5) then\n  :print 5;\nelse (no)\n  :print other;\nendif\n"
         "if (size?) is (big) then\n  :shrink;\nendif\nstop\n@enduml",
         {"has node n2 ftDecision \"counter?\"", "has edge n2 -> n3 \"5\"", "has edge n2 -> n4 \"no\"",
          "has node n5 ftDecision \"size?\"", "has edge n5 -> n6 \"big\""}},
    };
    // clang-format on
    RunCases(cases);
}

// A note named with "as" becomes an ftDocument node, and a ".." relation joins it with a dotted,
// headless edge. A component aliased with "as" is one element: its bracketed name, its quoted
// display name and its alias all resolve to the alias id, so both arrows run WS -> DS.
TEST(PlantUMLStructureFidelity, NotesAndAliasesAreOneElementEach) {
    // clang-format off
    const std::vector<TCase> cases = {
        {"a named note is a note box that relations tie to elements",
         "@startuml\nclass Order\nnote \"Paid before shipping\" as N1\nOrder .. N1\n@enduml",
         {"node Order ftProcess \"Order\"", "node N1 ftDocument \"Paid before shipping\"",
          "edge Order -> N1 \"\" dotted head=eaNone"}},
        {"a component used by its name after an alias is the aliased one",
         "@startuml\n[Web Server] as WS\ncomponent \"Data Store\" as DS\n[Web Server] --> \"Data Store\"\nWS --> DS : again\n@enduml",
         {"node WS ftPredefined \"Web Server\"", "node DS ftPredefined \"Data Store\"",
          "edge WS -> DS \"\"", "edge WS -> DS \"again\""}},
    };
    // clang-format on
    RunCases(cases);
}

}  // namespace
