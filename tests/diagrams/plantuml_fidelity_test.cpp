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
    };
    // clang-format on
    RunCases(cases);
}

}  // namespace
