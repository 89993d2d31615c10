/*
 * Walks a library symbol's elements in order and turns each drawing element into a placed shape:
 * path commands in target units, the style in force, and an extent. Style elements update a
 * running draw configuration that each new figure copies. Path elements open and close a group
 * whose figures are merged into one shape. TSymPlacement::Map carries every point from definition
 * base units to the target, and TSymExtent gathers bounds that DisplayExtent, ExtentRect and
 * WidestPen summarise for callers. BuildDisplay is the entry point and builds a fresh TWalker for
 * each call.
 */
#include "items/symbols/library/sym_display.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "core/units.h"
#include "items/symbols/library/lib_symbol.h"

namespace Kel::Symbol {

using Types::TPoint2D;

namespace {

constexpr double kPi = std::numbers::pi;
// Multiplying by this turns degrees into radians, for element angles and the placement turn.
constexpr double kDegree = kPi / 180.0;
// A text's advance per character, in text heights: an estimate, since
// fonts are the host's; generous so that the extent holds the drawn text.
constexpr double kTextAdvance = 0.62;

// Only kind and point are set; every other field keeps the TSymCmd defaults.
TSymCmd Cmd(TSymCmdKind kind, TPoint2D p = {}) {
    TSymCmd c;
    c.kind = kind;
    c.p = p;
    return c;
}

// Converts the integer base-unit point to doubles with no scaling; the placement applies the scale
// later.
TPoint2D Pt(const Types::TKELPto& p) { return {static_cast<double>(p.bX), static_cast<double>(p.bY)}; }

// Counts UTF-8 code points by skipping continuation bytes (top bits 10), so a character stored as
// two or three bytes counts once in the width estimate.
std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Adds the points of a circle arc that reach furthest along the axes: its
// ends and every quarter turn it passes. Angles in target radians.
void AddArcExtent(TSymExtent& extent, TPoint2D centre, double r, double start, double sweep) {
    // A point on the circle at angle a, measured in target space.
    auto at = [&](double a) { return TPoint2D(centre.X + r * std::cos(a), centre.Y + r * std::sin(a)); };
    extent.Add(at(start));
    extent.Add(at(start + sweep));
    // Ordering the ends lets a negative sweep be scanned the same way as a positive one.
    const double from = std::min(start, start + sweep);
    const double to = std::max(start, start + sweep);
    // Steps through the multiples of a quarter turn inside [from, to]. For example, start 0.3 and
    // sweep 2.0 give the range 0.3 to 2.3, so only k = 1 (about 1.571) is added.
    for (double k = std::ceil(from / (kPi / 2)); k * (kPi / 2) <= to; k += 1.0) extent.Add(at(k * (kPi / 2)));
}

// Holds a reference to the symbol, so it must not outlive it. Run moves the shape list out, so
// each walker is used once.
class TWalker {
public:
    TWalker(const Base::TLVXBaseLibSymbol& symbol, const TSymPlacement& placement)
        : fSymbol(symbol), fPlace(placement) {}

    // A group still open when the elements run out is flushed, so that its figures are not lost.
    std::vector<TSymShape> Run() {
        for (const auto& element : fSymbol.Elements()) Visit(*element);
        if (fGroup) EndGroup();
        return std::move(fShapes);
    }

private:
    void Visit(const TLVXBaseSym& e) {
        using K = TKELSymEle;
        switch (e.SymType()) {
            case K::syPath: {
                // A true value opens a group and a false value closes one. Opening while a group
                // is open, or closing when none is, does nothing.
                const bool open = static_cast<const TLVXSymPath&>(e).Value();
                if (open && !fGroup) {
                    fGroup = TSymShape();
                    // The group keeps the style in force where it opened; the figures merged into
                    // it later contribute only their paths and extents.
                    fGroup->conf = fConf;
                } else if (!open && fGroup) {
                    EndGroup();
                }
                return;
            }
            case K::syLine: return LineFigure(e);
            case K::syRectangle: return RectFigure(static_cast<const TLVXSymRect&>(e));
            case K::syCircle: case K::syEllipse: case K::sySector:
                return RoundFigure(static_cast<const TLVXSymRound&>(e));
            case K::syArc: return ArcFigure(e);
            case K::syPolyline: case K::syBezier: return ListFigure(static_cast<const TLVXSymPointList&>(e));
            case K::syText: return TextShape(static_cast<const TLVXSymText&>(e));
            // Every other kind is a style element. It changes the running style only while no
            // group is open.
            default:
                // A path keeps the style it opened with.
                if (!fGroup) e.Apply(fConf);
                return;
        }
    }

    // Converts a stored base-unit point, then places it.
    TPoint2D Map(const Types::TKELPto& p) const { return fPlace.Map(Pt(p)); }
    // Only the placement scale applies, because turning a figure does not change its lengths.
    double Len(double base) const { return base * fPlace.scale; }

    void Move(TSymShape& s, TPoint2D p) { s.path.push_back(Cmd(TSymCmdKind::ckMove, p)); s.extent.Add(p); }
    void Line(TSymShape& s, TPoint2D p) { s.path.push_back(Cmd(TSymCmdKind::ckLine, p)); s.extent.Add(p); }
    // Unlike Move and Line, this adds nothing to the extent. Each caller adds the bounds of its
    // arc itself.
    void ArcTo(TSymShape& s, double rx, double ry, double rotation, bool large, bool sweep, TPoint2D p) {
        TSymCmd c = Cmd(TSymCmdKind::ckArc, p);
        c.rx = rx, c.ry = ry, c.rotation = rotation, c.large = large, c.sweep = sweep;
        s.path.push_back(c);
    }
    // A closed shape counts as fillable for the painter.
    void Close(TSymShape& s) {
        s.path.push_back(Cmd(TSymCmdKind::ckClose));
        s.closed = true;
    }

    TSymShape Start() const {
        TSymShape s;
        s.conf = fConf;
        return s;
    }

    // Figures with no commands are dropped.
    void Emit(TSymShape&& s) {
        if (s.path.empty()) return;
        if (!fGroup) {
            fShapes.push_back(std::move(s));
            return;
        }
        // Inside a group the figures join one path; any closed part makes
        // the whole fillable.
        fGroup->path.insert(fGroup->path.end(), s.path.begin(), s.path.end());
        fGroup->closed = fGroup->closed || s.closed;
        fGroup->extent.Join(s.extent);
    }

    // A group whose figures were all empty yields no shape.
    void EndGroup() {
        if (!fGroup->path.empty()) fShapes.push_back(std::move(*fGroup));
        fGroup.reset();
    }

    // Expects the element to hold at least two points.
    void LineFigure(const TLVXBaseSym& e) {
        TSymShape s = Start();
        Move(s, Map(e.Points()[0]));
        Line(s, Map(e.Points()[1]));
        Emit(std::move(s));
    }

    void RectFigure(const TLVXSymRect& e) {
        // The corners are ordered first, so the outline always runs from the smaller x and y
        // whatever order the points were stored in.
        const TPoint2D a = Pt(e.Points()[0]), b = Pt(e.Points()[1]);
        const double x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
        const double y1 = std::min(a.Y, b.Y), y2 = std::max(a.Y, b.Y);
        // The corner radius is capped at half the shorter side. A 10 by 4 rectangle with radius 5
        // gets r = 2, so the short sides become whole half-circles.
        const double r = std::min({static_cast<double>(e.BaseRadius()), (x2 - x1) / 2, (y2 - y1) / 2});
        TSymShape s = Start();
        auto p = [&](double x, double y) { return fPlace.Map({x, y}); };
        // With no rounding, the four corners are enough; Close draws the fourth edge.
        if (r <= 0) {
            Move(s, p(x1, y1));
            Line(s, p(x2, y1));
            Line(s, p(x2, y2));
            Line(s, p(x1, y2));
        } else {
            // Coordinates are offset by the radius in base units before mapping, while the arc
            // radius itself must be in target units.
            const double rr = Len(r);
            Move(s, p(x1 + r, y1));
            Line(s, p(x2 - r, y1));
            ArcTo(s, rr, rr, 0, false, true, p(x2, y1 + r));
            Line(s, p(x2, y2 - r));
            ArcTo(s, rr, rr, 0, false, true, p(x2 - r, y2));
            Line(s, p(x1 + r, y2));
            ArcTo(s, rr, rr, 0, false, true, p(x1, y2 - r));
            Line(s, p(x1, y1 + r));
            ArcTo(s, rr, rr, 0, false, true, p(x1 + r, y1));
            // The corners bound the rounded outline too.
            for (const auto& q : {p(x1, y1), p(x2, y1), p(x2, y2), p(x1, y2)}) s.extent.Add(q);
        }
        Close(s);
        Emit(std::move(s));
    }

    void RoundFigure(const TLVXSymRound& e) {
        const TPoint2D c = Pt(e.Points()[0]);
        const TPoint2D cc = fPlace.Map(c);
        const double rx = static_cast<double>(e.RadiusX()), ry = static_cast<double>(e.RadiusY());
        TSymShape s = Start();
        const double turn = fPlace.Radians();
        // A sector sweeping a full turn or more is drawn like a circle below.
        if (e.SymType() == TKELSymEle::sySector && std::fabs(e.Sweep()) < 360.0) {
            const double start = e.Start() * kDegree, sweep = e.Sweep() * kDegree;
            // A sector has one radius, so only rx is used.
            auto on = [&](double a) { return fPlace.Map({c.X + rx * std::cos(a), c.Y + rx * std::sin(a)}); };
            Move(s, cc);
            Line(s, on(start));
            // The large-arc flag is set past half a turn, and the sweep direction follows the
            // sign.
            ArcTo(s, Len(rx), Len(rx), 0, std::fabs(sweep) > kPi, sweep > 0, on(start + sweep));
            // The arc's start angle is turned by the placement so that the extent follows the
            // mapped circle.
            AddArcExtent(s.extent, cc, Len(rx), start + turn, sweep);
            Close(s);
            return Emit(std::move(s));
        }
        // Two half turns: one arc command cannot draw a whole ellipse.
        const TPoint2D right = fPlace.Map({c.X + rx, c.Y}), left = fPlace.Map({c.X - rx, c.Y});
        Move(s, right);
        ArcTo(s, Len(rx), Len(ry), fPlace.angle, false, true, left);
        ArcTo(s, Len(rx), Len(ry), fPlace.angle, false, true, right);
        // These are the half-widths of the turned ellipse's bounding box. For example, rx 10 and
        // ry 5 turned 90° give hx 5 and hy 10.
        const double hx = std::hypot(Len(rx) * std::cos(turn), Len(ry) * std::sin(turn));
        const double hy = std::hypot(Len(rx) * std::sin(turn), Len(ry) * std::cos(turn));
        s.extent.Add(TPoint2D(cc.X - hx, cc.Y - hy));
        s.extent.Add(TPoint2D(cc.X + hx, cc.Y + hy));
        Close(s);
        Emit(std::move(s));
    }

    void ArcFigure(const TLVXBaseSym& e) {
        const TPoint2D p1 = Pt(e.Points()[0]), p2 = Pt(e.Points()[1]), p3 = Pt(e.Points()[2]);
        TSymShape s = Start();
        // d is twice the signed determinant of the three points; it is zero when they lie on one
        // line.
        double d = 2.0 * (p1.X * (p2.Y - p3.Y) + p2.X * (p3.Y - p1.Y) + p3.X * (p1.Y - p2.Y));
        // The tolerance grows with the square of the points' spread. The floor of 1 keeps it above
        // zero when the points coincide.
        const double span = std::max({std::hypot(p3.X - p1.X, p3.Y - p1.Y), std::hypot(p2.X - p1.X, p2.Y - p1.Y), 1.0});
        Move(s, fPlace.Map(p1));
        // Three points in a row, or so nearly that the circle through them
        // lies far beyond anything a symbol holds: the segments through them.
        const double limit = 4.0 * static_cast<double>(kMaxSymCoordinate);
        const bool straight = std::fabs(d) < 1e-9 * span * span;
        if (!straight) {
            // This is the circumradius: the product of the three sides divided by |d|, which
            // equals four times the triangle's area.
            const double r2 = std::hypot(p1.X - p2.X, p1.Y - p2.Y) * std::hypot(p2.X - p3.X, p2.Y - p3.Y) *
                              std::hypot(p3.X - p1.X, p3.Y - p1.Y) / std::fabs(d);
            // The negated test also treats a NaN radius as too large.
            if (!(r2 <= limit)) d = 0.0;
        }
        if (straight || d == 0.0) {
            Line(s, fPlace.Map(p2));
            Line(s, fPlace.Map(p3));
            return Emit(std::move(s));
        }
        auto sq = [](const TPoint2D& p) { return p.X * p.X + p.Y * p.Y; };
        // The circumcentre through p1, p2 and p3, in definition coordinates.
        const TPoint2D c((sq(p1) * (p2.Y - p3.Y) + sq(p2) * (p3.Y - p1.Y) + sq(p3) * (p1.Y - p2.Y)) / d,
                         (sq(p1) * (p3.X - p2.X) + sq(p2) * (p1.X - p3.X) + sq(p3) * (p2.X - p1.X)) / d);
        const double r = std::hypot(p1.X - c.X, p1.Y - c.Y);
        auto angle = [&](const TPoint2D& p) { return std::atan2(p.Y - c.Y, p.X - c.X); };
        // Wraps an angle into [0, 2π).
        auto norm = [](double a) { return a - 2 * kPi * std::floor(a / (2 * kPi)); };
        const double a1 = angle(p1);
        const double to3 = norm(angle(p3) - a1), to2 = norm(angle(p2) - a1);
        // Growing angles when the middle point comes first that way round.
        const double sweep = to2 <= to3 ? to3 : to3 - 2 * kPi;
        const TPoint2D end = fPlace.Map(p3);
        ArcTo(s, Len(r), Len(r), 0, std::fabs(sweep) > kPi, sweep > 0, end);
        // The start point is already in the extent from Move; the end is added here because ArcTo
        // adds none.
        s.extent.Add(end);
        AddArcExtent(s.extent, fPlace.Map(c), Len(r), a1 + fPlace.Radians(), sweep);
        Emit(std::move(s));
    }

    void ListFigure(const TLVXSymPointList& e) {
        const auto& pts = e.Points();
        // Fewer than two points draw nothing.
        if (pts.size() < 2) return;
        TSymShape s = Start();
        Move(s, Map(pts[0]));
        std::size_t i = 1;
        if (e.SymType() == TKELSymEle::syBezier) {
            // After the first point, each curve takes two control points and an end point. Seven
            // points make two curves and leave none over; six points make one curve followed by
            // lines to the last two points.
            for (; i + 2 < pts.size(); i += 3) {
                TSymCmd c = Cmd(TSymCmdKind::ckCurve, Map(pts[i + 2]));
                c.c1 = Map(pts[i]);
                c.c2 = Map(pts[i + 1]);
                // The control points hold the curve in their hull.
                s.extent.Add(c.c1);
                s.extent.Add(c.c2);
                s.extent.Add(c.p);
                s.path.push_back(c);
            }
        }
        // A polyline's vertices, or the points a Bézier run leaves over.
        for (; i < pts.size(); ++i) Line(s, Map(pts[i]));
        if (e.Closed()) Close(s);
        Emit(std::move(s));
    }

    void TextShape(const TLVXSymText& e) {
        TSymShape s = Start();
        s.isText = true;
        s.at = Map(e.Points()[0]);
        s.caption = e.Text();
        s.angle = e.Angle() + fPlace.angle;
        s.horz = e.AlignHorz();
        s.vert = e.AlignVert();
        const double unit = static_cast<double>(Utils::UnitFactor(fSymbol.GetUnits()));
        // The height is the font height times the font scale times the symbol's unit factor, and
        // then the placement scale.
        s.height = Len(static_cast<double>(fConf.fFontHeight) * static_cast<double>(fConf.fFontScale) * unit);
        const double width = s.height * kTextAdvance * static_cast<double>(CodePoints(s.caption));
        // These are the box's offsets from the anchor by alignment. Any alignment not named here,
        // haJustify among them, anchors at the left edge.
        const double left = s.horz == Types::TKELHorzAlign::haCenter  ? -width / 2
                            : s.horz == Types::TKELHorzAlign::haRight ? -width
                                                                      : 0.0;
        const double top = s.vert == Types::TKELVertAlign::vaCenter   ? -s.height / 2
                           : s.vert == Types::TKELVertAlign::vaBottom ? -s.height
                                                                      : 0.0;
        const double a = s.angle * kDegree;
        // The box's four corners are turned about the anchor by the text angle, so the extent
        // covers slanted text.
        for (const auto& [dx, dy] : {std::pair{left, top}, {left + width, top}, {left + width, top + s.height},
                                     {left, top + s.height}})
            s.extent.Add(TPoint2D(s.at.X + dx * std::cos(a) - dy * std::sin(a), s.at.Y + dx * std::sin(a) + dy * std::cos(a)));
        // A text goes straight to the list, even inside a group, so it comes before that group's
        // merged figure. An empty caption is dropped.
        if (!s.caption.empty()) fShapes.push_back(std::move(s));
    }

    const Base::TLVXBaseLibSymbol& fSymbol;
    TSymPlacement fPlace;
    // Starts from the defaults and collects every style element passed outside a group.
    Types::TKELDrawConf fConf;
    // Present only while a path group is open.
    std::optional<TSymShape> fGroup;
    std::vector<TSymShape> fShapes;
};

}  // namespace

double TSymPlacement::Radians() const { return angle * kDegree; }

// Subtracts the origin, scales, turns, then adds `at`. With origin (0,0), at (100,100), scale 2
// and angle 90, the point (1,0) maps to (100,102).
TPoint2D TSymPlacement::Map(TPoint2D p) const {
    const double a = Radians();
    const double dx = (p.X - origin.X) * scale, dy = (p.Y - origin.Y) * scale;
    return {at.X + dx * std::cos(a) - dy * std::sin(a), at.Y + dx * std::sin(a) + dy * std::cos(a)};
}

// The infinite defaults mean that the first point added sets all four sides.
void TSymExtent::Add(TPoint2D p) {
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
    right = std::max(right, p.X);
    bottom = std::max(bottom, p.Y);
}

void TSymExtent::Join(const TSymExtent& other) {
    // Without this check, the infinite sides of an empty extent would be added as points and widen
    // this one to infinity.
    if (other.Empty()) return;
    Add(TPoint2D(other.left, other.top));
    Add(TPoint2D(other.right, other.bottom));
}

std::vector<TSymShape> BuildDisplay(const Base::TLVXBaseLibSymbol& symbol, const TSymPlacement& placement) {
    return TWalker(symbol, placement).Run();
}

// With no shapes, or only empty extents, the result stays empty.
TSymExtent DisplayExtent(const std::vector<TSymShape>& shapes) {
    TSymExtent extent;
    for (const auto& s : shapes) extent.Join(s.extent);
    return extent;
}

Types::TKELRect ExtentRect(const TSymExtent& extent, double reach) {
    static constexpr double kLimit = 4.6e18;  // about 2^62
    // Clamping also turns the infinite sides of an empty extent into finite values. For example,
    // left 3.2 with reach 1 gives floor(2.2) = 2.
    auto side = [](double v) { return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit)); };
    return Types::TKELRect(side(std::floor(extent.left - reach)), side(std::floor(extent.top - reach)),
                           side(std::ceil(extent.right + reach)), side(std::ceil(extent.bottom + reach)));
}

// Texts are skipped. The result is 0 when there are no figures.
double WidestPen(const std::vector<TSymShape>& shapes) {
    double widest = 0.0;
    for (const auto& s : shapes)
        if (!s.isText) widest = std::max(widest, static_cast<double>(s.conf.fPenWidth));
    return widest;
}

}  // namespace Kel::Symbol
