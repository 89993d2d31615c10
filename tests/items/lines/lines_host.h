#pragma once

// A minimal host for the line items: a concrete document that rebuilds line
// and polyline records, and item classes that count their paint calls.

#include <string>
#include <vector>

#include "document/base_label.h"
#include "items/lines/base_line.h"
#include "items/lines/base_polyline.h"
#include "support/host_document.h"
#include "persistence/format_version.h"

namespace Kel::Testing::Lines {

using namespace Kel;
using namespace Kel::Base;
using Kel::Types::TKELItemType;

// A host class: the engine's item with painting that only counts.
template <class Item>
using Host = Kel::Testing::Counted<Item>;

using HostLine = Host<TLVXBaseLine>;
using HostPolyLine = Host<TLVXBasePolyLine>;

class HostDocument : public Kel::Testing::HostDocumentBase {
protected:
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        switch (kind) {
            case TKELItemType::itLine: return CreateItem<HostLine>();
            case TKELItemType::itPolyLine: return CreateItem<HostPolyLine>();
            default: return nullptr;
        }
    }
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

}  // namespace Kel::Testing::Lines
