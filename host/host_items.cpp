#include "host/host_items.h"

#include <algorithm>

#include "host/host_document.h"
#include "svg/ex_svg.h"

namespace Kel::Host {

namespace {

using Types::TKELExportSVG;
using Utils::TExSVG;

constexpr TKELExportSVG kMode = TKELExportSVG::svFactorPx;
constexpr double kFactor = 1.0;

}  // namespace

TSvgCanvas* CanvasOf(const Base::TLVXBaseItem& item) {
    auto* host = dynamic_cast<THostLabel*>(item.Owner());
    return host ? host->Canvas() : nullptr;
}

// The engine writes identifiers into the id attribute as they are.
bool IdIsXmlSafe(const std::string& id) { return id.find_first_of("\"<>&'") == std::string::npos; }

THostPoint::THostPoint(Base::TLVXBaseLabel* owner) : TLVXBasePoint(owner) {
    // The base names every point "Point"; a numbered name keeps a second
    // point from colliding with the first under unique identifiers.
    SetName();
}

void THostPoint::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body) const {
    const double scale = static_cast<double>(std::max<std::int64_t>(1, fOwner->DrawScale())) * 1000.0;
    const auto p = GetPoint(1);
    const double radius = std::max(0.25, GetPenWidth() / 2.0);
    body.push_back("<circle" + GetSVGID(IdIsXmlSafe(fID)) + " cx=\"" + TExSVG::GetVal(static_cast<double>(p.bX) / scale, kFactor, kMode) +
                   "\" cy=\"" + TExSVG::GetVal(static_cast<double>(p.bY) / scale, kFactor, kMode) + "\" r=\"" +
                   TExSVG::GetVal(radius, kFactor, kMode) + "\"" + TExSVG::GetFillColor(fColor, true) + "/>");
}

void THostPoint::Paint(const Types::TLVXBaseDraw&) {
    if (auto* canvas = CanvasOf(*this)) WriteSVG(canvas->defs, canvas->body);
}
void THostPoint::PrintItem(const Types::TLVXBaseDraw& drw) { Paint(drw); }

void THostFlow::CalcValues(std::int16_t mode) {
    TLVXBaseFlow::CalcValues(mode);
    if (auto* host = dynamic_cast<THostLabel*>(fOwner)) host->LayOutText(*this);
}

}  // namespace Kel::Host
