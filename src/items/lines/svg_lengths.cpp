#include "items/lines/svg_lengths.h"

#include <algorithm>

#include "svg/ex_svg.h"

namespace Kel::Utils {

TSvgLengths::TSvgLengths(std::int64_t drawScale, Types::TKELExportSVG mode, double factor)
    : fDrawScale(std::max<std::int64_t>(1, drawScale)),
      // Without a unit symbol the numbers are those of the current unit; the
      // attribute writer would leave them empty, and an empty coordinate is
      // no SVG at all.
      fMode(mode == Types::TKELExportSVG::svCurUnitNoMed ? Types::TKELExportSVG::svCurrentUnit : mode),
      fFactor(factor) {}

std::string TSvgLengths::Coord(double base) const {
    return Paper(base / (static_cast<double>(fDrawScale) * 1000.0));
}

std::string TSvgLengths::Pair(const Types::TKELPto& p) const { return Coord(static_cast<double>(p.bX)) + "," + Coord(static_cast<double>(p.bY)); }

std::string TSvgLengths::Paper(double mm) const { return TExSVG::GetVal(mm, fFactor, fMode); }

}  // namespace Kel::Utils
