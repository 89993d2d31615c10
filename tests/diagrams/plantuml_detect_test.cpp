/*
 * Checks which PlantUML diagram kind the detector picks for a text, feeding it the same cleaned
 * lines the parser would. A known @start directive decides in any letter case, whatever the body
 * says. An unknown directive such as @startganttish leaves the choice to the body, where the first
 * line that matches a kind decides. Sequence-looking lines decide nothing, so a later class or
 * state line still wins. pkSequence is only the fallback, also for empty or title-only text. Lines
 * inside a note block are not looked at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/diagram_model.h"
#include "diagrams/plantuml_lines.h"

namespace {

using namespace Kel::Diagramparsers;
using detail::puml::TPumlKind;

// The cleaner records diagnostics into a model, so a throwaway one is made here; the detector then
// gets both the raw text and the cleaned body lines.
TPumlKind Detect(const std::string& aText) {
    TLVXDiagramModel model;
    const auto body = detail::puml::CleanPumlLines(aText, model);
    return detail::puml::DetectPumlKind(aText, body);
}

TEST(PlantUMLDetect, KindFromDirectiveOrBody) {
    // One input text and the kind it must be detected as.
    struct TCase {
        std::string Text;
        TPumlKind Expected;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        // A specific start directive wins over whatever the lines look like.
        {"@startmindmap\nAlice -> Bob : hi\n@endmindmap",       TPumlKind::pkMindMap},
        {"@StartWBS\n* a",                                       TPumlKind::pkMindMap},
        {"@startchronology\nstart",                              TPumlKind::pkChronology},
        {"@startyaml\nkey: 1",                                   TPumlKind::pkData},
        {"@startjson\n{}",                                       TPumlKind::pkData},
        {"@startsalt\n{",                                        TPumlKind::pkSalt},
        {"@startregex\n[a-z]+",                                  TPumlKind::pkGrammar},
        {"@startebnf\na = b;",                                   TPumlKind::pkGrammar},
        {"@startfiles\n/a/b",                                    TPumlKind::pkFiles},
        {"@startditaa\n+--+",                                    TPumlKind::pkDitaa},
        {"@startchen\nentity A",                                 TPumlKind::pkChen},
        {"@startgantt\n[T] lasts 1 day",                         TPumlKind::pkGantt},
        {"@startganttish\nstart",                                TPumlKind::pkActivity},
        // From the body: the first line that decides.
        {"[Launch] happens on 2024-01-01",                       TPumlKind::pkChronology},
        {"{\n\"a\": 1\n}",                                       TPumlKind::pkData},
        {"\"name\": \"x\"",                                      TPumlKind::pkData},
        {"Person(user, \"User\")",                               TPumlKind::pkC4},
        {"rel (a, b, \"uses\")",                                 TPumlKind::pkC4},
        {"concise \"Web\" as W",                                 TPumlKind::pkTiming},
        {"nwdiag {",                                             TPumlKind::pkNetwork},
        {"Rel_Access(a, b, \"reads\")",                          TPumlKind::pkArchimate},
        {"Abstract Class Shape",                                 TPumlKind::pkStructure},
        {"usecase (Login)",                                      TPumlKind::pkStructure},
        {"** child",                                             TPumlKind::pkMindMap},
        {"+[#red]_ item",                                        TPumlKind::pkMindMap},
        {"start",                                                TPumlKind::pkActivity},
        {":step;",                                               TPumlKind::pkActivity},
        {"WHILE (x)",                                            TPumlKind::pkActivity},
        {"repeat (x)",                                           TPumlKind::pkActivity},
        {"[*] --> A",                                            TPumlKind::pkState},
        {"State A",                                              TPumlKind::pkState},
        {"Foo <|-- Bar",                                         TPumlKind::pkStructure},
        {"Foo .. Bar",                                           TPumlKind::pkStructure},
        // Sequence lines do not decide: a later line still may.
        {"Alice -> Bob : hi\nFoo <|-- Bar",                      TPumlKind::pkStructure},
        {"participant A\nA -> B : x\nstate B",                   TPumlKind::pkState},
        {"Alice -> Bob : hi",                                    TPumlKind::pkSequence},
        {"B <-- A : reply",                                      TPumlKind::pkSequence},
        {"Start",                                                TPumlKind::pkSequence},
        {"",                                                     TPumlKind::pkSequence},
        {"' title only\ntitle x",                                TPumlKind::pkSequence},
        // Once a sequence is known, a group's end, a delay and a message
        // without text keep it a sequence.
        {"participant A\nalt ok\nA -> B : x\nend\n...\nA --> B",  TPumlKind::pkSequence},
        // The free text of a note block decides nothing.
        {"note over A\n* bullet\nend note\nA -> B : x",           TPumlKind::pkSequence},
        {"note as N\nstart\nend note\nclass X",                   TPumlKind::pkStructure},
    };
    // clang-format on
    for (const TCase& c : cases) {
        // The kinds are compared as integers so a failure prints two numbers, and the input text
        // is streamed after them to show which row failed.
        EXPECT_EQ(static_cast<int>(Detect(c.Text)), static_cast<int>(c.Expected)) << "input:\n" << c.Text;
    }
}

}  // namespace
