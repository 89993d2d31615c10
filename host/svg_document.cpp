// The whole drawing as one SVG document, assembled from the items' own
// fragments. The view box counts in paper millimetres, as the fragments do.
#include <algorithm>
#include <limits>
#include <string>

#include "core/base_draw.h"
#include "core/cancellation.h"
#include "document/layer.h"
#include "document/measure.h"
#include "host/host_document.h"
#include "host/host_pictures.h"
#include "svg/ex_svg.h"

namespace Kel::Host {

namespace {

using Types::TKELayerOp;
using Utils::TExSVG;

std::string Number(double value) { return TExSVG::GetVal(value, 1.0, Types::TKELExportSVG::svFactorPx); }

bool IsExported(const Base::TLVXBaseItem& item) {
    const auto own = item.GetOptions();
    if (!own.Contains(TKELayerOp::lopVisible) || !own.Contains(TKELayerOp::lopExport)) return false;
    const Base::TLVXLayer* layer = item.GetLayer();
    return !layer || (layer->HasOption(TKELayerOp::lopVisible) && layer->HasOption(TKELayerOp::lopExport));
}

class TCanvasScope {
public:
    TCanvasScope(TSvgCanvas*& slot, TSvgCanvas& canvas) : fSlot(slot) { fSlot = &canvas; }
    TCanvasScope(const TCanvasScope&) = delete;
    TCanvasScope& operator=(const TCanvasScope&) = delete;
    ~TCanvasScope() { fSlot = nullptr; }

private:
    TSvgCanvas*& fSlot;
};

}  // namespace

std::string THostLabel::BackgroundImage(double width, double height) const {
    const std::int32_t index = BackLayerIndex();
    if (index < 1) return {};
    const Base::TLVXLayer* layer = GetLayer(index);
    // The picture file lies in the image folder, named as the layer keeps it;
    // an SVG written there finds it by that name.
    if (!layer->HasOption(TKELayerOp::lopExportBack) || layer->GetFileImg().empty()) return {};
    return "<image href=\"" + TExSVG::ScapeText(layer->GetFileImg()) + "\" x=\"0\" y=\"0\" width=\"" + Number(width) +
           "\" height=\"" + Number(height) + "\" preserveAspectRatio=\"none\"/>\n";
}

std::string THostLabel::RenderSVG() {
    LoadPictures(*this);
    TSvgCanvas canvas;
    double left = 0;
    double top = 0;
    double width = Measure().fWidth / 1000.0;
    double height = Measure().fHeight / 1000.0;
    {
        TCanvasScope scope(fCanvas, canvas);
        Types::TLVXBaseDraw drw;
        drw.fState = Types::TKELDrawState::dsExport;
        drw.fDrawScale = DrawScale();
        std::int64_t minX = std::numeric_limits<std::int64_t>::max();
        std::int64_t minY = minX;
        std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
        std::int64_t maxY = maxX;
        for (const auto& item : Items()) {
            // A kept item's look belongs to a kind this build cannot draw;
            // it neither paints nor widens the view.
            if (!IsExported(*item) || IsKept(*item)) continue;
            CheckCancelled();
            item->DrawElement(drw);
            // The points, and the bounds where they reach further (a
            // barcode turned by its angle lies beside its two points).
            const auto& b = item->BoundsRect();
            const bool hasBounds = b.Right > b.Left || b.Bottom > b.Top;
            for (const auto& p : item->Points()) {
                minX = std::min({minX, p.bX, hasBounds ? b.Left : p.bX});
                minY = std::min({minY, p.bY, hasBounds ? b.Top : p.bY});
                maxX = std::max({maxX, p.bX, hasBounds ? b.Right : p.bX});
                maxY = std::max({maxY, p.bY, hasBounds ? b.Bottom : p.bY});
            }
        }
        // A drawing without a label size still shows its items: the view box
        // then frames them with a 5 mm border.
        if ((width <= 0 || height <= 0) && minX <= maxX) {
            const double scale = static_cast<double>(std::max<std::int64_t>(1, DrawScale())) * 1000.0;
            left = static_cast<double>(minX) / scale - 5;
            top = static_cast<double>(minY) / scale - 5;
            width = static_cast<double>(maxX - minX) / scale + 10;
            height = static_cast<double>(maxY - minY) / scale + 10;
        }
        if (width <= 0) width = 1;
        if (height <= 0) height = 1;
    }
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Number(width) + "mm\" height=\"" +
           Number(height) + "mm\" viewBox=\"" + Number(left) + " " + Number(top) + " " + Number(width) + " " +
           Number(height) + "\">\n";
    if (!Measure().fLabelName.empty()) svg += "<title>" + TExSVG::ScapeText(Measure().fLabelName) + "</title>\n";
    svg += BackgroundImage(width, height);
    if (!canvas.defs.empty()) {
        svg += "<defs>\n";
        for (const auto& d : canvas.defs) svg += d + "\n";
        svg += "</defs>\n";
    }
    for (const auto& element : canvas.body) svg += element + "\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace Kel::Host
