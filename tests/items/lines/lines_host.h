#pragma once

// A minimal host for the line items: a concrete document that rebuilds line
// and polyline records, and item classes that count their paint calls.

#include <string>
#include <vector>

#include "document/base_label.h"
#include "items/lines/base_line.h"
#include "items/lines/base_polyline.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace LinesTest {

using namespace Kel;
using namespace Kel::Base;
using Kel::Types::TKELItemType;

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
using HostPolyLine = Host<TLVXBasePolyLine>;

class HostDocument : public TLVXBaseLabel {
public:
    std::vector<TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                       Types::TKELReadType readType, std::size_t count) override {
        std::vector<TLVXBaseItem*> items;
        for (std::size_t i = 0; i < count; ++i) {
            TLVXBaseItem* item = nullptr;
            switch (static_cast<TKELItemType>(reader.ReadInt32())) {
                case TKELItemType::itLine: item = CreateItem<HostLine>(); break;
                case TKELItemType::itPolyLine: item = CreateItem<HostPolyLine>(); break;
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

inline HostLine* MakeLine(HostDocument& doc, Types::TKELPto a, Types::TKELPto b) {
    auto* line = doc.CreateItem<HostLine>();
    line->AssignPoints(std::vector<Types::TKELPto>{a, b});
    line->UpdateBounds();
    return line;
}

inline HostPolyLine* MakePolyline(HostDocument& doc, const std::vector<Types::TKELPto>& points) {
    auto* poly = doc.CreateItem<HostPolyLine>();
    poly->AssignPoints(points);
    poly->Update();
    return poly;
}

// Two points make a line, any other count a polyline.
inline TLVXBaseItem* MakeLineOrPolyline(HostDocument& doc, const std::vector<Types::TKELPto>& points) {
    if (points.size() == 2) return MakeLine(doc, points[0], points[1]);
    return MakePolyline(doc, points);
}

}  // namespace LinesTest
