#pragma once

// A minimal host for arcs, arrow lines and dimensions: a concrete document
// that rebuilds their records, item classes that count their paint calls,
// and the rendering of a fragment by rsvg-convert into grey pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "document/base_label.h"
#include "items/lines/base_arc.h"
#include "items/lines/base_arrow_line.h"
#include "items/lines/base_dim.h"
#include "support/host_document.h"

namespace Kel::Testing::Dims {

using namespace Kel;
using Kel::Types::TKELItemType;

using HostArc = Kel::Testing::Counted<Line::TLVXBaseArc>;
using HostArrowLine = Kel::Testing::Counted<Line::TLVXBaseArrowLine>;
using HostDim = Kel::Testing::Counted<Line::TLVXBaseDim>;

class HostDocument;
// An arc by centre, radius and angles on the active layer.
HostArc* Centred(HostDocument& doc, std::int64_t cx, std::int64_t cy, std::int64_t r, double start, double end,
                 bool clockWise = false);

// An arrow line from a to b on the active layer.
HostArrowLine* Arrow(HostDocument& doc, Types::TKELPto a, Types::TKELPto b);

class HostDocument : public Kel::Testing::HostDocumentBase {
public:
    Base::TLVXBaseItem* MakeEmpty(TKELItemType kind) { return CreateOfKind(kind); }

protected:
    Base::TLVXBaseItem* CreateOfKind(TKELItemType kind) override;
};

// A copy of the item made by reading what it writes, in a fresh document
// (`into`), through the JSON record or the binary record.
Base::TLVXBaseItem* JsonCopy(const Base::TLVXBaseItem& item, HostDocument& into);
Base::TLVXBaseItem* BinaryCopy(const Base::TLVXBaseItem& item, HostDocument& into);
std::vector<std::uint8_t> Record(const Base::TLVXBaseItem& item);

// The body elements of an item's fragment.
std::vector<std::string> Svg(const Base::TLVXBaseItem& item, bool ids = false);

// An SVG document of the elements over a white page of the given size in
// millimetres, rendered at `pxPerMM` pixels per millimetre.
struct TGreyImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // row by row, 0 black ... 255 white
    std::string error;
    unsigned char At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
TGreyImage Render(const std::vector<std::string>& elements, double widthMM, double heightMM, int pxPerMM,
                  const std::string& name);

}  // namespace Kel::Testing::Dims
