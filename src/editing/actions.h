#pragma once

// The pointer-driven editor's action state: which action runs (draw a
// line, trim lines, move the selection, ...), its step, the rubber figure
// the host draws, the points clicked so far and the link ends picked.
//
// TAct is a static class: hosts and the document reach the state through
// its class operations, as one state per process. Each document owns a
// TActState of its own, and every document entry point binds TAct to it
// before acting (TLVXBaseLabel::FocusActions), so TAct's operations address
// the state of the document driven last. Two documents in one process (an
// editor and an MCP server) therefore never see each other's half-drawn
// figure; a host that reads TAct directly reads the document it drove last.
//
// Threads: like the documents, the host's main thread only; the binding is
// one process-wide pointer, unsynchronised.

#include <cstdint>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "core/flow_type.h"
#include "core/points.h"

namespace Kel::Types {

// Ordinals are part of the host interface (change payloads): append only.
enum class TKELEdAction : std::uint8_t {
    eaNone, eaSelection, eaMove, eaPoint, eaLine, eaArrowLine, eaRectangle, eaPolyline, eaArc, eaPolygon,
    eaBezier, eaCirclePR, eaCircle2P, eaCircle3P, eaEllipse, eaText, eaEdText, eaMoveText, eaParagraph,
    eaRichText, eaTrim, eaJoin, eaExtend, eaEquidist, eaBarcode, eaPDF417, eaDataMatrix, eaQRCode, eaImage,
    eaFlow, eaLink, eaPolyLink, eaTable, eaPolyText, eaRank, eaNutriScore, eaLevel, eaSymbol, eaDim, eaDimRad1,
    eaDimRad2, eaDimDia1, eaDimDia2, eaSectorPR, eaSector2P, eaSector3P, eaPackage, eaDimAng
};
inline constexpr int kEdActionCount = 48;

enum class TKELEdState : std::uint8_t {
    edPickPoint, edSelectDrag, edPickFirst, edPickSecond, edPickThird, edPickNext, edPickRadio, edPickCenter,
    edPickRadioX, edPickRadioY, edEnd, edEditing, edPickRef, edPickNextRef, edFirstRef, edSecondRef,
    edPick1Distance, edPick2Distance, edTrim, edExtend, edEquidist, edPackage, edPickSide, edPickCircle
};
inline constexpr int kEdStateCount = 24;

// What the pointer does for the host.
enum class TKELStEditor : std::uint8_t { seDraw, seDrag, seSelect, seEditProp };

// The rubber figure the host draws between the last point and the pointer.
enum class TKELDrawType : std::uint8_t {
    dtNone, dtSelRect, dtPoint, dtLine, dtPolyline, dtRect, dtCircle, dtCircle2P, dtCircle3P, dtArc3P, dtText,
    dtEllipse, dtDiamond, dtDocument, dtTerminator, dtData, dtLink, dtPolyLink, dtHexagon, dtFlowEllipse,
    dtStart, dtStep, dtEnd, dtDim, dtDimRad1, dtDimRad2, dtDimDia1, dtDimDia2, dtSector
};

// What a drag moves.
enum class TKELMoveType : std::uint8_t {
    mtNone, mtObjects, mtRadio, mtLinkCurve, mtBezier, mtBezierCtrl, mtPoint, mtPolyPoint, mtRadioX, mtRadioY,
    mtArc, mtNW, mtN, mtNE, mtW, mtE, mtSW, mtS, mtSE, mtText, mtDispWidth
};

// The texts the host shows: the action's caption and the prompt for the
// next step, from the "Actions" category of the message table.
struct TKELSInfo {
    std::string aAction;
    std::string sState;
    friend bool operator==(const TKELSInfo&, const TKELSInfo&) = default;
};

// One clicked point: base units and a third value kept with it.
struct TActPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t z = 0;
    friend bool operator==(const TActPoint&, const TActPoint&) = default;
};

// The class variables of the editor, one record per document.
struct TActState {
    TKELEdAction fCurLastAction = TKELEdAction::eaNone;
    TKELEdAction fCurAction = TKELEdAction::eaSelection;
    TKELEdState fCurState = TKELEdState::edPickPoint;
    TKELStEditor fCurEditor = TKELStEditor::seSelect;
    TKELDrawType fDrawType = TKELDrawType::dtNone;
    TKELMoveType fMoveType = TKELMoveType::mtNone;
    F2d::TKELFlowType fCurFlowType = F2d::TKELFlowType::ftProcess;
    TKELinkType fCurLinkType = TKELinkType::ltDirLine;
    std::vector<TActPoint> fPoints;
    std::int32_t fID1 = 0;
    std::int16_t fPos1 = 0;
    std::int32_t fID2 = 0;
    std::int16_t fPos2 = 0;
    std::string fText;
    TKELActPto fP1;
    TKELActPto fP2;
    TKELActPto fP3;
};

}  // namespace Kel::Types

namespace Kel::Utils {

class LAVIX_API TAct {
public:
    TAct() = delete;

    // The state the operations act on: the bound one, or the process's own
    // when none is bound. Bind(nullptr) returns to the process's own.
    static Types::TActState& State();
    static void Bind(Types::TActState* state);
    static const Types::TActState* Bound();

    // ------------------------------------------------------- reading
    static Types::TKELEdAction CurAction() { return State().fCurAction; }
    static Types::TKELEdAction LastAction() { return State().fCurLastAction; }
    static Types::TKELEdState CurState() { return State().fCurState; }
    static Types::TKELStEditor CurEditor() { return State().fCurEditor; }
    static Types::TKELDrawType DrawType() { return State().fDrawType; }
    static Types::TKELMoveType MoveType() { return State().fMoveType; }
    static F2d::TKELFlowType FlowType() { return State().fCurFlowType; }
    static Types::TKELinkType LinkType() { return State().fCurLinkType; }
    static void SetFlowType(F2d::TKELFlowType type) { State().fCurFlowType = type; }
    static void SetLinkType(Types::TKELinkType type) { State().fCurLinkType = type; }
    static std::int32_t ID1() { return State().fID1; }
    static std::int32_t ID2() { return State().fID2; }
    static std::int16_t Pos1() { return State().fPos1; }
    static std::int16_t Pos2() { return State().fPos2; }

    // ------------------------------------------------- state machine
    // Each returns the refreshed info texts.
    static Types::TKELSInfo Reset();
    static Types::TKELSInfo ResetPoly();
    static Types::TKELSInfo ResetPos();
    static Types::TKELSInfo AddPoint(std::int64_t x, std::int64_t y);
    static Types::TKELSInfo AddLink(std::int32_t id, std::int16_t pos);
    static Types::TKELSInfo NextStep(bool right);
    static Types::TKELSInfo SetCurAction(Types::TKELEdAction action);
    static Types::TKELSInfo SetActionState(Types::TKELEdAction action, Types::TKELEdState state);
    static Types::TKELSInfo SetState(Types::TKELEdState state);
    static Types::TKELSInfo SetMove(Types::TKELMoveType type, std::int16_t pos);
    static Types::TKELSInfo SetLastAction();
    static Types::TKELSInfo SetStateEditor(Types::TKELStEditor editor);
    static Types::TKELSInfo SelFirstState();
    static Types::TKELSInfo NormalizePoints();
    static Types::TKELSInfo GetInfo();

    // ------------------------------------------------------- points
    static std::int32_t NumPoints() { return static_cast<std::int32_t>(State().fPoints.size()); }
    // 0-based; an index outside the buffer reads 0.
    static std::int64_t GetPointX(std::int32_t index);
    static std::int64_t GetPointY(std::int32_t index);
    static const std::vector<Types::TActPoint>& Points() { return State().fPoints; }
    // Between two buffered points, rounded; 0 for an index outside.
    static std::int64_t Distance(std::int32_t index1, std::int32_t index2);
    // The auxiliary points fP1..fP3 by index 1..3 (others read 0, write nothing).
    static std::int64_t GetBaseX(std::int32_t index);
    static std::int64_t GetBaseY(std::int32_t index);
    static std::int32_t GetIntX(std::int32_t index);
    static std::int32_t GetIntY(std::int32_t index);
    static float GetSinX(std::int32_t index);
    static float GetSinY(std::int32_t index);
    static void DataPto(std::int32_t index, const Types::TKELActPto& point);
    static void DataBase(std::int32_t index, std::int64_t x, std::int64_t y);
    static void DataInt(std::int32_t index, std::int32_t x, std::int32_t y);
    static void DataSingle(std::int32_t index, float x, float y);

    // The message-table keys of an action's caption and of a step's prompt
    // ("" when it has none).
    static const char* CaptionKey(Types::TKELEdAction action);
    static const char* PromptKey(Types::TKELEdState state);
};

}  // namespace Kel::Utils
