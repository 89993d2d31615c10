#include "host/host_items.h"

#include <algorithm>

#include "host/host_document.h"
#include "svg/ex_svg.h"

namespace Kel::Host {

namespace {

using Types::TKELExportSVG;
using Utils::TExSVG;

}  // namespace

TSvgCanvas* CanvasOf(const Base::TLVXBaseItem& item) {
    auto* host = dynamic_cast<THostLabel*>(item.Owner());
    return host ? host->Canvas() : nullptr;
}

// The engine writes identifiers into the id attribute as they are.
bool IdIsXmlSafe(const std::string& id) { return id.find_first_of("\"<>&'") == std::string::npos; }

THostPoint::THostPoint(Base::TLVXBaseLabel* owner) : THostPainted(owner) {
    // The base names every point "Point"; a numbered name keeps a second
    // point from colliding with the first under unique identifiers.
    SetName();
}

void THostPoint::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body, TKELExportSVG unit,
                          double factor, bool withIds) const {
    const double scale = static_cast<double>(std::max<std::int64_t>(1, fOwner->DrawScale())) * 1000.0;
    const auto p = GetPoint(1);
    const double radius = std::max(0.25, GetPenWidth() / 2.0);
    body.push_back("<circle" + GetSVGID(withIds) + " cx=\"" + TExSVG::GetVal(static_cast<double>(p.bX) / scale, factor, unit) +
                   "\" cy=\"" + TExSVG::GetVal(static_cast<double>(p.bY) / scale, factor, unit) + "\" r=\"" +
                   TExSVG::GetVal(radius, factor, unit) + "\"" + TExSVG::GetFillColor(fColor, true) + "/>");
}

void THostFlow::CalcValues(std::int16_t mode) {
    TLVXBaseFlow::CalcValues(mode);
    if (auto* host = dynamic_cast<THostLabel*>(fOwner)) host->LayOutText(*this);
}

void LayOutWithDocument(Base::TLVXBaseItem& item) {
    if (auto* host = dynamic_cast<THostLabel*>(item.Owner())) host->LayOutText(item);
}

}  // namespace Kel::Host
