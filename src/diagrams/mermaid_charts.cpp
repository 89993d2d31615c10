/*
 * Reads four Mermaid chart kinds into left-to-right flow charts. Pie slices become ellipses linked
 * to one root node, sankey CSV rows become labelled edges between nodes created once per name,
 * packet fields become a chain of data nodes that each show a bit range, and venn sets become
 * ellipses linked to a node for each union. Node ids are generated from fixed prefixes, so the
 * names as written appear only in node text. Lines that match no form are reported as
 * unrecognized.
 */
#include "diagrams/mermaid_readers.h"
#include "diagrams/regex.h"

#include <algorithm>
#include <map>

namespace Kel::Diagramparsers::detail {

namespace {
using Kel::F2d::TKELFlowType;

// One CSV row as the sankey diagram writes it: double quotes protect commas,
// and a doubled quote inside them is a quote.
std::vector<std::string> CsvFields(std::string_view aLine) {
    // The first field exists before any character is read, so an empty line yields one empty field
    // and a line with n separating commas yields n+1 fields.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < aLine.size(); ++i) {
        const char c = aLine[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote, so "say ""hi""" gives: say "hi".
            // A quote in the middle of a field opens quoting too, so a"b,c"d is the single field
            // ab,cd. A quote that is never closed takes the rest of the line.
            if (c == '"' && i + 1 < aLine.size() && aLine[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    // Trimming runs after unquoting, so spaces inside quotes at the ends of a field are lost as
    // well.
    for (std::string& f : fields) f = std::string(Trim(f));
    return fields;
}

}  // namespace

void ReadPie(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // The header line is matched on its own because "pie title X" carries the title on that line.
    static const TRegex kHeader(R"(^pie(?:\s+showData)?(?:\s+title\s+(.+))?$)");
    // A value is digits with an optional fraction after "." or ",", and the text of the value is
    // kept exactly as written.
    static const TRegex kSlice(R"re(^"([^"]+)"\s*:\s*([0-9]+(?:[.,][0-9]+)?)$)re");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    // The root shows the title, which may come after the slices: the nodes are
    // added once everything is read.
    std::vector<std::string> slices;
    TRegexMatch m;
    if (kHeader.Search(Trim(aBody.Lines[aBody.HeaderIndex].Text), &m) && m.Matched(1))
        aModel.SetTitle(CleanMermaidLabel(m.Group(1)));
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) {
        } else if (kSlice.Search(line, &m)) {
            // "Dogs" : 42.5 becomes the slice text "Dogs\r\n42.5".
            slices.push_back(CleanMermaidLabel(m.Group(1)) + "\r\n" + m.Str(2));
        } else if (line != "showData") {
            ReportUnrecognized(aModel, source);
        }
    }
    // The root is added only after the loop so that a title line placed after the slices still
    // names it. Without a title the root shows "Pie chart".
    aModel.AddNode("pie_root", aModel.Title().empty() ? "Pie chart" : aModel.Title(),
                   TKELFlowType::ftPreparation, true, 0, 0, false);
    TIdSequence ids("pie_slice_");
    for (const std::string& slice : slices) {
        const std::string id = ids.Next();
        aModel.AddNode(id, slice, TKELFlowType::ftEllipse, true, 0, 0, false);
        aModel.AddEdge("pie_root", id, "", false, TKELDiagEdgeArrow::eaNone);
    }
}

void ReadSankey(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence ids("sankey_");
    // Maps each name as written to its generated id; std::less<> allows lookups without building a
    // key string.
    std::map<std::string, std::string, std::less<>> byName;
    // The node is created the first time a name appears, so a name used as a target in one row and
    // as a source in a later row shares one node.
    const auto node = [&](const std::string& name) {
        auto it = byName.find(name);
        if (it == byName.end()) {
            it = byName.emplace(name, ids.Next()).first;
            aModel.AddNode(it->second, name, TKELFlowType::ftProcess, true, 0, 0, false);
        }
        return it->second;
    };
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        const std::vector<std::string> fields = CsvFields(line);
        // Exactly three fields are needed, with a non-empty source and target; the value may be
        // empty. "A,B,10" gives an edge A -> B labelled "10", while an unquoted comma inside a
        // name makes four fields and the line is reported.
        if (fields.size() != 3 || fields[0].empty() || fields[1].empty()) {
            ReportUnrecognized(aModel, source);
            continue;
        }
        const std::string from = node(fields[0]);
        const std::string to = node(fields[1]);
        aModel.AddEdge(from, to, fields[2], false, TKELDiagEdgeArrow::eaArrow);
    }
}

void ReadPacket(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    // A field is written as "+n" (a length), "a-b" (a range) or "a" (one bit), followed by a
    // quoted label.
    static const TRegex kField(R"re(^(\+\d+|\d+(?:\s*-\s*\d+)?)\s*:\s*"([^"]+)")re");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence ids("packet_field_");
    std::string previous;
    long long nextBit = 0;  // where a "+n" field starts
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) continue;
        if (!kField.Search(line, &m)) {
            ReportUnrecognized(aModel, source);
            continue;
        }
        std::string range(m.Group(1));
        // Spaces are removed so that "0 - 15" parses like "0-15".
        range.erase(std::remove(range.begin(), range.end(), ' '), range.end());
        const auto number = [](std::string_view digits) {
            long long v = 0;
            // Saturates at 1e9 so that a very long digit run cannot overflow.
            for (const char c : digits) v = std::min(v * 10 + (c - '0'), 1'000'000'000LL);
            return v;
        };
        long long first = 0;
        long long last = 0;
        // A "+n" field starts right after the previous field, and a length of 0 counts as 1. After
        // "0-15", "+8" gives 16-23.
        if (range.front() == '+') {
            first = nextBit;
            last = first + std::max(number(range.substr(1)), 1LL) - 1;
        } else if (const std::size_t dash = range.find('-'); dash != std::string::npos) {
            first = number(range.substr(0, dash));
            last = number(range.substr(dash + 1));
        } else {
            first = last = number(range);
        }
        // Every form moves the next start, so a "+n" after an explicit range continues from that
        // range's end.
        nextBit = last + 1;
        const std::string bits = first == last ? std::to_string(first)
                                               : std::to_string(first) + "-" + std::to_string(last);
        const std::string id = ids.Next();
        aModel.AddNode(id, bits + "\r\n" + CleanMermaidLabel(m.Group(2)), TKELFlowType::ftData, true, 0,
                       0, false);
        // Links each field to the one read before it, so the fields form a chain in reading order.
        aModel.AddEdge(previous, id, "", false, TKELDiagEdgeArrow::eaNone);
        previous = id;
    }
}

void ReadVenn(const TMermaidBody& aBody, TLVXDiagramModel& aModel) {
    static const TRegex kSet(R"re(^set\s+([\w.-]+)(?:\["([^"]+)"\])?$)re");
    // A union needs at least two comma-separated names, with an optional quoted label.
    static const TRegex kUnion(R"re(^union\s+([\w.-]+(?:\s*,\s*[\w.-]+)+)(?:\["([^"]+)"\])?$)re");
    aModel.SetKind(TKELDiagramKind::dkFlowChart);
    aModel.SetDirection(TKELFlowDirection::fdLeftRight);
    TIdSequence setIds("venn_set_");
    TIdSequence unionIds("venn_union_");
    std::map<std::string, std::string, std::less<>> sets;  // name as written -> node
    // The label is used only when a set is first created. A "set A["x"]" line that comes after a
    // union has already created A does not relabel it.
    const auto set = [&](const std::string& name, const std::string& label) {
        auto it = sets.find(name);
        if (it == sets.end()) {
            it = sets.emplace(name, setIds.Next()).first;
            aModel.AddNode(it->second, label.empty() ? name : label, TKELFlowType::ftEllipse, true, 0, 0,
                           false);
        }
        return it->second;
    };
    TRegexMatch m;
    for (const TSourceLine& source : TStatements(aBody, aModel)) {
        const std::string_view line = Trim(source.Text);
        if (ReadTitleLine(line, aModel)) {
        } else if (kSet.Search(line, &m)) {
            set(m.Str(1), CleanMermaidLabel(m.Group(2)));
        } else if (kUnion.Search(line, &m)) {
            std::vector<std::string> names;
            for (const std::string_view name : SplitFields(m.Group(1), ','))
                if (!name.empty()) names.emplace_back(name);
            // The default text lists the members, for example "Union A, B"; a quoted label
            // replaces it.
            std::string text = "Union ";
            for (std::size_t k = 0; k < names.size(); ++k) text += (k ? ", " : "") + names[k];
            if (m.Matched(2)) text = CleanMermaidLabel(m.Group(2));
            const std::string id = unionIds.Next();
            std::vector<std::string> members;
            // Members are looked up first, so sets that were never declared get nodes showing
            // their names before the union node and its edges are added.
            for (const std::string& name : names) members.push_back(set(name, ""));
            aModel.AddNode(id, text, TKELFlowType::ftPreparation, true, 0, 0, false);
            for (const std::string& member : members)
                aModel.AddEdge(member, id, "", false, TKELDiagEdgeArrow::eaNone);
        } else {
            ReportUnrecognized(aModel, source);
        }
    }
}

}  // namespace Kel::Diagramparsers::detail
