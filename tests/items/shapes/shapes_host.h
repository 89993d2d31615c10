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
#include "items/shapes/base_polygon.h"
#include "items/shapes/base_rectangle.h"
#include "items/shapes/base_sector.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace ShapesTest {

using namespace Kel;
using namespace Kel::Base;
using Kel::Types::TKELItemType;
using Kel::Types::TKELPto;
using Points = std::vector<TKELPto>;

// A host class: the engine's item with painting that only counts.
template <class Item>
class Host : public Item {
public:
    using Item::Item;
    int paints = 0;

protected:
    void Paint(const Types::TLVXBaseDraw&) override { ++paints; }
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

using HostLine = Host<TLVXBaseLine>;
using HostRectangle = Host<TLVXBaseRectangle>;
using HostPolygon = Host<TLVXBasePolygon>;
using HostCircle = Host<TLVXBaseCircle>;
using HostEllipse = Host<TLVXBaseEllipse>;
using HostSector = Host<TLVXBaseSector>;
using HostBezier = Host<TLVXBaseBezier>;

class HostDocument : public TLVXBaseLabel {
public:
    std::vector<TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                       Types::TKELReadType readType, std::size_t count) override {
        std::vector<TLVXBaseItem*> items;
        for (std::size_t i = 0; i < count; ++i) {
            TLVXBaseItem* item = nullptr;
            switch (static_cast<TKELItemType>(reader.ReadInt32())) {
                case TKELItemType::itLine: item = CreateItem<HostLine>(); break;
                case TKELItemType::itRectangle: item = CreateItem<HostRectangle>(); break;
                case TKELItemType::itPolygon: item = CreateItem<HostPolygon>(); break;
                case TKELItemType::itCircle: item = CreateItem<HostCircle>(); break;
                case TKELItemType::itEllipse: item = CreateItem<HostEllipse>(); break;
                case TKELItemType::itSector: item = CreateItem<HostSector>(); break;
                case TKELItemType::itBezier: item = CreateItem<HostBezier>(); break;
                default: throw EKELError("unknown kind");
            }
            item->ReadData(version, reader, readType);
            items.push_back(item);
        }
        return items;
    }
    void PasteSelection() override {}
    void Print() override {}
    void ExportDoc(Types::TKELExport, const std::string&, std::int32_t, float, std::int32_t, bool, bool,
                   bool) override {}
    bool LoadFromFile(const std::string&) override { return false; }
    bool SaveToFile(const std::string&, Types::TKELExt) override { return false; }
    void SetPrinterIndex(std::int32_t) override {}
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

}  // namespace ShapesTest
