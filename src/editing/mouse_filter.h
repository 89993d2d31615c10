#pragma once

// Thinning out pointer moves before they reach the editor: a move that
// comes both sooner and nearer than the limits after the last one let
// through is dropped. Hosts whose platform floods them with moves (a
// touch screen, a high-rate mouse) switch it on; it starts switched off.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace Kel::Base {

template <class TCoordinate>
class TMouseFilterOf {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // The clock is the steady clock unless a test gives its own.
    explicit TMouseFilterOf(TClock clock = [] { return std::chrono::steady_clock::now(); })
        : fClock(std::move(clock)), fLastUpdateTime(fClock()) {}

    std::int64_t MinTimeBetweenUpdates = 50;     // milliseconds
    double MinDistanceBetweenUpdates = 5;        // device units
    bool Enabled = false;

    // Whether the move to (x, y) should be processed.
    bool FilterMouseMove(TCoordinate x, TCoordinate y) {
        if (!Enabled) return true;
        const auto now = fClock();
        if (fLast) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - fLastUpdateTime).count();
            const double distance = std::hypot(static_cast<double>(x) - static_cast<double>(fLast->first),
                                               static_cast<double>(y) - static_cast<double>(fLast->second));
            if (elapsed < MinTimeBetweenUpdates && distance < MinDistanceBetweenUpdates) return false;
        }
        fLast = {x, y};
        fLastUpdateTime = now;
        return true;
    }

    // Forgets the last position: the next move always passes.
    void ResetPos() {
        fLast.reset();
        fLastUpdateTime = fClock();
    }

    // The last position let through, (-1, -1) when there is none.
    std::pair<TCoordinate, TCoordinate> LastPosition() const {
        return fLast.value_or(std::pair<TCoordinate, TCoordinate>{-1, -1});
    }

private:
    TClock fClock;
    std::optional<std::pair<TCoordinate, TCoordinate>> fLast;
    std::chrono::steady_clock::time_point fLastUpdateTime;
};

// Integer device coordinates, and floating-point ones.
using TMouseFilter = TMouseFilterOf<std::int32_t>;
using TMouseFilterS = TMouseFilterOf<double>;

}  // namespace Kel::Base
