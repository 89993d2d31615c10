#pragma once

// Numbers of the line kinds' SVG fragments. Item geometry is in base units at
// the drawing scale; a fragment shows it in paper millimetres, written for
// the export mode and factor. Pen widths and terminator sizes are paper
// sizes already, so they are written without the drawing scale.

#include <cstdint>
#include <string>

#include "core/enums.h"
#include "core/points.h"

namespace Kel::Utils {

class TSvgLengths {
public:
    TSvgLengths(std::int64_t drawScale, Types::TKELExportSVG mode, double factor);

    // A coordinate given in base units.
    std::string Coord(double base) const;
    // "x,y" of a point, as in a points attribute.
    std::string Pair(const Types::TKELPto& p) const;
    // A length given in paper millimetres.
    std::string Paper(double mm) const;
    // A paper size in base units as a length in the geometry's base units.
    std::int64_t PaperToGeometry(std::int64_t paperBase) const { return paperBase * fDrawScale; }

private:
    std::int64_t fDrawScale;
    Types::TKELExportSVG fMode;
    double fFactor;
};

}  // namespace Kel::Utils
