/*
 * Collects SVG path data in fData: each drawing method first calls Command, which writes the
 * separator and, unless the command is chained, its letter, then appends its numbers through
 * Argument or Point. Command records in fLetterWritten whether a letter went out, which tells the
 * first Argument whether a blank must follow that letter. Separators follow fStyle; coordinates
 * and radii go through fNumber, while the arc rotation and flags do not. For example, MoveTo(1,2)
 * then LineTo(3,4) gives "M 1,2 L 3,4" by default and "M1 2L3 4" when compact.
 */
#include "svg/svg_path.h"

#include <utility>

#include "svg/svg_number.h"

namespace Kel::Utils {

namespace {

std::string DefaultNumber(double value) { return Svg::FormatWholeOr(value, 2); }

}  // namespace

TSvgPathWriter::TSvgPathWriter() : TSvgPathWriter(&DefaultNumber) {}

// An empty number writer falls back to the default one, so fNumber can always be called.
TSvgPathWriter::TSvgPathWriter(TSvgPathNumber number, TSvgPathStyle style)
    : fNumber(number ? std::move(number) : TSvgPathNumber(&DefaultNumber)), fStyle(style) {}

void TSvgPathWriter::Command(char letter) {
    // Chaining compares with the previous letter only: C after C drops its letter, but C after L
    // after C keeps it.
    const bool chained = fStyle.chainRepeats && letter == fLast && letter != 'M' && letter != 'Z';
    fLast = letter;
    fLetterWritten = !chained;
    if (fStyle.compact) {
        // Only a new subpath needs a blank: every other letter ends the number before it.
        if (!fData.empty() && (letter == 'M' || chained)) fData += ' ';
    } else if (!fData.empty()) {
        fData += ' ';
    }
    if (!chained) fData += letter;
}

void TSvgPathWriter::Argument(const std::string& text, bool first, bool paired) {
    if (first) {
        if (fLetterWritten && !fStyle.compact) fData += ' ';
    } else {
        fData += paired && !fStyle.compact ? ',' : ' ';
    }
    fData += text;
}

void TSvgPathWriter::Point(Types::TPoint2D p, bool first) {
    Argument(fNumber(p.X), first, false);
    Argument(fNumber(p.Y), false, true);
}

void TSvgPathWriter::MoveTo(Types::TPoint2D p) {
    Command('M');
    Point(p, true);
}

void TSvgPathWriter::LineTo(Types::TPoint2D p) {
    Command('L');
    Point(p, true);
}

void TSvgPathWriter::HLineTo(double x) {
    Command('H');
    Argument(fNumber(x), true, false);
}

void TSvgPathWriter::VLineTo(double y) {
    Command('V');
    Argument(fNumber(y), true, false);
}

void TSvgPathWriter::CurveTo(Types::TPoint2D c1, Types::TPoint2D c2, Types::TPoint2D p) {
    Command('C');
    Point(c1, true);
    Point(c2, false);
    Point(p, false);
}

void TSvgPathWriter::QuadTo(Types::TPoint2D c, Types::TPoint2D p) {
    Command('Q');
    Point(c, true);
    Point(p, false);
}

void TSvgPathWriter::ArcTo(double rx, double ry, double rotationDeg, bool largeArc, bool sweep, Types::TPoint2D p) {
    Command('A');
    Argument(fNumber(rx), true, false);
    Argument(fNumber(ry), false, fStyle.arcPairs);
    // The rotation bypasses fNumber, so the caller's unit conversion never touches degrees.
    Argument(Svg::FormatWholeOr(rotationDeg, 1), false, false);
    Argument(largeArc ? "1" : "0", false, false);
    Argument(sweep ? "1" : "0", false, fStyle.arcPairs);
    Point(p, false);
}

void TSvgPathWriter::ClosePath() { Command('Z'); }

}  // namespace Kel::Utils
