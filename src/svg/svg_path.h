#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/export.h"
#include "core/point2d.h"

namespace Kel::Utils {

// Writes one coordinate or length of a path; the caller's unit conversion lives in it.
using TSvgPathNumber = std::function<std::string(double)>;

// How the commands are spelt. Every choice is valid path data; each exists because
// fragments already in files and tests are written that way.
struct LAVIX_API TSvgPathStyle {
    // "M1 2H3V4H1Z M5 2…": letters against their numbers, x and y apart by a blank, and
    // a blank only before a later subpath. Otherwise "M 1,2 L 3,4 Z": a blank after
    // each letter and between commands, x and y joined by a comma.
    bool compact = false;
    // A command that follows one of its own kind leaves out its letter
    // ("C 1,2 3,4 5,6 7,8 9,10 11,12"). Never for moves, whose repeats would read as
    // lines, nor for closes, which have nothing else to show.
    bool chainRepeats = false;
    // An arc's two radii and two flags joined like a point ("A 5,5 0 1,0 8,9");
    // otherwise apart ("A 5 5 0 1 0 8,9").
    bool arcPairs = true;
};

// A sink for path commands that collects the text of an SVG d attribute. Points and
// lengths go through the number writer (by default: whole values without decimals,
// others with two, whatever the locale); an arc's x-axis rotation is degrees, written
// without decimals when whole and with one otherwise.
class LAVIX_API TSvgPathWriter {
public:
    TSvgPathWriter();
    explicit TSvgPathWriter(TSvgPathNumber number, TSvgPathStyle style = {});

    void MoveTo(Types::TPoint2D p);
    void LineTo(Types::TPoint2D p);
    void HLineTo(double x);
    void VLineTo(double y);
    void CurveTo(Types::TPoint2D c1, Types::TPoint2D c2, Types::TPoint2D p);
    void QuadTo(Types::TPoint2D c, Types::TPoint2D p);
    void ArcTo(double rx, double ry, double rotationDeg, bool largeArc, bool sweep, Types::TPoint2D p);
    void ClosePath();

    bool Empty() const { return fData.empty(); }
    const std::string& Data() const { return fData; }

private:
    // Starts a command: the separator, then the letter unless it may be left out.
    void Command(char letter);
    void Argument(const std::string& text, bool first, bool paired);
    void Point(Types::TPoint2D p, bool first);

    TSvgPathNumber fNumber;
    TSvgPathStyle fStyle;
    std::string fData;
    char fLast = 0;
    bool fLetterWritten = false;
};

}  // namespace Kel::Utils
