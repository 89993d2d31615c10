#pragma once

// Which sides of a target box a connection position lies on. Positions run
// round the box from the first corner: top 1 ... 5, right 5 ... 9, bottom
// 9 ... 13, left 13 ... 16 and 1; a corner belongs to both of its sides.
// Position 0 (a free or point-like end) and the targets' own numbered points
// (50 and above) lie on no side. Internal to the library.

#include <cstdint>
#include <vector>

#include "core/points.h"

namespace Kel::F2d::LinkSides {

inline bool IsTop(std::int32_t p) { return p >= 1 && p <= 5; }
inline bool IsRight(std::int32_t p) { return p >= 5 && p <= 9; }
inline bool IsBottom(std::int32_t p) { return p >= 9 && p <= 13; }
inline bool IsLeft(std::int32_t p) { return (p >= 13 && p <= 16) || p == 1; }
inline bool OnSide(std::int32_t p) { return p >= 1 && p <= 16; }

// A unit direction along an axis.
struct TAxisDir {
    int dx = 0;
    int dy = 0;
};

// The outward directions of the sides a position lies on (none, one, or two
// at a corner), y growing downward.
inline std::vector<TAxisDir> Outward(std::int32_t p) {
    std::vector<TAxisDir> dirs;
    if (IsTop(p)) dirs.push_back({0, -1});
    if (IsRight(p)) dirs.push_back({1, 0});
    if (IsBottom(p)) dirs.push_back({0, 1});
    if (IsLeft(p)) dirs.push_back({-1, 0});
    return dirs;
}

// The outward direction of the position's side that faces `toward` best
// seen from `at`; for a position on no side, the horizontal direction toward
// it (vertical when both share x).
inline TAxisDir FacingSide(std::int32_t p, const Types::TKELPto& at, const Types::TKELPto& toward) {
    const double vx = static_cast<double>(toward.bX - at.bX);
    const double vy = static_cast<double>(toward.bY - at.bY);
    const auto dirs = Outward(p);
    if (dirs.empty()) {
        if (vx != 0) return {vx > 0 ? 1 : -1, 0};
        return {0, vy < 0 ? -1 : 1};
    }
    TAxisDir best = dirs.front();
    double bestDot = best.dx * vx + best.dy * vy;
    for (const auto& d : dirs) {
        const double dot = d.dx * vx + d.dy * vy;
        if (dot > bestDot) best = d, bestDot = dot;
    }
    return best;
}

}  // namespace Kel::F2d::LinkSides
