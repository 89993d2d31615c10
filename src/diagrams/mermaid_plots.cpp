/*
 * Maps the Mermaid chart kinds that plot values (quadrant, XY and radar charts) onto flowchart
 * nodes and edges. Each reader first collects its items in a local vector while reading the
 * statements. It adds the nodes only after the loop, so labels and a title written later in the
 * text are known when the nodes are made. The quadrant chart hangs each point under the quadrant
 * its coordinates fall in. The XY and radar charts hang every axis, series, curve or limit under
 * one root node named after the title. ListText and Number are the shared helpers for value lists
 * and coordinates.
 */
#include <array>
#include <charconv>
#include <optional>

#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

namespace {
using Kel::F2d::TKELFlowType;

// Values inside square brackets, written back with one blank after each comma.
std::string ListText(std::string_view aList) {
    std::string text;
    // Rejoins the fields that SplitFields returns with a comma and a blank, so jan,feb becomes
    // jan, feb.
    for (const std::string_view item : SplitFields(aList, ',')) {
        if (!text.empty()) text += ", ";
        text += item;
    }
    return text;
}

double Number(std::string_view aText) {
    double value = 0;
    // from_chars leaves value at 0 when the text does not begin with a number. The callers pass
    // only the digits their regex matched.
    std::from_chars(aText.data(), aText.data() + aText.size(), value);
    return value;
}

}  // namespace

void ReadQuadrantChart(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kQuadrant(R"(^quadrant-([1-4])\s+(.+)$)");
    static const TRegex kAxis(R"(^(x-axis|y-axis)\s+(.+)$)");
    // Name: [x, y], where each coordinate is digits with an optional fraction, followed by any
    // radius, color, stroke-color or stroke-width settings, which are accepted and then dropped.
    static const TRegex kPoint(
        R"(^(.+):\s*+\[\s*+([0-9]+(?:\.[0-9]+)?)\s*+,\s*+([0-9]+(?:\.[0-9]+)?)\s*+\](?:\s++(?:radius|color|stroke-color|stroke-width)\s*+:\s*+\S++)*+$)");
    static const TRegex kPointClass(R"(:::[\w-]+$)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    // The default labels stand until a quadrant-N line replaces them, which may happen anywhere in
    // the text.
    std::array<std::string, 4> quadrants{"Quadrant 1", "Quadrant 2", "Quadrant 3", "Quadrant 4"};
    std::optional<std::string> xAxis;
    std::optional<std::string> yAxis;
    struct TPoint {
        std::string Text;
        int Quadrant;
    };
    std::vector<TPoint> points;
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) continue;
        if (kQuadrant.Search(line, &m)) {
            // The regex allows only 1 to 4, so the digit minus '1' indexes 0 to 3.
            quadrants[static_cast<std::size_t>(m.Group(1)[0] - '1')] = CleanMermaidLabel(m.Group(2));
        } else if (kAxis.Search(line, &m)) {
            (m.Group(1) == "x-axis" ? xAxis : yAxis) = CleanMermaidLabel(m.Group(2));
        } else if (kPoint.Search(line, &m)) {
            // A :::class at the end of the name is removed before cleaning.
            const std::string name = CleanMermaidLabel(kPointClass.ReplaceAll(m.Group(1), ""));
            const double x = Number(m.Group(2));
            const double y = Number(m.Group(3));
            // Quadrant 1 is the upper right, then counter-clockwise.
            const int quadrant = y >= 0.5 ? (x >= 0.5 ? 1 : 2) : (x >= 0.5 ? 4 : 3);
            // The coordinates are shown as written, so 0.30 stays 0.30.
            points.push_back({name + " [" + m.Str(2) + ", " + m.Str(3) + "]", quadrant});
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
    // Quadrant nodes are added before any point, so each point's edge targets a quadrant_N node
    // that already exists.
    for (std::size_t q = 0; q < quadrants.size(); ++q)
        aModel.AddNode("quadrant_" + std::to_string(q + 1), quadrants[q], TKELFlowType::ftPredefined,
                       true, 0, 0, false);
    // Each axis node appears only when its axis line was given.
    if (xAxis) aModel.AddNode("quadrant_x_axis", *xAxis, TKELFlowType::ftData, true, 0, 0, false);
    if (yAxis) aModel.AddNode("quadrant_y_axis", *yAxis, TKELFlowType::ftData, true, 0, 0, false);
    TIdSequence ids("quadrant_point_");
    for (const TPoint& point : points) {
        const std::string id = ids.Next();
        aModel.AddNode(id, point.Text, TKELFlowType::ftEllipse, true, 0, 0, false);
        aModel.AddEdge("quadrant_" + std::to_string(point.Quadrant), id, "", false,
                       TKELDiagEdgeArrow::eaNone);
    }
}

void ReadXyChart(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kAxis(R"(^(x-axis|y-axis)\s+(.+)$)");
    static const TRegex kSeries(R"re(^(bar|line)\s*(?:"([^"]+)"\s*)?\[([^\]]+)\]$)re");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    struct TChild {
        std::string ID;
        std::string Text;
        TKELFlowType Shape;
    };
    std::vector<TChild> children;
    TIdSequence series("xy_series_");
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) continue;
        if (kAxis.Search(line, &m)) {
            const bool x = m.Group(1) == "x-axis";
            // x-axis "Title" [a, b] or y-axis "Title" 0 --> 100: the title on
            // a line of its own above the categories or the range.
            static const TRegex kAxisTitle(R"re(^"([^"]*)"\s*(.*)$)re");
            std::string_view spec = Trim(m.Group(2));
            std::string text;
            TRegexMatch t;
            // For x-axis "Month" [jan,feb], the title Month is taken and spec becomes [jan,feb].
            // Without a leading quote, the whole spec is the range.
            if (kAxisTitle.Search(spec, &t)) {
                text = CleanMermaidLabel(t.Group(1));
                spec = Trim(t.Group(2));
            }
            std::string range(spec);
            // A bracketed category list is re-spaced, while a range such as 0 --> 100 is kept as
            // written.
            if (range.starts_with("[") && range.ends_with("]"))
                range = "[" + ListText(std::string_view(range).substr(1, range.size() - 2)) + "]";
            // The title and the range go on separate lines, giving Month\r\n[jan, feb] for the
            // example.
            if (!range.empty()) text += (text.empty() ? "" : "\r\n") + range;
            children.push_back({x ? "xy_x_axis" : "xy_y_axis", std::move(text), TKELFlowType::ftData});
        } else if (kSeries.Search(line, &m)) {
            std::string text = m.Str(1);
            // The kind comes first, then the optional name, then the values on a second line: bar
            // "Revenue" [1,2] gives bar Revenue\r\n1, 2.
            if (m.Matched(2)) text += " " + CleanMermaidLabel(m.Group(2));
            text += "\r\n" + ListText(m.Group(3));
            children.push_back({series.Next(), std::move(text), TKELFlowType::ftProcess});
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
    // Added after the loop so that a title line anywhere in the text names the root.
    aModel.AddNode("xy_root", aModel.Title().empty() ? "XY chart" : aModel.Title(),
                   TKELFlowType::ftEllipse, true, 0, 0, false);
    for (const TChild& child : children) {
        aModel.AddNode(child.ID, child.Text, child.Shape, true, 0, 0, false);
        aModel.AddEdge("xy_root", child.ID, "", false, TKELDiagEdgeArrow::eaArrow);
    }
}

void ReadRadar(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kAxis(R"(^axis\s+(.+)$)");
    static const TRegex kAxisItem(R"re(^([\w.-]+)(?:\["([^"]+)"\])?$)re");
    static const TRegex kCurve(R"re(^curve\s+([\w.-]+)(?:\["([^"]+)"\])?\s*\{([^}]+)\}$)re");
    static const TRegex kLimit(R"(^(min|max)\s+(.+)$)");
    static const TRegex kOption(R"(^(?:ticks|showLegend|graticule)\b)");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    // EdgeText and Dotted go to the edge from the root: curves get the label curve, and limits get
    // the flag set.
    struct TChild {
        std::string ID;
        std::string Text;
        TKELFlowType Shape;
        std::string EdgeText;
        bool Dotted;
    };
    std::vector<TChild> children;
    TIdSequence axes("radar_axis_");
    TIdSequence curves("radar_curve_");
    TIdSequence limits("radar_limit_");
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        // The ticks, showLegend and graticule options are skipped without a report.
        if (ReadTitleLine(line, aModel) || kOption.IsMatch(line))
            continue;
        if (kAxis.Search(line, &m)) {
            // Axis items are separated by commas outside their ["labels"].
            const std::string_view items = m.Group(1);
            std::size_t start = 0;
            bool quoted = false;
            // k runs up to items.size() inclusive so that the last item, which has no comma after
            // it, is taken too. In a["Alpha, A"], b the comma inside quotes is passed over,
            // leaving two items.
            for (std::size_t k = 0; k <= items.size(); ++k) {
                if (k < items.size() && items[k] == '"') quoted = !quoted;
                if (k < items.size() && (quoted || items[k] != ',')) continue;
                TRegexMatch item;
                const std::string_view text = Trim(items.substr(start, k - start));
                start = k + 1;
                // An item that is not a name with an optional ["label"] is dropped without a
                // report.
                if (!kAxisItem.Search(text, &item)) continue;
                children.push_back({axes.Next(),
                                    item.Matched(2) ? CleanMermaidLabel(item.Group(2)) : item.Str(1),
                                    TKELFlowType::ftData, "", false});
            }
        } else if (kCurve.Search(line, &m)) {
            const std::string name = m.Matched(2) ? CleanMermaidLabel(m.Group(2)) : m.Str(1);
            children.push_back({curves.Next(), name + "\r\n" + ListText(m.Group(3)),
                                TKELFlowType::ftPreparation, "curve", false});
        } else if (kLimit.Search(line, &m)) {
            // min 0 becomes a node with the text min 0.
            children.push_back({limits.Next(), m.Str(1) + " " + std::string(Trim(m.Group(2))),
                                TKELFlowType::ftPredefined, "", true});
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
    aModel.AddNode("radar_root", aModel.Title().empty() ? "Radar chart" : aModel.Title(),
                   TKELFlowType::ftEllipse, true, 0, 0, false);
    for (const TChild& child : children) {
        aModel.AddNode(child.ID, child.Text, child.Shape, true, 0, 0, false);
        aModel.AddEdge("radar_root", child.ID, child.EdgeText, child.Dotted, TKELDiagEdgeArrow::eaNone);
    }
}

}  // namespace Kel::Diagramparsers::detail
