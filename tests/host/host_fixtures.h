#pragma once

// Small drawings the host tests share.

#include <cstdint>
#include <memory>
#include <string>

#include "document/layer.h"
#include "host/host_document.h"
#include "items/lines/base_polyline.h"

namespace HostTest {

using Kel::Host::THostLabel;

// Drawing mode in centimetres, two layers (the second hidden), a line, a
// polyline with both terminators, a point and a line on the hidden layer.
inline std::unique_ptr<THostLabel> MakeSample() {
    using namespace Kel;
    auto doc = std::make_unique<THostLabel>();
    doc->SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc->SetUnits(Types::TKELUnits::unCM);
    auto* red = doc->NewLine(10'000, 10'000, 50'000, 10'000);
    red->SetColor(0xFFFF0000u);
    red->SetPenWidth(1.0f);  // wide enough to cover whole pixels at 1 px/mm
    const std::int64_t zigzag[] = {10'000, 20'000, 30'000, 30'000, 50'000, 20'000};
    auto* poly = static_cast<Base::TLVXBasePolyLine*>(doc->NewPolyLine(zigzag, 5));
    poly->SetToType(Types::TKELTermType::ttFillArrow);
    poly->SetFromType(Types::TKELTermType::ttCircle);
    poly->SetPenWidth(0.5f);
    doc->NewPoint(5'000, 30'000);
    Base::TLVXLayer* hidden = doc->AddLayer();
    hidden->SetName("Hidden");
    auto options = hidden->GetOptions();
    options.Set(Types::TKELayerOp::lopVisible, false);
    hidden->SetOptions(options);
    doc->SetActiveLayer(2);
    doc->NewLine(0, 0, 60'000, 35'000)->SetColor(0xFF0000FFu);
    doc->SetActiveLayer(1);
    return doc;
}

}  // namespace HostTest
