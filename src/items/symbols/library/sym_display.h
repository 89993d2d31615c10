#pragma once

// A definition's display list walked into shapes: each drawing element
// placed (moved, turned and scaled about the insertion point), with the
// style in force at its position and its exact extent. Bounds and every
// painter (the symbol item's SVG, a host's canvas) start from here, so that
// what is drawn and what is measured never differ.
//
// Pen widths are not part of an extent: they are paper sizes that the
// painter adds.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/draw_conf.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/point2d.h"
#include "core/rect.h"

namespace Kel::Base {
class TLVXBaseLibSymbol;
}

namespace Kel::Symbol {

// Maps definition base units to the target: the definition point `origin`
// lands on `at`, turned by `angle` degrees (clockwise on the screen) and
// scaled by `scale` (> 0) about it.
struct LAVIX_API TSymPlacement {
    Types::TPoint2D origin;
    Types::TPoint2D at;
    double scale = 1.0;
    double angle = 0.0;

    Types::TPoint2D Map(Types::TPoint2D p) const;
    double Radians() const;
};

struct LAVIX_API TSymExtent {
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();

    bool Empty() const { return left > right; }
    void Add(Types::TPoint2D p);
    void Join(const TSymExtent& other);
};

enum class TSymCmdKind : std::uint8_t { ckMove, ckLine, ckCurve, ckArc, ckClose };

// One path command in target units; an arc carries SVG's endpoint form.
struct TSymCmd {
    TSymCmdKind kind = TSymCmdKind::ckMove;
    Types::TPoint2D p;
    Types::TPoint2D c1;
    Types::TPoint2D c2;
    double rx = 0.0;
    double ry = 0.0;
    double rotation = 0.0;  // degrees
    bool large = false;
    bool sweep = false;
};

struct TSymShape {
    bool isText = false;
    // A figure: its commands, and whether it is closed (and so fillable).
    std::vector<TSymCmd> path;
    bool closed = false;
    // A text: anchored at `at`, turned by `angle` degrees, `height` in
    // target units.
    Types::TPoint2D at;
    std::string caption;
    double angle = 0.0;
    double height = 0.0;
    Types::TKELHorzAlign horz = Types::TKELHorzAlign::haLeft;
    Types::TKELVertAlign vert = Types::TKELVertAlign::vaTop;
    Types::TKELDrawConf conf;
    TSymExtent extent;
};

// The shapes of the definition in drawing order. A path group (between an
// opening and a closing path element) becomes one figure with the style in
// force where it opened.
LAVIX_API std::vector<TSymShape> BuildDisplay(const Base::TLVXBaseLibSymbol& symbol, const TSymPlacement& placement);
LAVIX_API TSymExtent DisplayExtent(const std::vector<TSymShape>& shapes);
// The extent grown by `reach` on every side, as whole base units outward,
// each side kept within ±2^62 so that no later sum overflows.
LAVIX_API Types::TKELRect ExtentRect(const TSymExtent& extent, double reach = 0.0);
// The widest pen (millimetres) any figure is drawn with.
LAVIX_API double WidestPen(const std::vector<TSymShape>& shapes);

}  // namespace Kel::Symbol
