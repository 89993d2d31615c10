/*
 * Checks parser behaviour that holds across diagram kinds. It covers skipping or reporting front
 * matter, choosing one reader from the first header line, keeping line numbers under any
 * line-ending style, replacing invalid UTF-8, empty input, very long lines, and one const parser
 * shared by threads. Most tests go through ParseMermaid and the string helpers; two build a
 * TLVXDiagramModel themselves and call Parse on it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "mermaid_test_support.h"

namespace {

using namespace Kel::Testing::Mermaid;

// Blank and whitespace-only lines may come before the opening "---". The block up to the closing
// "---" is skipped rather than read, so its title stays empty.
TEST(MermaidFrontMatter, ClosedFrontMatterIsSkipped) {
    const auto model = ParseMermaid("\n  \n---\ntitle: Ignored\nconfig:\n  theme: dark\n---\nflowchart LR\nA --> B");
    EXPECT_EQ(DiagnosticsOf(*model), "");
    EXPECT_EQ(model->Title(), "");  // front matter is not interpreted
    EXPECT_EQ(model->Direction(), TKELFlowDirection::fdLeftRight);
    EXPECT_EQ(EdgesOf(*model), "A>B");
}

// With no closing delimiter, the whole text is read as body. The "---" line then also warns as an
// unsupported statement, and "title: x" becomes the title.
TEST(MermaidFrontMatter, UnclosedFrontMatterIsReportedAndTheWholeTextRead) {
    const auto model = ParseMermaid("---\ntitle: x\nA --> B");
    EXPECT_EQ(DiagnosticsOf(*model), "MERMAID_UNCLOSED_FRONTMATTER@1; MERMAID_UNSUPPORTED_STATEMENT@1");
    EXPECT_EQ(model->Title(), "x");  // read as a body line now
    EXPECT_EQ(model->Diagnostics()[0].MessageText, "Mermaid frontmatter has no closing --- delimiter.");
    EXPECT_EQ(model->Diagnostics()[0].SourceText, "---");
    EXPECT_EQ(EdgesOf(*model), "A>B");
}

TEST(MermaidFrontMatter, OpeningLineNumberCountsLeadingBlankLines) {
    const auto model = ParseMermaid("\n\n  ---  \nA");
    EXPECT_EQ(DiagnosticsOf(*model), "MERMAID_UNCLOSED_FRONTMATTER@3; MERMAID_UNSUPPORTED_STATEMENT@3");
}

// The pie reader takes the lines before "pie" as well, so the title becomes the root node's text;
// slices are numbered from 1.
TEST(MermaidKindDispatch, FirstHeaderLineChoosesTheReaderForTheWholeBody) {
    // The lines before the header belong to the pie chart too.
    const auto model = ParseMermaid("%% budget\ntitle Spending\npie\n\"Rent\" : 40\n\"Food\" : 20");
    EXPECT_EQ(model->Title(), "Spending");
    EXPECT_EQ(NodesOf(*model),
              "pie_root[Spending]Preparation; pie_slice_1[Rent\\n40]Ellipse; pie_slice_2[Food\\n20]Ellipse");
    EXPECT_EQ(DiagnosticsOf(*model), "");
}

// After the header, words that name diagram kinds are plain node ids.
TEST(MermaidKindDispatch, LinesAfterAFlowchartHeaderStayFlowchart) {
    // A node that happens to be called like a diagram kind.
    const auto model = ParseMermaid("flowchart TD\ngantt --> journey\njourney --> pie");
    EXPECT_EQ(model->Kind(), TKELDiagramKind::dkFlowChart);
    EXPECT_EQ(EdgesOf(*model), "gantt>journey; journey>pie");
}

// Leading spaces before a header are allowed. dkFlowChart is also the kind a parse starts with, so
// the two state rows show only that no other kind was chosen.
TEST(MermaidKindDispatch, HeadersAreMatchedAsWrittenAtTheStartOfALine) {
    struct TCase {
        const char* Header;
        TKELDiagramKind Kind;
    };
    // clang-format off
    const TCase cases[] = {
        {"stateDiagram",      TKELDiagramKind::dkFlowChart}, {"STATEDIAGRAM-V2", TKELDiagramKind::dkFlowChart},
        {"mindmap",           TKELDiagramKind::dkMindMap},   {"treemap-beta",    TKELDiagramKind::dkMindMap},
        {"treeView-beta",     TKELDiagramKind::dkMindMap},   {"ishikawa-beta",   TKELDiagramKind::dkIshikawa},
    };
    // clang-format on
    for (const TCase& c : cases) {
        const auto model = ParseMermaid(std::string("  ") + c.Header + "\n  \"x\"\n");
        EXPECT_EQ(model->Kind(), c.Kind) << c.Header;
    }
}

TEST(MermaidLines, LineEndsDoNotChangeLineNumbers) {
    const char* lf = "graph TD\nA --> B\n\nsubgraph s\n???\nend\n";
    std::string crlf;
    std::string cr;
    for (const char* p = lf; *p; ++p) {
        crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        cr += *p == '\n' ? '\r' : *p;
    }
    const std::string expected = DiagnosticsOf(*ParseMermaid(lf));
    EXPECT_EQ(expected, "MERMAID_UNSUPPORTED_STATEMENT@4; MERMAID_UNRECOGNIZED_LINE@5; MERMAID_UNSUPPORTED_STATEMENT@6");
    EXPECT_EQ(DiagnosticsOf(*ParseMermaid(crlf)), expected);
    EXPECT_EQ(DiagnosticsOf(*ParseMermaid(cr)), expected);
    EXPECT_EQ(ParseMermaid(crlf)->Diagnostics()[1].SourceText, "???");
}

// Parse sets the kind itself instead of keeping whatever the caller left in the model.
TEST(MermaidLines, ParseStartsAsFlowchart) {
    TLVXDiagramModel model;
    model.SetKind(TKELDiagramKind::dkSequence);
    TLVXMermaidParser().Parse("A --> B", model);
    EXPECT_EQ(model.Kind(), TKELDiagramKind::dkFlowChart);
    EXPECT_EQ(EdgesOf(model), "A>B");
}

TEST(MermaidLines, InvalidUtf8IsReadAsReplacementCharacters) {
    const auto model = ParseMermaid("graph TD\nA[caf\xC3] --> B\n\xFF\xFE\nC[\xE2\x82] --> D\xC0\xAF");
    EXPECT_EQ(NodesOf(*model), "A[caf\xEF\xBF\xBD]Process; B; C[\xEF\xBF\xBD\xEF\xBF\xBD]Process; D");
    EXPECT_EQ(EdgesOf(*model), "A>B; C>D");
    // The broken bytes after D are no part of a node name Mermaid would accept.
    ASSERT_EQ(DiagnosticsOf(*model), "MERMAID_UNRECOGNIZED_LINE@3; MERMAID_SYNTAX_ERROR@4");
    EXPECT_EQ(model->Diagnostics()[0].SourceText, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Empty text, bare line ends, whitespace with a tab, and a lone comment all give no nodes and no
// diagnostics.
TEST(MermaidLines, EmptyAndBlankTextsGiveNothing) {
    for (const char* text : {"", "\n\n", "   \r\n\t", "%% nothing"}) {
        const auto model = ParseMermaid(text);
        EXPECT_TRUE(model->Nodes().empty()) << text;
        EXPECT_EQ(DiagnosticsOf(*model), "") << text;
    }
}

// Each case passes as long as the parse returns and finds at least one node.
TEST(MermaidLines, HostileLinesEndWithoutCrashing) {
    // Long runs that make backtracking patterns work hard; each must simply
    // give some result.
    const std::string spaces(20000, ' ');
    const std::string brackets(20000, '[');
    const std::string quotes(20000, '"');
    const std::string dashes(20000, '-');
    for (const std::string& line :
         {"A --" + spaces + "x" + spaces + "B", "A" + brackets, "A[" + quotes, "A " + dashes + " B",
          "A -- " + dashes + " --> B", "A" + std::string(5000, '&') + "B"}) {
        const auto model = ParseMermaid("graph TD\n" + line);
        EXPECT_FALSE(model->Nodes().empty());
    }
}

// Each thread parses 50 times into its own model with the one shared const parser. It counts
// mismatches in its own element of failures, so no two threads write the same slot.
TEST(MermaidLines, OneParserServesSeveralThreads) {
    const std::string text =
        "flowchart LR\nA[Start] --> B{Ok?}\nB -->|yes| C((Done))\nB -. no .-> A\nsubgraph s\nend";
    const std::string nodes = NodesOf(*ParseMermaid(text));
    const std::string edges = EdgesOf(*ParseMermaid(text));
    const TLVXMermaidParser parser;
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                TLVXDiagramModel model;
                parser.Parse(text, model);
                if (NodesOf(model) != nodes || EdgesOf(model) != edges) ++failures[t];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
