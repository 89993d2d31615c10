#pragma once

// A minimal host for the closed shapes: a concrete document that rebuilds
// shape (and line) records, and item classes that count their paint calls.

#include <string>
#include <vector>

#include "document/base_label.h"
#include "items/lines/base_line.h"
#include "items/shapes/base_bezier.h"
#include "items/shapes/base_circle.h"
#include "items/shapes/base_ellipse.h"
#include "items/shapes/base_image.h"
#include "items/shapes/base_polygon.h"
#include "items/shapes/base_rectangle.h"
#include "items/shapes/base_sector.h"
#include "support/host_document.h"
#include "persistence/format_version.h"

namespace Kel::Testing::Shapes {

using namespace Kel;
using namespace Kel::Base;
using Kel::Types::TKELItemType;
using Kel::Types::TKELPto;
using Points = std::vector<TKELPto>;

// A host class: the engine's item with painting that only counts.
template <class Item>
using Host = Kel::Testing::Counted<Item>;

using HostLine = Host<TLVXBaseLine>;
using HostRectangle = Host<TLVXBaseRectangle>;
using HostPolygon = Host<TLVXBasePolygon>;
using HostCircle = Host<TLVXBaseCircle>;
using HostEllipse = Host<TLVXBaseEllipse>;
using HostSector = Host<TLVXBaseSector>;
using HostBezier = Host<TLVXBaseBezier>;
using HostImage = Host<F2d::TLVXBaseImage>;

class HostDocument : public Kel::Testing::HostDocumentBase {
protected:
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        switch (kind) {
            case TKELItemType::itLine: return CreateItem<HostLine>();
            case TKELItemType::itRectangle: return CreateItem<HostRectangle>();
            case TKELItemType::itPolygon: return CreateItem<HostPolygon>();
            case TKELItemType::itCircle: return CreateItem<HostCircle>();
            case TKELItemType::itEllipse: return CreateItem<HostEllipse>();
            case TKELItemType::itSector: return CreateItem<HostSector>();
            case TKELItemType::itBezier: return CreateItem<HostBezier>();
            case TKELItemType::itImage: return CreateItem<HostImage>();
            default: return nullptr;
        }
    }
};

// A centre as a point, for comparisons.
inline TKELPto AsPto(const Types::TKELBase& b) { return TKELPto(b.X, b.Y); }

// An item of the given host class with the given points, bounds updated.
template <class T, class... Args>
T* Make(HostDocument& doc, const Points& points, Args&&... args) {
    auto* item = doc.CreateItem<T>(std::forward<Args>(args)...);
    item->AssignPoints(points);
    item->UpdateBounds();
    return item;
}

}  // namespace Kel::Testing::Shapes
