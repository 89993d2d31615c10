#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/colors.h"
#include "core/export.h"
#include "core/flow_type.h"

namespace Kel::Diagramparsers {

using Kel::F2d::TKELFlowType;

// The ordinals of these enumerations are part of the host contract: append only.
enum class TKELDiagramKind : std::uint8_t { dkFlowChart, dkSequence, dkMindMap, dkIshikawa };
enum class TKELFlowDirection : std::uint8_t { fdTopDown, fdLeftRight };
enum class TKELDiagEdgeArrow : std::uint8_t {
    eaArrow, eaNone, eaCross, eaCircle, eaRhombus, eaFillRhombus
};
enum class TKELSeqEventType : std::uint8_t { seMessage, seNote };
enum class TKELSeqArrow : std::uint8_t { saFilled, saOpen, saCross, saNone };
// Ordered: a severity compares greater than every milder one.
enum class TKELDiagramDiagnosticSeverity : std::uint8_t { dsInfo, dsWarning, dsError };
enum class TKELDiagramFormat : std::uint8_t { dgAuto, dgMermaid, dgPlantUML };

struct TKELDiagNode {
    std::string ID;
    std::int32_t InId = 0;  // the loader's item for this node; 0 until it sets one
    std::string Text;
    TKELFlowType Shape = TKELFlowType::ftProcess;
    bool HasShape = false;
    std::int8_t Side = 0;
    Kel::Types::TAlphaColor BackColor = 0;
    bool HasBackColor = false;
    // A class box's stereotype ("interface", shown as «interface») and its
    // members as written ("+deposit(amount) bool"), in order.
    std::string Stereotype;
    std::vector<std::string> Members;
};

struct TKELDiagEdge {
    std::string FromID;
    std::string ToID;
    std::string Text;
    bool Dotted = false;
    TKELDiagEdgeArrow FromArrow = TKELDiagEdgeArrow::eaNone;
    TKELDiagEdgeArrow Arrow = TKELDiagEdgeArrow::eaArrow;
    // Texts at the two ends (a class relation's cardinalities, "1" and "*").
    std::string FromLabel;
    std::string ToLabel;
    // Ties its nodes together in the layout but is never drawn (Mermaid's "~~~").
    bool Invisible = false;
};

struct TKELSeqParticipant {
    std::string ID;
    std::string Display;
};

struct TKELSeqEvent {
    TKELSeqEventType EventType = TKELSeqEventType::seMessage;
    std::string FromActor;
    std::string ToActor;
    std::string Text;
    bool Dotted = false;
    TKELSeqArrow Arrow = TKELSeqArrow::saFilled;
    std::string NotePosition;  // "right of", "left of" or "over"; empty for messages
    // A head at the sender's end too (A <-> B); none for most messages.
    TKELSeqArrow FromArrow = TKELSeqArrow::saNone;
};

struct TKELDiagramDiagnostic {
    TKELDiagramDiagnosticSeverity Severity = TKELDiagramDiagnosticSeverity::dsInfo;
    std::int32_t Line = 0;  // 1-based line of the source text, 0 when the problem has no line
    std::string Code;
    std::string MessageText;
    std::string SourceText;
};

// The format-neutral result of parsing diagram text. A parser fills it; a
// diagram loader turns it into drawing items. The model owns its records by
// value; copies are deep and independent.
class LAVIX_API TLVXDiagramModel {
public:
    TKELDiagramKind Kind() const { return fKind; }
    void SetKind(TKELDiagramKind aKind) { fKind = aKind; }
    TKELFlowDirection Direction() const { return fDirection; }
    void SetDirection(TKELFlowDirection aDirection) { fDirection = aDirection; }
    const std::string& Title() const { return fTitle; }
    void SetTitle(std::string aTitle) { fTitle = std::move(aTitle); }

    const std::vector<TKELDiagNode>& Nodes() const { return fNodes; }
    const std::vector<TKELDiagEdge>& Edges() const { return fEdges; }
    const std::vector<TKELSeqParticipant>& Participants() const { return fParticipants; }
    const std::vector<TKELSeqEvent>& SeqEvents() const { return fSeqEvents; }
    const std::vector<TKELDiagramDiagnostic>& Diagnostics() const { return fDiagnostics; }

    // Adds a node or merges a later mention into a known one: a first shape
    // wins together with its text, a bare identifier text gives way to a
    // real label, and side and colour stay those of the first mention.
    // Returns the node's index, or -1 for an empty identifier.
    int AddNode(std::string_view aID, std::string_view aText, TKELFlowType aShape,
                bool aHasShape, std::int8_t aSide, Kel::Types::TAlphaColor aBackColor,
                bool aHasBackColor);
    int NodeIndexOf(std::string_view aID) const;
    // A class box's member and stereotype; nothing for an unknown node.
    void AddNodeMember(std::string_view aID, std::string_view aMember);
    void SetNodeStereotype(std::string_view aID, std::string_view aStereotype);
    void SetNodeInId(std::string_view aID, std::int32_t aInId);
    std::int32_t GetNodeInId(std::string_view aID) const;

    // Appends an edge unless one of its ends is empty; FromArrow is eaNone.
    void AddEdge(std::string_view aFrom, std::string_view aTo, std::string_view aText,
                 bool aDotted, TKELDiagEdgeArrow aArrow);
    // Appends an edge record as given (both ends must be non-empty), for
    // readers that know the head at the start as well.
    void AddEdgeRecord(TKELDiagEdge aEdge);
    void AddParticipant(std::string_view aID, std::string_view aDisplay);
    void AddSeqEvent(TKELSeqEvent aEvent);
    void AddDiagnostic(TKELDiagramDiagnosticSeverity aSeverity, std::int32_t aLine,
                       std::string_view aCode, std::string_view aMessage,
                       std::string_view aSource);
    bool HasDiagnostics(TKELDiagramDiagnosticSeverity aMinimumSeverity) const;
    void Clear();

    // Grows with every change to nodes, edges, participants and events
    // (diagnostics aside), so a parser can tell whether a line did anything,
    // including giving a known node its label.
    std::uint64_t Revision() const { return fRevision; }

private:
    struct TStringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    TKELDiagramKind fKind = TKELDiagramKind::dkFlowChart;
    TKELFlowDirection fDirection = TKELFlowDirection::fdTopDown;
    std::string fTitle;
    std::vector<TKELDiagNode> fNodes;
    std::unordered_map<std::string, int, TStringHash, std::equal_to<>> fNodeIndex;
    std::vector<TKELDiagEdge> fEdges;
    std::vector<TKELSeqParticipant> fParticipants;
    std::unordered_map<std::string, int, TStringHash, std::equal_to<>> fParticipantIndex;
    std::vector<TKELSeqEvent> fSeqEvents;
    std::vector<TKELDiagramDiagnostic> fDiagnostics;
    std::uint64_t fRevision = 0;
};

// Names of the enumeration values as written in code, for tools and JSON.
LAVIX_API std::string_view DiagramKindName(TKELDiagramKind aValue);
LAVIX_API std::string_view FlowDirectionName(TKELFlowDirection aValue);
LAVIX_API std::string_view FlowTypeName(TKELFlowType aValue);
LAVIX_API std::string_view DiagEdgeArrowName(TKELDiagEdgeArrow aValue);
LAVIX_API std::string_view SeqEventTypeName(TKELSeqEventType aValue);
LAVIX_API std::string_view SeqArrowName(TKELSeqArrow aValue);
LAVIX_API std::string_view DiagnosticSeverityName(TKELDiagramDiagnosticSeverity aValue);

}  // namespace Kel::Diagramparsers
