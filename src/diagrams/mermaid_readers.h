#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagrams/diagram_model.h"
#include "diagrams/diagram_text.h"

// The pieces of the Mermaid parser: the flowchart and sequence line readers,
// the readers of the other diagram kinds (each gets the whole body and maps its
// statements onto nodes and edges), and what they share.
namespace Kel::Diagramparsers::detail {

// The body of a diagram (the text after any front matter), with the index of
// the line that named the diagram kind. Lines before the header belong to the
// body as well.
struct TMermaidBody {
    std::vector<TSourceLine> Lines;
    std::size_t HeaderIndex = 0;
};
using TMermaidReader = void (*)(const TMermaidBody& aBody, TLVXDiagramModel& aModel);

// Mermaid's entity codes (#quot;, #9829;, #x2665;) as the characters they
// stand for; an unknown name stays as written.
std::string DecodeMermaidEntities(std::string_view aText);
// Label cleaning plus Mermaid's markdown strings (a label wrapped in back
// quotes loses them) and entity codes.
std::string CleanMermaidLabel(std::string_view aText);

// Flowchart statements: a node group, then edges to further groups. Returns
// false when the line does not start with a node. aRest, when given,
// receives the text left after the last group.
bool ReadFlowLine(std::string_view aLine, TLVXDiagramModel& aModel,
                  std::string_view* aRest = nullptr);
// Decodes the bracket pair around a node label ("[...]", "((...))", ...)
// into its flow type and cleaned label; false when it is no known pair.
bool DecodeNodeShape(std::string_view aShapeText, TKELFlowType& aShape, std::string& aLabel);
// The alternatives of the node shape syntax, as one regular-expression group body.
std::string_view NodeShapePattern();

// Sequence statements: participants, messages and notes.
bool ReadSequenceLine(std::string_view aLine, TLVXDiagramModel& aModel);

void ReportUnsupported(TLVXDiagramModel& aModel, const TSourceLine& aLine);
void ReportUnrecognized(TLVXDiagramModel& aModel, const TSourceLine& aLine);

// Blank lines and "%%" comments need no reading; accessibility and styling
// statements are reported as not rendered. True when the line is done with.
bool SkipCommonLine(const TSourceLine& aLine, std::string_view aTrimmed, TLVXDiagramModel& aModel);

// The statement lines of a body, for a range-for: the header, blank lines,
// comments and styling statements are passed over (the last reported as not
// rendered) as the loop reaches them, so diagnostics stay in line order.
class TStatements {
public:
    TStatements(const TMermaidBody& aBody, TLVXDiagramModel& aModel) : fBody(aBody), fModel(aModel) {}

    class iterator {
    public:
        iterator(const TStatements* aOwner, std::size_t aIndex) : fOwner(aOwner), fIndex(aIndex) { Settle(); }
        const TSourceLine& operator*() const { return fOwner->fBody.Lines[fIndex]; }
        iterator& operator++() {
            ++fIndex;
            Settle();
            return *this;
        }
        bool operator!=(const iterator& aOther) const { return fIndex != aOther.fIndex; }

    private:
        void Settle();
        const TStatements* fOwner;
        std::size_t fIndex;
    };

    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, fBody.Lines.size()}; }

private:
    const TMermaidBody& fBody;
    TLVXDiagramModel& fModel;
};

// "title text" (or "title: text") sets the title, label-cleaned unless
// aClean is false; false for any other line.
bool ReadTitleLine(std::string_view aTrimmed, TLVXDiagramModel& aModel, bool aClean = true);

// Comma- (or other) separated items, each trimmed; empty items are kept.
std::vector<std::string_view> SplitFields(std::string_view aText, char aSeparator);

// Invented node identifiers: a prefix and a running number from 1.
class TIdSequence {
public:
    explicit TIdSequence(std::string aPrefix) : fPrefix(std::move(aPrefix)) {}
    std::string Next() { return fPrefix + std::to_string(++fCount); }
    int Count() const { return fCount; }

private:
    std::string fPrefix;
    int fCount = 0;
};

// Parents by indentation: the parent of a line is the nearest line above
// with a smaller indentation.
class TIndentTree {
public:
    // The parent's identifier for a line of this indentation ("" for a root);
    // the line's own node must be entered with Push afterwards.
    std::string ParentFor(std::size_t aIndent);
    void Push(std::size_t aIndent, std::string aID) { fStack.emplace_back(aIndent, std::move(aID)); }

private:
    std::vector<std::pair<std::size_t, std::string>> fStack;
};

// Leading spaces and tabs.
std::size_t IndentOf(std::string_view aLine);

void ReadStateDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadClassDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadMindMap(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadErDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadRequirementDiagram(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadGitGraph(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadTimeline(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadJourney(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadC4(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadPie(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadSankey(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadPacket(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadKanban(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadArchitecture(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadTreemap(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadBlock(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadQuadrantChart(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadXyChart(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadRadar(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadVenn(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadIshikawa(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadTreeView(const TMermaidBody& aBody, TLVXDiagramModel& aModel);
void ReadGantt(const TMermaidBody& aBody, TLVXDiagramModel& aModel);

}  // namespace Kel::Diagramparsers::detail
