/*
 * Collects what a diagram parser produces. Nodes and sequence participants each live in a vector,
 * with a map from ID to vector position. Edges, sequence events and diagnostics are kept in
 * arrival order. Repeated mentions of a node or participant merge into the first record instead of
 * adding another. Content changes increment fRevision, but diagnostics and InId do not. The name
 * functions at the end turn enumeration ordinals into their value names for output.
 */
#include "diagrams/diagram_model.h"

#include <algorithm>
#include <array>

namespace Kel::Diagramparsers {

int TLVXDiagramModel::AddNode(std::string_view aID, std::string_view aText, TKELFlowType aShape,
                              bool aHasShape, std::int8_t aSide, Kel::Types::TAlphaColor aBackColor,
                              bool aHasBackColor) {
    // An empty ID is rejected with -1 and nothing is stored.
    if (aID.empty()) return -1;
    if (const auto it = fNodeIndex.find(aID); it != fNodeIndex.end()) {
        TKELDiagNode& node = fNodes[static_cast<std::size_t>(it->second)];
        // The first mention that carries a shape wins: it sets the shape and, when given, the
        // text. Later shaped mentions change nothing.
        if (aHasShape && !node.HasShape) {
            node.Shape = aShape;
            node.HasShape = true;
            if (!aText.empty()) node.Text = aText;
            ++fRevision;
        } else if (node.Text == node.ID && !aText.empty() && aText != aID) {
            node.Text = aText;
            ++fRevision;
        }
        // Side and back colour of a repeated mention are ignored; the existing index is returned.
        return it->second;
    }
    TKELDiagNode node;
    node.ID = aID;
    // A shaped node with no text keeps an empty Text rather than its ID.
    if (!aText.empty())
        node.Text = aText;
    else if (!aHasShape)
        node.Text = aID;
    node.Shape = aShape;
    node.HasShape = aHasShape;
    node.Side = aSide;
    node.BackColor = aBackColor;
    node.HasBackColor = aHasBackColor;
    // The index is taken before push_back, so it is the new node's position. The map keeps its own
    // copy of the ID because aID only views the caller's text.
    const int index = static_cast<int>(fNodes.size());
    fNodes.push_back(std::move(node));
    fNodeIndex.emplace(std::string(aID), index);
    ++fRevision;
    return index;
}

int TLVXDiagramModel::NodeIndexOf(std::string_view aID) const {
    const auto it = fNodeIndex.find(aID);
    return it == fNodeIndex.end() ? -1 : it->second;
}

void TLVXDiagramModel::AddNodeMember(std::string_view aID, std::string_view aMember) {
    const int index = NodeIndexOf(aID);
    // Unknown IDs and empty members are ignored; a duplicate member is appended again.
    if (index < 0 || aMember.empty()) return;
    fNodes[static_cast<std::size_t>(index)].Members.emplace_back(aMember);
    ++fRevision;
}

void TLVXDiagramModel::SetNodeStereotype(std::string_view aID, std::string_view aStereotype) {
    const int index = NodeIndexOf(aID);
    if (index < 0 || aStereotype.empty()) return;
    // A later stereotype replaces the earlier one; an empty one never clears it.
    fNodes[static_cast<std::size_t>(index)].Stereotype = aStereotype;
    ++fRevision;
}

void TLVXDiagramModel::SetNodeInId(std::string_view aID, std::int32_t aInId) {
    const int index = NodeIndexOf(aID);
    // fRevision is not incremented here, and an unknown ID is ignored.
    if (index >= 0) fNodes[static_cast<std::size_t>(index)].InId = aInId;
}

std::int32_t TLVXDiagramModel::GetNodeInId(std::string_view aID) const {
    const int index = NodeIndexOf(aID);
    // Returns 0 for an unknown ID, so a caller cannot tell it from a stored 0.
    return index >= 0 ? fNodes[static_cast<std::size_t>(index)].InId : 0;
}

void TLVXDiagramModel::AddEdge(std::string_view aFrom, std::string_view aTo,
                               std::string_view aText, bool aDotted, TKELDiagEdgeArrow aArrow) {
    TKELDiagEdge edge;
    edge.FromID = aFrom;
    edge.ToID = aTo;
    edge.Text = aText;
    edge.Dotted = aDotted;
    // Edges added this way never have a start arrow; AddEdgeRecord takes one.
    edge.FromArrow = TKELDiagEdgeArrow::eaNone;
    edge.Arrow = aArrow;
    AddEdgeRecord(std::move(edge));
}

void TLVXDiagramModel::AddEdgeRecord(TKELDiagEdge aEdge) {
    // Endpoints are not looked up among the nodes, so an edge may name an ID never added, and
    // duplicate edges are kept.
    if (aEdge.FromID.empty() || aEdge.ToID.empty()) return;
    fEdges.push_back(std::move(aEdge));
    ++fRevision;
}

void TLVXDiagramModel::AddParticipant(std::string_view aID, std::string_view aDisplay) {
    if (aID.empty()) return;
    if (const auto it = fParticipantIndex.find(aID); it != fParticipantIndex.end()) {
        TKELSeqParticipant& known = fParticipants[static_cast<std::size_t>(it->second)];
        // A bare later mention (empty display, or display equal to the ID) keeps an alias set
        // earlier.
        if (!aDisplay.empty() && aDisplay != aID && known.Display != aDisplay) {
            known.Display = aDisplay;
            ++fRevision;
        }
        return;
    }
    TKELSeqParticipant participant;
    participant.ID = aID;
    participant.Display = aDisplay.empty() ? aID : aDisplay;
    fParticipantIndex.emplace(std::string(aID), static_cast<int>(fParticipants.size()));
    fParticipants.push_back(std::move(participant));
    ++fRevision;
}

void TLVXDiagramModel::AddSeqEvent(TKELSeqEvent aEvent) {
    fSeqEvents.push_back(std::move(aEvent));
    ++fRevision;
}

void TLVXDiagramModel::AddDiagnostic(TKELDiagramDiagnosticSeverity aSeverity, std::int32_t aLine,
                                     std::string_view aCode, std::string_view aMessage,
                                     std::string_view aSource) {
    // Diagnostics do not touch fRevision.
    fDiagnostics.push_back(TKELDiagramDiagnostic{aSeverity, aLine, std::string(aCode),
                                                 std::string(aMessage), std::string(aSource)});
}

bool TLVXDiagramModel::HasDiagnostics(TKELDiagramDiagnosticSeverity aMinimumSeverity) const {
    // Compares severity ordinals. With the order the name table uses (dsInfo, dsWarning, dsError),
    // a minimum of dsWarning also matches errors.
    return std::any_of(fDiagnostics.begin(), fDiagnostics.end(),
                       [&](const TKELDiagramDiagnostic& d) { return d.Severity >= aMinimumSeverity; });
}

void TLVXDiagramModel::Clear() {
    // Kind and direction go back to flowchart and top-down. fRevision is incremented, not reset,
    // so it keeps growing across clears.
    fKind = TKELDiagramKind::dkFlowChart;
    fDirection = TKELFlowDirection::fdTopDown;
    fTitle.clear();
    fNodes.clear();
    fNodeIndex.clear();
    fEdges.clear();
    fParticipants.clear();
    fParticipantIndex.clear();
    fSeqEvents.clear();
    fDiagnostics.clear();
    ++fRevision;
}

namespace {

template <typename E, std::size_t N>
std::string_view NameOf(E aValue, const std::array<std::string_view, N>& aNames) {
    const auto ordinal = static_cast<std::size_t>(aValue);
    // Each table must list names in enumeration order; an ordinal past the table gives "?".
    return ordinal < N ? aNames[ordinal] : std::string_view("?");
}

constexpr std::array<std::string_view, 4> kKindNames{"dkFlowChart", "dkSequence", "dkMindMap",
                                                     "dkIshikawa"};
constexpr std::array<std::string_view, 2> kDirectionNames{"fdTopDown", "fdLeftRight"};
constexpr std::array<std::string_view, 15> kFlowTypeNames{
    "ftTerminator", "ftProcess",         "ftDocument",    "ftMultiDocument", "ftDecision",
    "ftData",       "ftDatabase",        "ftPredefined",  "ftManualInput",   "ftManualOperation",
    "ftPreparation", "ftEllipse",        "ftStart",       "ftStep",          "ftEnd"};
// Only the flow-type table is checked against its count at compile time.
static_assert(kFlowTypeNames.size() == Kel::F2d::kFlowTypeCount);
constexpr std::array<std::string_view, 6> kEdgeArrowNames{"eaArrow",  "eaNone",    "eaCross",
                                                          "eaCircle", "eaRhombus", "eaFillRhombus"};
constexpr std::array<std::string_view, 2> kEventTypeNames{"seMessage", "seNote"};
constexpr std::array<std::string_view, 4> kSeqArrowNames{"saFilled", "saOpen", "saCross", "saNone"};
constexpr std::array<std::string_view, 3> kSeverityNames{"dsInfo", "dsWarning", "dsError"};

}  // namespace

std::string_view DiagramKindName(TKELDiagramKind aValue) { return NameOf(aValue, kKindNames); }
std::string_view FlowDirectionName(TKELFlowDirection aValue) { return NameOf(aValue, kDirectionNames); }
std::string_view FlowTypeName(TKELFlowType aValue) { return NameOf(aValue, kFlowTypeNames); }
std::string_view DiagEdgeArrowName(TKELDiagEdgeArrow aValue) { return NameOf(aValue, kEdgeArrowNames); }
std::string_view SeqEventTypeName(TKELSeqEventType aValue) { return NameOf(aValue, kEventTypeNames); }
std::string_view SeqArrowName(TKELSeqArrow aValue) { return NameOf(aValue, kSeqArrowNames); }
std::string_view DiagnosticSeverityName(TKELDiagramDiagnosticSeverity aValue) {
    return NameOf(aValue, kSeverityNames);
}

}  // namespace Kel::Diagramparsers
