// Diagrams laid out by the host's loader, checked as drawings and as SVG:
// the SVG is well-formed and rsvg-convert renders it, every node's text is
// in its shape exactly once and fits it, no boxes overlap, no link runs
// through a box, and every link ends on the connection points it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "document/base_label.h"
#include "document/measure.h"
#include "host/diagram_loader.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "host/utf8_text.h"
#include "items/flow/base_flow.h"
#include "items/links/base_link.h"
#include "items/lines/base_line.h"
#include "items/lines/base_polyline.h"
#include "items/text/base_para.h"
#include "render_support.h"

namespace {

using Kel::Base::TLVXBaseFlow;
using Kel::Text::TLVXBasePara;
using Kel::F2d::TKELFlowType;
using Kel::F2d::TLVXBaseLink;
using Kel::Types::TKELTermType;
using namespace Kel::Testing::DiagramRender;

// Collects the document's items of type T by dynamic_cast, in the document's order; the sequence
// test indexes the result and relies on that order.
template <class T>
std::vector<T*> ItemsOf(const Kel::Base::TLVXBaseLabel& document) {
    std::vector<T*> found;
    for (const auto& item : document.Items())
        if (auto* t = dynamic_cast<T*>(item.get())) found.push_back(t);
    return found;
}

// The characters from ... to (1-based, both included) without line breaks.
std::string LineText(const std::string& text, std::int32_t from, std::int32_t to) {
    std::string out;
    // Counts code points, not bytes: DecodeUtf8At yields each character's code and byte length, so
    // the 1-based positions of TextPoints select whole UTF-8 sequences; for example, 2 to 3 on
    // "Ünï" copies the bytes of "nï".
    std::int32_t position = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = Kel::Host::DecodeUtf8At(text, i);
        ++position;
        if (position >= from && position <= to && c.code != U'\r' && c.code != U'\n') out += text.substr(i, c.length);
        i += c.length;
    }
    return out;
}

// A text without its blanks and line breaks: what must be drawn of it.
std::string Ink(const std::string& text) {
    // Only ASCII blanks, tabs and line breaks are dropped, so texts that differ only in where
    // their lines break or their blanks fall compare equal.
    std::string ink;
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') ink += c;
    return ink;
}

bool Overlap(const TLVXBaseFlow& a, const TLVXBaseFlow& b) {
    const auto p = a.Box();
    const auto q = b.Box();
    // The comparisons are strict, so boxes that share only an edge do not overlap: x ranges 0..10
    // and 10..20 give 10 > 10, which is false.
    return std::min(p.x2, q.x2) > std::max(p.x1, q.x1) && std::min(p.y2, q.y2) > std::max(p.y1, q.y1);
}

// Whether the segment passes through the inside of the box shrunk by 1 mm.
bool Crosses(const Kel::Types::TKELPto& a, const Kel::Types::TKELPto& b, const TLVXBaseFlow& flow) {
    auto box = flow.Box();
    // 1000 base units is 1 mm; shrinking the box keeps a link that runs along a box edge from
    // counting as a crossing.
    const double x1 = static_cast<double>(box.x1 + 1000), x2 = static_cast<double>(box.x2 - 1000);
    const double y1 = static_cast<double>(box.y1 + 1000), y2 = static_cast<double>(box.y2 - 1000);
    // Clip the segment to the box (Liang-Barsky).
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(b.bX - a.bX), dy = static_cast<double>(b.bY - a.bY);
    // For the left, right, top and bottom edges in turn, p is the direction component that leads
    // out across that edge and q is the room between the start point and that edge.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(a.bX) - x1, x2 - static_cast<double>(a.bX),
                         static_cast<double>(a.bY) - y1, y2 - static_cast<double>(a.bY)};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: lying outside it means no crossing at all, and lying inside means
        // this edge puts no limit on t.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Entering edges raise the latest entry t0; leaving edges lower the earliest exit t1.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    // A piece of the segment with positive length must lie inside; a touch at a single point,
    // where t0 == t1, does not count.
    return t0 < t1;
}

void ExpectTextFits(const TLVXBaseFlow& flow) {
    const auto box = flow.Box();
    const auto font = Kel::Host::FlowFont(flow);
    // Measures each laid-out line with the host's default measurer and the flow's font, then
    // requires its baseline box, x from BaseX to BaseX + width and y from BaseY - ascent to BaseY
    // + descent, to lie within the shape's box.
    for (const auto& line : flow.TextPoints()) {
        const auto text = LineText(flow.GetText(), line.FromPos, line.ToPos);
        const auto e = Kel::Host::DefaultTextMeasurer().Measure(text, font);
        SCOPED_TRACE(text);
        EXPECT_GE(line.BaseX, box.x1);
        EXPECT_LE(line.BaseX + e.width, box.x2);
        EXPECT_GE(line.BaseY - e.ascent, box.y1);
        EXPECT_LE(line.BaseY + e.descent, box.y2);
        if (flow.GetFlowType() == TKELFlowType::ftDecision) {
            // Every corner of the line inside the diamond.
            const double cx = (box.x1 + box.x2) / 2.0, cy = (box.y1 + box.y2) / 2.0;
            // |x - cx|/hw + |y - cy|/hh <= 1 is the filled diamond through the midpoints of the
            // box's edges; each corner of the line's box is tested, with 1e-9 allowed for
            // rounding.
            const double hw = box.W() / 2.0, hh = box.H() / 2.0;
            for (double x : {double(line.BaseX), double(line.BaseX + e.width)})
                for (double y : {double(line.BaseY - e.ascent), double(line.BaseY + e.descent)})
                    EXPECT_LE(std::abs(x - cx) / hw + std::abs(y - cy) / hh, 1.0 + 1e-9);
        }
    }
}

void ExpectLinkOnPositions(Kel::Base::TLVXBaseLabel& document, const TLVXBaseLink& link) {
    // Both ends must resolve to flow shapes; a failed ASSERT returns from this helper only, not
    // from the test that calls it.
    auto* from = dynamic_cast<TLVXBaseFlow*>(document.SearchItem(link.GetFromID()));
    auto* to = dynamic_cast<TLVXBaseFlow*>(document.SearchItem(link.GetToID()));
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    EXPECT_TRUE(from->HasLinkPosition(link.GetFromIndex())) << link.GetFromIndex();
    EXPECT_TRUE(to->HasLinkPosition(link.GetToIndex())) << link.GetToIndex();
    // The link's start and end must equal the shapes' connection points exactly, with no offset.
    const auto s = from->LinkPoint(link.GetFromIndex());
    const auto e = to->LinkPoint(link.GetToIndex());
    EXPECT_EQ(link.StartPoint(), (Kel::Types::TKELPto{s.X, s.Y}));
    EXPECT_EQ(link.EndPoint(), (Kel::Types::TKELPto{e.X, e.Y}));
}

// Every check of a finished drawing; `name` names the rendered PNG.
void ExpectCleanDrawing(TLoaded& loaded, const std::string& name) {
    // Asserted first because everything below reads loaded.document.
    ASSERT_TRUE(loaded.built);
    auto& document = *loaded.document;
    EXPECT_EQ(document.GetEditorMode(), Kel::Types::TKELEditorMode::emFlowChart);

    // Each node has its own shape carrying its text; so has each participant
    // (found by its text: the model keeps item numbers for nodes only).
    const auto flows = ItemsOf<TLVXBaseFlow>(document);
    std::vector<std::pair<const TLVXBaseFlow*, std::string>> named;
    // Nodes are found through the model's mapping from node ID to item ID.
    for (const auto& n : loaded.model->Nodes()) {
        SCOPED_TRACE(n.ID);
        auto* flow = dynamic_cast<TLVXBaseFlow*>(document.SearchItem(loaded.model->GetNodeInId(n.ID)));
        ASSERT_NE(flow, nullptr);
        named.emplace_back(flow, n.Text);
    }
    for (const auto& p : loaded.model->Participants()) {
        SCOPED_TRACE(p.ID);
        std::vector<const TLVXBaseFlow*> same;
        // Participants have no item numbers, so each must match exactly one shape by its display
        // text; a second shape with the same text fails the ASSERT.
        for (const auto* flow : flows)
            if (flow->GetText() == p.Display) same.push_back(flow);
        ASSERT_EQ(same.size(), 1u);
        named.emplace_back(same[0], p.Display);
    }
    ASSERT_FALSE(named.empty());
    // Lines are joined with a blank and then compared without blanks, so every non-blank character
    // must be laid out exactly once and in order.
    for (const auto& [flow, text] : named) {
        SCOPED_TRACE(text);
        EXPECT_EQ(flow->GetText(), text);
        std::string laid;
        for (const auto& line : flow->TextPoints())
            laid += (laid.empty() ? "" : " ") + LineText(flow->GetText(), line.FromPos, line.ToPos);
        EXPECT_EQ(Ink(laid), Ink(text));
    }

    for (const auto* flow : flows) ExpectTextFits(*flow);
    // Each pair is checked once, with i < j.
    for (std::size_t i = 0; i < flows.size(); ++i)
        for (std::size_t j = i + 1; j < flows.size(); ++j)
            EXPECT_FALSE(Overlap(*flows[i], *flows[j])) << flows[i]->GetText() << " / " << flows[j]->GetText();

    // Edge labels and message texts are paragraphs: each shows its whole
    // text and stays off the nodes.
    const auto labels = ItemsOf<TLVXBasePara>(document);
    for (const auto* label : labels) {
        SCOPED_TRACE(label->GetText());
        std::string laid;
        // Paragraph lines are joined with nothing between them; Ink drops the blanks in any case.
        for (const auto& line : label->TextPoints()) laid += LineText(label->GetText(), line.FromPos, line.ToPos);
        EXPECT_EQ(Ink(laid), Ink(label->GetText()));
        const auto& b = label->BoundsRect();
        for (const auto* flow : flows) {
            const auto f = flow->Box();
            // The same strict overlap test as Overlap, applied to the paragraph's bounds.
            EXPECT_FALSE(std::min(b.Right, f.x2) > std::max(b.Left, f.x1) &&
                         std::min(b.Bottom, f.y2) > std::max(b.Top, f.y1))
                << "over " << flow->GetText();
        }
    }

    for (const auto* link : ItemsOf<TLVXBaseLink>(document)) {
        ExpectLinkOnPositions(document, *link);
        const auto path = link->PathPoints();
        for (const auto* flow : flows) {
            // The link's own end shapes are skipped, since its path starts and ends on them.
            if (flow->GetInID() == link->GetFromID() || flow->GetInID() == link->GetToID()) continue;
            if (flow->GetBasePenWidth() == 0 || (flow->GetColor() >> 24) == 0) continue;  // labels sit on links
            // Each pair of consecutive path points is one straight piece of the link.
            for (std::size_t k = 0; k + 1 < path.size(); ++k)
                EXPECT_FALSE(Crosses(path[k], path[k + 1], *flow)) << "a link runs through " << flow->GetText();
        }
    }

    // The SVG: well-formed, every laid-out line once, and rsvg-convert draws it.
    const std::string svg = document.RenderSVG();
    // Both are counted as multisets, so a line that is missing from the SVG, drawn twice or drawn
    // with other text fails; flow lines and paragraph lines share one count.
    std::map<std::string, int> inSvg, laidOut;
    for (const auto& e : ParseSvg(svg))
        if (e.name == "text") ++inSvg[e.text];
    for (const auto* flow : flows)
        for (const auto& line : flow->TextPoints()) ++laidOut[LineText(flow->GetText(), line.FromPos, line.ToPos)];
    for (const auto* label : labels)
        for (const auto& line : label->TextPoints()) ++laidOut[LineText(label->GetText(), line.FromPos, line.ToPos)];
    EXPECT_EQ(inSvg, laidOut);
    // The PNG is named after the case and written to the test's temporary directory.
    EXPECT_TRUE(RendersWithRsvg(svg, testing::TempDir() + "diagram_" + name + ".png"));
}

// Runs each example file through the full set of checks; the parameter is the file name.
class ExampleDiagram : public testing::TestWithParam<const char*> {};

TEST_P(ExampleDiagram, RendersAsACleanDrawing) {
    auto loaded = LoadFile(std::string(LAVIX_EXAMPLES "/diagrams/") + GetParam());
    ExpectCleanDrawing(loaded, GetParam());
}

// gtest parameter names allow only letters, digits and underscores, so each dot becomes an
// underscore: order_flow.mmd becomes order_flow_mmd.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleDiagram,
                         testing::Values("order_flow.mmd", "login_sequence.mmd", "release_activity.puml",
                                         "project_mindmap.mmd"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(DiagramLoader, AwkwardDiagramsStillDrawCleanly) {
    const char* texts[] = {
        // loops, a node linked to itself, the same edge twice, a cycle back to the start
        "flowchart TD\n  a[Start] --> b{Again?}\n  b -->|yes| a\n  b --> b\n  b --> c[End]\n  b --> c\n",
        // line breaks in labels, a very long word, texts outside ASCII, an empty label
        "flowchart LR\n  a[\"first line<br>second line\"] --> b[Pneumonoultramicroscopicsilicovolcanoconiosis"
        "Pneumonoultramicroscopicsilicovolcanoconiosis]\n  b -- \"Ünïcødé → ok\" --> c((ø))\n  c --> d[\" \"]\n",
        // every shape the Mermaid reader knows
        "flowchart TD\n  a([t]) --> b[[p]] --> c[(d)] --> e(((e))) --> f((s)) --> g{{h}}\n"
        "  g --> h[/m\\] --> i[/io/] --> j>flag] --> k{q}\n",
        // a participant that only receives, a note over two, a message to oneself first
        "sequenceDiagram\n  A->>A: self\n  A->>B: hi\n  Note over A,B: both\n  Note left of A: left\n",
        "@startmindmap\n* root\n** a\n*** a1\n** b\n@endmindmap\n",
    };
    // Numbers the PNGs awkward0 to awkward4.
    int i = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto loaded = LoadText(text);
        ExpectCleanDrawing(loaded, "awkward" + std::to_string(i++));
    }
}

TEST(DiagramLoader, RegisteredHookLoadsTextIntoTheDocument) {
    // Installs the host's loader as the hook that LoadFromDiagramText calls; the last line of the
    // test clears it again so that later tests start without it.
    Kel::Host::RegisterDiagramLoader();
    Kel::Host::THostLabel document;
    ASSERT_TRUE(document.LoadFromDiagramText("flowchart LR\n  a[Draft] --> b[Review]\n"));
    const auto flows = ItemsOf<TLVXBaseFlow>(document);
    const auto links = ItemsOf<TLVXBaseLink>(document);
    ASSERT_EQ(flows.size(), 2u);
    ASSERT_EQ(links.size(), 1u);
    // Left to right: out of the right side, into the left side.
    EXPECT_EQ(links[0]->GetFromIndex(), 7);
    EXPECT_EQ(links[0]->GetToIndex(), 15);
    EXPECT_EQ(links[0]->GetToType(), TKELTermType::ttFillArrow);
    EXPECT_LT(flows[0]->Box().x2, flows[1]->Box().x1);
    // The label holds the diagram with a margin.
    for (const auto* flow : flows) {
        // 10000 base units is a 10 mm margin on every side within the document's measure.
        EXPECT_GE(flow->Box().x1, 10000);
        EXPECT_GE(flow->Box().y1, 10000);
        EXPECT_LE(flow->Box().x2 + 10000, document.Measure().fWidth);
        EXPECT_LE(flow->Box().y2 + 10000, document.Measure().fHeight);
    }
    Kel::Diagramparsers::KELSetDiagramLoader({});
}

TEST(DiagramLoader, NothingToDrawLeavesTheDocumentAlone) {
    // An empty text, a header alone, a comment alone and an empty PlantUML block hold no nodes.
    for (const char* text : {"", "flowchart TD\n", "%% only a comment\n", "@startuml\n@enduml\n"}) {
        SCOPED_TRACE(text);
        auto loaded = LoadText(text);
        EXPECT_FALSE(loaded.built);
        EXPECT_EQ(loaded.document->GetItemsCount(), 0);
        // The mode is not switched either: it stays emLabelling rather than emFlowChart.
        EXPECT_EQ(loaded.document->GetEditorMode(), Kel::Types::TKELEditorMode::emLabelling);
    }
}

TEST(DiagramLoader, EdgeKindsBecomeTerminatorsAndDashes) {
    auto loaded = LoadText("flowchart TD\n  a --o b\n  a -.-> c\n  a --x d\n  a --- e\n  a <--> f\n");
    ASSERT_TRUE(loaded.built);
    // Keyed by target text, since each edge in the input goes to a different node.
    std::map<std::string, const TLVXBaseLink*> byTarget;
    for (const auto* link : ItemsOf<TLVXBaseLink>(*loaded.document)) {
        auto* to = dynamic_cast<TLVXBaseFlow*>(loaded.document->SearchItem(link->GetToID()));
        ASSERT_NE(to, nullptr);
        byTarget[to->GetText()] = link;
    }
    struct Case {
        const char* target;
        TKELTermType from, to;
        bool dashed;
    };
    // In input order the edges are --o, -.->, --x, --- and <-->: only the last has a head at its
    // start, and only the dotted one has a line that is not solid.
    for (const Case c : {Case{"b", TKELTermType::ttNone, TKELTermType::ttCircle, false},
                         Case{"c", TKELTermType::ttNone, TKELTermType::ttFillArrow, true},
                         Case{"d", TKELTermType::ttNone, TKELTermType::ttCross, false},
                         Case{"e", TKELTermType::ttNone, TKELTermType::ttNone, false},
                         Case{"f", TKELTermType::ttFillArrow, TKELTermType::ttFillArrow, false}}) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(byTarget.count(c.target), 1u);
        const auto* link = byTarget[c.target];
        EXPECT_EQ(link->GetFromType(), c.from);
        EXPECT_EQ(link->GetToType(), c.to);
        EXPECT_EQ(link->GetLineType() != Kel::Types::TKELineType::iiSolid, c.dashed);
    }
}

TEST(DiagramLoader, AnInvisibleLinkPlacesItsNodesButIsNotDrawn) {
    // Without the ~~~ the two chains would stand side by side; with it the
    // second follows the first, as Mermaid lays it out.
    auto loaded = LoadText("flowchart LR\n  a --> b\n  c --> d\n  b ~~~ c\n");
    ASSERT_TRUE(loaded.built);
    // Three edges in the text, but only two drawn links; the ~~~ edge still counts for placement.
    EXPECT_EQ(ItemsOf<TLVXBaseLink>(*loaded.document).size(), 2u);
    std::map<std::string, const TLVXBaseFlow*> byText;
    for (const auto* flow : ItemsOf<TLVXBaseFlow>(*loaded.document)) byText[flow->GetText()] = flow;
    ASSERT_EQ(byText.size(), 4u);
    // The layout runs left to right, so c must lie wholly to the right of b.
    EXPECT_GT(byText["c"]->BoundsRect().Left, byText["b"]->BoundsRect().Right) << "c placed after b";
}

TEST(DiagramLoader, EdgeTextsAreBareLabelsBesideTheirLinks) {
    // Two edges carry texts, "not yet" and "yes"; the w --> q edge closes a cycle back to the
    // decision.
    auto loaded = LoadText("flowchart TD\n  q{Ready?} -->|not yet| w[Wait]\n  w --> q\n  q -->|yes| go[Go]\n");
    ASSERT_TRUE(loaded.built);
    std::vector<std::string> texts;
    for (const auto* label : ItemsOf<TLVXBasePara>(*loaded.document)) {
        texts.push_back(label->GetText());
        EXPECT_EQ(label->GetColor() >> 24, 0u) << "a label has no visible outline";
        EXPECT_EQ(label->GetBackColor(), Kel::Types::kOpaqueWhite);
        EXPECT_TRUE(label->GetFilled()) << "its ground interrupts the link beneath";
        EXPECT_EQ(label->GetHorzAlign(), Kel::Types::TKELHorzAlign::haCenter);
    }
    // Sorted, because the order of the paragraphs in the document is not what is being checked.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"not yet", "yes"}));
    for (const auto* flow : ItemsOf<TLVXBaseFlow>(*loaded.document))
        EXPECT_NE(flow->GetText(), "yes") << "labels are no longer flow shapes";
    // The cycle's link back to the decision still ends on connection points.
    for (const auto* link : ItemsOf<TLVXBaseLink>(*loaded.document)) ExpectLinkOnPositions(*loaded.document, *link);
}

TEST(DiagramLoader, ADrawingWithItemsGetsTheDiagramBelowThem) {
    Kel::Host::THostLabel document;
    // The existing line reaches y = 80000; the diagram must start a 10 mm gap below it.
    document.NewLine(0, 0, 100000, 80000);
    auto model = Kel::Diagramparsers::KELParseDiagram("flowchart TD\n a --> b\n", Kel::Diagramparsers::TKELDiagramFormat::dgMermaid);
    // Loads a parsed model directly, without going through the registered hook.
    ASSERT_TRUE(Kel::Host::LoadDiagramModel(document, *model));
    for (const auto* flow : ItemsOf<TLVXBaseFlow>(document)) EXPECT_GE(flow->Box().y1, 80000 + 10000);
}

TEST(DiagramLoader, OneDiagramIsOneUndoStep) {
    auto loaded = LoadText("flowchart TD\n a --> b --> c\n");
    ASSERT_TRUE(loaded.built);
    ASSERT_GT(loaded.document->GetItemsCount(), 0);
    // One Undo removes every item of the diagram, so the loader records it as a single step.
    loaded.document->Undo();
    EXPECT_EQ(loaded.document->GetItemsCount(), 0);
}

TEST(DiagramLoader, SequenceDiagramsDrawLifelinesMessagesAndNotes) {
    auto loaded = LoadText(
        "sequenceDiagram\n  participant A as Alice\n  participant B as Bob\n  A->>B: Hello\n"
        "  B-->>A: Hi\n  B->>B: Think\n  Note right of B: a note\n  A-xB: Bye\n");
    ASSERT_TRUE(loaded.built);
    auto& document = *loaded.document;
    const auto lifelines = ItemsOf<Kel::Base::TLVXBaseLine>(document);
    // One dashed lifeline per participant.
    ASSERT_EQ(lifelines.size(), 2u);
    for (const auto* line : lifelines) EXPECT_NE(line->GetLineType(), Kel::Types::TKELineType::iiSolid);
    const auto messages = ItemsOf<Kel::Base::TLVXBasePolyLine>(document);
    ASSERT_EQ(messages.size(), 4u);
    // Expected heads in message order: ->> and -->> give filled arrows, -x gives a cross.
    const TKELTermType heads[] = {TKELTermType::ttFillArrow, TKELTermType::ttFillArrow, TKELTermType::ttFillArrow,
                                  TKELTermType::ttCross};
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i]->GetToType(), heads[i]);
        // Each message starts at a greater y than the one before it, following the order of the
        // text.
        if (i > 0) EXPECT_GT(messages[i]->Points().front().bY, messages[i - 1]->Points().front().bY);
    }
    EXPECT_NE(messages[1]->GetLineType(), Kel::Types::TKELineType::iiSolid);  // the dotted reply
    std::vector<std::string> texts;
    for (const auto* label : ItemsOf<TLVXBasePara>(document)) texts.push_back(label->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"Hello", "Hi", "Think", "Bye"})) << "message texts are paragraphs";
    // The self message B->>B is the third one.
    EXPECT_EQ(messages[2]->Points().size(), 4u);                              // to oneself: a loop
    int notes = 0;
    for (const auto* flow : ItemsOf<TLVXBaseFlow>(document))
        if (flow->GetText() == "a note") {
            ++notes;
            // Notes are drawn as document shapes.
            EXPECT_EQ(flow->GetFlowType(), TKELFlowType::ftDocument);
        }
    EXPECT_EQ(notes, 1);
}

}  // namespace
