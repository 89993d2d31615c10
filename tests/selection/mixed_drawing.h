#pragma once

// A seeded drawing of every item kind the reference host builds, scattered
// over a square, for the selection tests and benchmarks: points, lines,
// polylines, rectangles, polygons, circles, ellipses, sectors, Bézier
// curves, flow shapes with links between them, and the four barcodes.

#include <cstdint>
#include <random>
#include <vector>

#include "core/enums.h"
#include "core/flow_type.h"
#include "host/host_document.h"
#include "items/barcodes/linear/barcode_types.h"

namespace Kel::Testing::Selection {

struct TMixedDrawing {
    std::int64_t side = 1'000'000;  // base units: a 1 m square
    std::int64_t largest = 20'000;  // largest item extent
    bool barcodes = true;           // encoding is slow: benchmarks drop most
};

// Appends `count` items; every 16th item of a kind list position is a link
// between the two most recent flow shapes.
inline void AddMixedItems(Host::THostLabel& doc, std::size_t count, std::uint64_t seed,
                          const TMixedDrawing& shape = {}) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::int64_t> position(0, shape.side);
    std::uniform_int_distribution<std::int64_t> extent(1, shape.largest);
    std::uniform_int_distribution<int> kind(0, 17);
    std::vector<std::int32_t> flows;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t x = position(random), y = position(random);
        const std::int64_t w = extent(random), h = extent(random);
        switch (kind(random)) {
            case 0: doc.NewPoint(x, y); break;
            case 1: case 2: doc.NewLine(x, y, x + w - shape.largest / 2, y + h - shape.largest / 2); break;
            case 3: {
                const std::int64_t xy[] = {x, y, x + w, y, x + w, y + h, x + w / 3, y + h / 2};
                doc.NewPolyLine(xy, 7);
                break;
            }
            case 4: case 5: doc.NewRectangle(x, y, w, h); break;
            case 6: {
                const std::int64_t xy[] = {x, y, x + w, y + h / 3, x + w / 2, y + h};
                doc.NewPolygon(xy, 5);
                break;
            }
            case 7: doc.NewCircle(x, y, w / 2); break;
            case 8: doc.NewEllipse(x, y, w / 2, h / 2); break;
            case 9: doc.NewSector(x, y, w / 2, 30.0f, 200.0f); break;
            case 10: {
                const std::int64_t xy[] = {x, y, x + w / 3, y - h, x + 2 * w / 3, y + h, x + w, y};
                doc.NewBezier(xy, 7);
                break;
            }
            case 11: case 12:
                flows.push_back(doc.NewFlow(x, y, w, h, F2d::TKELFlowType::ftProcess)->GetInID());
                break;
            case 13:
                if (flows.size() >= 2) {
                    doc.NewLink(flows[flows.size() - 2], flows.back(), 1, 3, Types::TKELinkType::ltDirLine);
                } else {
                    doc.NewLine(x, y, x + w, y);
                }
                break;
            case 14:
                if (shape.barcodes) doc.NewBarcode(x, y, "LAVIX-" + std::to_string(i), Types::TKELBarType::btCODE128AUTO);
                else doc.NewRectangle(x, y, w, h);
                break;
            case 15:
                if (shape.barcodes) doc.NewQRCode(x, y, "Q" + std::to_string(i));
                else doc.NewCircle(x, y, w / 2);
                break;
            case 16:
                if (shape.barcodes) doc.NewPDF417(x, y, "P" + std::to_string(i));
                else doc.NewPoint(x, y);
                break;
            default:
                if (shape.barcodes) doc.NewDataMatrix(x, y, "D" + std::to_string(i));
                else doc.NewLine(x, y, x, y + h);
                break;
        }
    }
}

}  // namespace Kel::Testing::Selection
