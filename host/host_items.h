#pragma once

// The host's item classes. Painting an item appends its SVG fragment to the
// canvas its document is painting on; that is how the host draws.

#include <cstdint>
#include <string>
#include <vector>

#include "document/base_item.h"
#include "items/lines/base_line.h"
#include "items/lines/base_polyline.h"

namespace Kel::Host {

// What one painting pass collects: shared definitions and the elements in
// paint order.
struct TSvgCanvas {
    std::vector<std::string> defs;
    std::vector<std::string> body;
};

class THostPoint : public Base::TLVXBasePoint {
public:
    explicit THostPoint(Base::TLVXBaseLabel* owner);
    // A dot of the pen's width (at least 0.5 mm) centred on the point.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body) const;

protected:
    void Paint(const Types::TLVXBaseDraw& drw) override;
    void PrintItem(const Types::TLVXBaseDraw& drw) override;
};

class THostLine : public Base::TLVXBaseLine {
public:
    using TLVXBaseLine::TLVXBaseLine;

protected:
    void Paint(const Types::TLVXBaseDraw& drw) override;
    void PrintItem(const Types::TLVXBaseDraw& drw) override;
};

class THostPolyLine : public Base::TLVXBasePolyLine {
public:
    using TLVXBasePolyLine::TLVXBasePolyLine;

protected:
    void Paint(const Types::TLVXBaseDraw& drw) override;
    void PrintItem(const Types::TLVXBaseDraw& drw) override;
};

}  // namespace Kel::Host
