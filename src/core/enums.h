#pragma once

// Enumerations shared by several modules. Their ordinals are stored in files
// and sent to hosts: add new values only at the end.

#include <cstdint>

#include "core/enum_set.h"
#include "core/export.h"

namespace Kel::Types {

enum class TKELEditorMode : std::uint8_t { emLabelling, emFlowChart, emDrawing, emInteractive };

enum class TLavixState : std::uint8_t {
    lsModified, lsUpdate, lsUpdateMeasure, lsCalc, lsCalcNoUpdate,
    lsReading, lsUpdating, lsNoPaint, lsPaste, lsPrint
};
using TLavixStates = TEnumSet<TLavixState>;

enum class TLavixOption : std::uint8_t { loUniqueID, loUndoRedo, loBackImageLayer, loBackImageMap };
using TLavixOptions = TEnumSet<TLavixOption>;

enum class TLavixType : std::uint8_t { ltRect, ltCircle };

enum class TKEChange : std::uint8_t {
    chLabelDef, chBackSurf, chAligns, chMeasure, chPropItem, chUnits, chPaint, chDraw,
    chSelect, chScrollSelect, chClearSelect, chCursor, chSelCur, chInspect, chEditInspect,
    chEndInspect, chInspectPoint, chText, chChText, chPickSel, chSelSymbol
};
using TKEChanges = TEnumSet<TKEChange>;

enum class TKEDestUpdate : std::uint8_t { duEditor, duInspector, duPreview, duSymbol };
using TKEDestUpdates = TEnumSet<TKEDestUpdate>;

enum class TKELClear : std::uint8_t {
    cleAll, cleItems, cleSelection, cleLayers, cleBaseLayer, cleCounters, cleSymbols,
    cleAskList, cleValList, cleUndoRedo, clePreview, cleDimStyles, cleBaseStyle
};
using TKELClears = TEnumSet<TKELClear>;

enum class TKELDrawState : std::uint8_t { dsLabel, dsEdit, dsPreview, dsExport, dsPrint, dsSymbol };

enum class TKELItemState : std::uint8_t { isNormal, isSelected, isRef };

enum class TKELayerOp : std::uint8_t {
    lopVisible, lopPrint, lopSelectable, lopExport, lopBox, lopImage, lopMap,
    lopPrintBack, lopExportBack
};
using TKELayerOps = TEnumSet<TKELayerOp>;

enum class TKELineType : std::uint8_t {
    iiSolid, ii0505, ii11, ii21, ii12, ii22, ii31, ii33, ii41, ii42, ii44, ii411
};

enum class TKELHorzAlign : std::uint8_t { haLeft, haCenter, haRight, haJustify };
enum class TKELVertAlign : std::uint8_t { vaTop, vaCenter, vaBottom };

enum class TKELMoveOpt : std::uint8_t {
    moAll, moLeft, moRight, moTop, moBottom, moTopLeft, moTopRight, moBotLeft, moBotRight
};

enum class TKELReadType : std::uint8_t { rdNormal, rdPaste, rdPreview };
enum class TKELExt : std::uint8_t { lfBin, lfJSON };
enum class TKELExport : std::uint8_t { exPDF, exXPS, exBMP, exPNG, exGIF, exJPEG };
enum class TKELExportSVG : std::uint8_t { svCurrentUnit, svCurUnitNoMed, svFactor, svFactorPx };
enum class TKERefType : std::uint8_t { rtyRect, rtyCircle, rtyCross };

enum class TKELBackStyle : std::uint8_t {
    biNone, biImage, biGradHor, biGradVer, biGraCircle, biHalf1, biHalf2, biQuarter
};

enum class TKELMeasureType : std::uint8_t {
    mtPaperWidth, mtPaperHeight, mtLabelWidth, mtLabelHeight, mtMarginLeft, mtMarginTop,
    mtGapHorz, mtGapVert
};

enum class TKELEditorOption : std::uint8_t {
    eoZoom, eoUnits, eoSettings, eoRotate, eoShowOrto, eoShowSnapToGrid, eoInput,
    eoMouseWheel, eoEditOnDblClick, eoDrawLinkPoints, eoRichToolbar, eoResizeDataText
};
using TKELEditorOptions = TEnumSet<TKELEditorOption>;

enum class TLVXGrid : std::uint8_t { gtNone, gtVert, gtHorz, gtBoth };

// Routing style of a link; lives here because the link-attachment record uses it.
enum class TKELinkType : std::uint8_t {
    ltDirLine, ltLeftRightTopBottom, ltTopBottomLeftRight, ltStepLineTwoPto, ltArc, ltCurve,
    ltPolyline, ltRoundCorner
};

// Where a caption sits against its line (arrow lines, dimensions).
enum class TKELTextPos : std::uint8_t { tpAbove, tpBelow, tpMiddle, tpMiddleRemove, tpHorz, tpVert };

// Quarter-turn rotation of texts, boxes and codes.
enum class TKELAngle : std::uint8_t { ag0, ag90, ag180, ag270 };

// Kinds of snap point an item can be asked for.
enum class TKELSnap : std::uint8_t {
    snPoint, snGrid, snMiddle, snCenter, snEnd, snRefSymbol, snCross, snTangent, snPerpendicular
};

}  // namespace Kel::Types

namespace Kel::Utils {

// 0, -90, -180, -270 degrees: a quarter turn is counter-clockwise on screen.
LAVIX_API double DegAngle(Types::TKELAngle angle) noexcept;
// The same turn in radians: 0, -pi/2, -pi, -3pi/2.
LAVIX_API double PrintAngle(Types::TKELAngle angle) noexcept;

}  // namespace Kel::Utils
