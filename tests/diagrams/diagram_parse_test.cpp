/*
 * Checks the entry points around parsing. The diagram format is worked out from the text or from a
 * file name, and KELParseDiagram picks a parser, reports an empty result and, in strict mode,
 * throws on the first warning or error. The global diagram loader can be set, replaced and
 * cleared, and a model can be written as JSON. The loader test reads and changes process-wide
 * registration; it expects none at its start and clears it again at its end.
 */
#include <gtest/gtest.h>

#include "diagrams/diagram_json.h"
#include "diagrams/diagram_parse.h"

namespace {

using namespace Kel::Diagramparsers;

// A start directive is found case-insensitively, after leading blanks or on any later line, even
// after Mermaid-looking lines, but only when a word boundary follows it. Unknown directives, bare
// words and empty text fall back to dgMermaid, never dgAuto.
TEST(DiagramFormat, DetectedFromPlantUmlStartDirectives) {
    struct TCase {
        const char* Text;
        TKELDiagramFormat Format;
    };
    // clang-format off
    const TCase cases[] = {
        {"@startuml\nA -> B : hi\n@enduml",       TKELDiagramFormat::dgPlantUML},
        {"' comment\n  @STARTUML\n",              TKELDiagramFormat::dgPlantUML},
        {"flowchart LR\n%% @StartMindMap\nA",     TKELDiagramFormat::dgPlantUML},
        {"@startgantt",  TKELDiagramFormat::dgPlantUML}, {"@startwbs",   TKELDiagramFormat::dgPlantUML},
        {"@startjson",   TKELDiagramFormat::dgPlantUML}, {"@startyaml",  TKELDiagramFormat::dgPlantUML},
        {"@startchronology", TKELDiagramFormat::dgPlantUML}, {"@startsalt", TKELDiagramFormat::dgPlantUML},
        {"@startebnf",   TKELDiagramFormat::dgPlantUML}, {"@startregex", TKELDiagramFormat::dgPlantUML},
        {"@startfiles",  TKELDiagramFormat::dgPlantUML}, {"@startditaa", TKELDiagramFormat::dgPlantUML},
        {"@startchen",   TKELDiagramFormat::dgPlantUML},
        {"@startumlx",   TKELDiagramFormat::dgMermaid},  // not a directive: no word boundary
        {"@startfoo",    TKELDiagramFormat::dgMermaid},
        {"startuml",     TKELDiagramFormat::dgMermaid},
        {"graph TD\nA-->B", TKELDiagramFormat::dgMermaid},
        {"",             TKELDiagramFormat::dgMermaid},
    };
    // clang-format on
    for (const TCase& c : cases) EXPECT_EQ(KELDetectDiagramFormat(c.Text), c.Format) << c.Text;
}

// Only the extension of the last path component counts, case-insensitively, with either slash as
// separator. A folder with such an extension, a second extension ("a.mmd.bak") or no known
// extension gives dgAuto. ".mmd" with an empty stem is still Mermaid.
TEST(DiagramFormat, ChosenByFileExtension) {
    struct TCase {
        const char* Name;
        TKELDiagramFormat Format;
    };
    // clang-format off
    const TCase cases[] = {
        {"a.mmd", TKELDiagramFormat::dgMermaid},         {"a.MERMAID", TKELDiagramFormat::dgMermaid},
        {"Chart.PUML", TKELDiagramFormat::dgPlantUML},   {"x.plantuml", TKELDiagramFormat::dgPlantUML},
        {"x.pu", TKELDiagramFormat::dgPlantUML},         {"x.iuml", TKELDiagramFormat::dgPlantUML},
        {"dir.d/x.wsd", TKELDiagramFormat::dgPlantUML},  {"chart.txt", TKELDiagramFormat::dgAuto},
        {"dir.mmd/chart", TKELDiagramFormat::dgAuto},    {"C:\\d.puml\\x", TKELDiagramFormat::dgAuto},
        {"noext", TKELDiagramFormat::dgAuto},            {"", TKELDiagramFormat::dgAuto},
        {".mmd", TKELDiagramFormat::dgMermaid},          {"a.mmd.bak", TKELDiagramFormat::dgAuto},
    };
    // clang-format on
    for (const TCase& c : cases) EXPECT_EQ(KELDiagramFormatFromExt(c.Name), c.Format) << c.Name;
}

TEST(DiagramParse, EmptyResultIsAnError) {
    for (const char* text : {"", "   \n", "%% nothing to draw"}) {
        const auto model = KELParseDiagram(text, TKELDiagramFormat::dgAuto);
        ASSERT_EQ(model->Diagnostics().size(), 1u) << text;
        const TKELDiagramDiagnostic& d = model->Diagnostics()[0];
        EXPECT_EQ(d.Severity, TKELDiagramDiagnosticSeverity::dsError);
        EXPECT_EQ(d.Line, 0);
        EXPECT_EQ(d.Code, "DIAGRAM_EMPTY_RESULT");
        EXPECT_EQ(d.MessageText, "The diagram did not produce any renderable element.");
    }
}

// dgAuto sends directive text to the PlantUML parser, which gives a two-participant sequence.
// Forced to Mermaid, the same text stays the default flowchart and gets warnings.
TEST(DiagramParse, FormatChoosesTheParser) {
    const char* text = "@startuml\nClient -> Server : hi\n@enduml";
    const auto automatic = KELParseDiagram(text, TKELDiagramFormat::dgAuto);
    EXPECT_EQ(automatic->Kind(), TKELDiagramKind::dkSequence);
    EXPECT_EQ(automatic->Participants().size(), 2u);
    EXPECT_FALSE(automatic->HasDiagnostics(TKELDiagramDiagnosticSeverity::dsWarning));
    // Read as Mermaid, the start and end directives are lines it cannot use.
    const auto mermaid = KELParseDiagram(text, TKELDiagramFormat::dgMermaid);
    EXPECT_EQ(mermaid->Kind(), TKELDiagramKind::dkFlowChart);
    EXPECT_TRUE(mermaid->HasDiagnostics(TKELDiagramDiagnosticSeverity::dsWarning));
}

// A participant alone counts as renderable, so even strict mode (the third argument) raises
// nothing and records no empty-result error.
TEST(DiagramParse, ParticipantsAloneAreAResult) {
    const auto model = KELParseDiagram("sequenceDiagram\nparticipant A", TKELDiagramFormat::dgMermaid, true);
    EXPECT_EQ(model->Participants().size(), 1u);
    EXPECT_TRUE(model->Diagnostics().empty());
}

TEST(DiagramParse, StrictParsingRaisesTheFirstWarningOrError) {
    struct TCase {
        const char* Text;
        const char* Message;
    };
    // clang-format off
    const TCase cases[] = {
        {"", "DIAGRAM_EMPTY_RESULT: The diagram did not produce any renderable element."},
        {"graph TD\nA --> B\nsubgraph x\n???",
         "MERMAID_UNSUPPORTED_STATEMENT at line 3: The statement is recognized but is not rendered."},
        {"---\nA --> B", "MERMAID_UNCLOSED_FRONTMATTER at line 1: Mermaid frontmatter has no closing --- delimiter."},
        {"A\n\n???", "MERMAID_UNRECOGNIZED_LINE at line 3: The line was not recognized and was ignored."},
    };
    // clang-format on
    for (const TCase& c : cases) {
        // try and catch are used rather than EXPECT_THROW so that the message text can be
        // compared; ADD_FAILURE runs only if the call returned normally.
        try {
            KELParseDiagram(c.Text, TKELDiagramFormat::dgMermaid, true);
            ADD_FAILURE() << "no exception for " << c.Text;
        } catch (const EKELDiagramParseError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
    // The exception is one of the library's.
    EXPECT_THROW(KELParseDiagram("", TKELDiagramFormat::dgAuto, true), Kel::EKELError);
}

// Without strict mode the unsupported subgraph costs one diagnostic while the edge before it is
// kept. With strict mode, a clean graph raises nothing.
TEST(DiagramParse, NonStrictParsingReturnsTheModelWithItsDiagnostics) {
    const auto model = KELParseDiagram("graph TD\nA --> B\nsubgraph x", TKELDiagramFormat::dgAuto);
    EXPECT_EQ(model->Edges().size(), 1u);
    ASSERT_EQ(model->Diagnostics().size(), 1u);
    EXPECT_NO_THROW(KELParseDiagram("graph TD\nA --> B", TKELDiagramFormat::dgAuto, true));
}

// B first appears bare as an edge target and is declared later with braces. The merge rules in the
// model give it the later label and the decision shape, while it keeps index 1 from its first
// mention.
TEST(DiagramParse, BareMentionLaterDeclaredEndsWithLabelAndShape) {
    const auto model = KELParseDiagram("graph TD\nA --> B\nB{Decide}", TKELDiagramFormat::dgMermaid, true);
    ASSERT_EQ(model->Nodes().size(), 2u);
    EXPECT_EQ(model->Nodes()[1].Text, "Decide");
    EXPECT_EQ(model->Nodes()[1].Shape, TKELFlowType::ftDecision);
    EXPECT_TRUE(model->Nodes()[1].HasShape);
}

// The registration starts empty, a second call replaces the first loader, and nullptr removes it.
// Because calls is captured by reference and stays 0, setting a loader only stores it and never
// runs it.
TEST(DiagramLoader, RegisteringReplacesAndEmptyUnregisters) {
    EXPECT_FALSE(KELDiagramLoader());
    int calls = 0;
    KELSetDiagramLoader([&calls](Kel::Base::TLVXBaseLabel&, const std::string&, TKELDiagramFormat) {
        ++calls;
        return true;
    });
    ASSERT_TRUE(KELDiagramLoader());
    KELSetDiagramLoader([](Kel::Base::TLVXBaseLabel&, const std::string& text, TKELDiagramFormat format) {
        return !text.empty() && format == TKELDiagramFormat::dgMermaid;
    });
    // The loader is only handed on here, never called with a document.
    EXPECT_EQ(calls, 0);
    KELSetDiagramLoader(nullptr);
    EXPECT_FALSE(KELDiagramLoader());
}

// The whole document is compared as one string, so any change in field order, escaping or naming
// fails. Enumerations are written by name and the format in lowercase. The unshaped node "m" with
// no label appears with text "m". The colour 0x80FF0000 is written "#FF000080", with the top byte
// moved to the end. No colour is written as null, and CR LF is escaped.
TEST(DiagramJson, WritesEveryRecordWithEnumerationNames) {
    TLVXDiagramModel model;
    model.SetKind(TKELDiagramKind::dkSequence);
    model.SetTitle("T");
    model.AddNode("n", "Line 1\r\nLine 2", TKELFlowType::ftDecision, true, -1, 0x80FF0000u, true);
    model.AddNode("m", "", TKELFlowType::ftProcess, false, 0, 0, false);
    // AddEdgeRecord takes a whole edge, including FromArrow, whereas AddEdge always sets eaNone
    // there.
    model.AddEdgeRecord({"n", "m", "go", true, TKELDiagEdgeArrow::eaRhombus, TKELDiagEdgeArrow::eaCross});
    model.AddParticipant("p", "Pe");
    model.AddSeqEvent({TKELSeqEventType::seNote, "p", "", "note", false, TKELSeqArrow::saNone, "over"});
    model.AddDiagnostic(TKELDiagramDiagnosticSeverity::dsWarning, 4, "CODE", "msg", "src");
    const std::string json = DiagramModelToJson(model, TKELDiagramFormat::dgPlantUML).ToString();
    EXPECT_EQ(json,
              R"({"format":"plantuml","kind":"dkSequence","direction":"fdTopDown","title":"T",)"
              R"("nodes":[{"id":"n","text":"Line 1\r\nLine 2","shape":"ftDecision","hasShape":true,"side":-1,"backColor":"#FF000080"},)"
              R"({"id":"m","text":"m","shape":"ftProcess","hasShape":false,"side":0,"backColor":null}],)"
              R"("edges":[{"from":"n","to":"m","text":"go","dotted":true,"fromArrow":"eaRhombus","arrow":"eaCross"}],)"
              R"("participants":[{"id":"p","display":"Pe"}],)"
              R"("events":[{"type":"seNote","from":"p","to":"","text":"note","dotted":false,"arrow":"saNone","notePosition":"over"}],)"
              R"("diagnostics":[{"severity":"dsWarning","line":4,"code":"CODE","message":"msg","source":"src"}]})");
    // Only the format field depends on the second argument.
    EXPECT_NE(DiagramModelToJson(model, TKELDiagramFormat::dgMermaid).ToString().find(R"("format":"mermaid")"),
              std::string::npos);
}

}  // namespace
