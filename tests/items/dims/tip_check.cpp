#include "tip_check.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace Kel::Testing::Dims {

std::string TipError(const TGreyImage& image, int pxPerMM, TPointMM tip, TPointMM direction, double sizeMM) {
    const double tx = tip.first * pxPerMM, ty = tip.second * pxPerMM;
    const double dx = direction.first, dy = direction.second;
    const double reach = sizeMM * pxPerMM * 1.3;
    double sumAlong = 0, sumAcross = 0, weight = 0;
    for (int y = std::max(0, static_cast<int>(ty - reach)); y < std::min(image.height, static_cast<int>(ty + reach)); ++y)
        for (int x = std::max(0, static_cast<int>(tx - reach)); x < std::min(image.width, static_cast<int>(tx + reach)); ++x) {
            const double ink = (255.0 - image.At(x, y)) / 255.0;
            if (ink <= 0) continue;
            const double px = x + 0.5 - tx, py = y + 0.5 - ty;
            const double along = px * dx + py * dy;
            const double across = -px * dy + py * dx;
            sumAlong += ink * along;
            sumAcross += ink * across;
            weight += ink;
        }
    if (weight == 0) return "no ink near the tip";
    // A filled triangle's centroid lies two thirds of its height behind its
    // tip, on its axis: the ink gives the tip back to within its antialiasing.
    const double height = sizeMM * std::cos(std::numbers::pi / 8) * pxPerMM;
    const double tipAlong = sumAlong / weight + 2.0 / 3.0 * height;
    const double tipAcross = sumAcross / weight;
    std::ostringstream error;
    if (std::hypot(tipAlong, tipAcross) > 1.0)
        error << "tip found " << tipAlong << " px along and " << tipAcross << " px aside of the end point";
    // A head of the wrong size or turned the wrong way has its ink elsewhere.
    const double expectedInk = height * height * std::tan(std::numbers::pi / 8);
    if (std::fabs(weight - expectedInk) > 0.1 * expectedInk) error << "; ink " << weight << " px, expected " << expectedInk;
    return error.str();
}

}  // namespace Kel::Testing::Dims
