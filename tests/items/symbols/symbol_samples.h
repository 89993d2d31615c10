/*
 * Builds one shared test definition: a TLVXLibSymbol with name, category, note, centimetre units,
 * insert point and style setters all moved off their defaults. Drawing calls follow for lines,
 * shapes, text, a Bezier, a Path that wraps two lines and a sector, then two link points.
 * UpdateBounds runs last so the bounds cover every element added before it, and the caller gets
 * sole ownership.
 */
#pragma once

// Definitions the symbol tests share: one that holds every element kind.

#include <memory>
#include <vector>

#include "items/symbols/library/lib_symbol.h"

namespace Kel::Testing::Symbols {

// Every element kind at least once, in centimetres, with two link points.
inline std::unique_ptr<Kel::Symbol::TLVXLibSymbol> EveryKind() {
    using Kel::Types::TPoint2D;
    auto s = std::make_unique<Kel::Symbol::TLVXLibSymbol>();
    s->SetName("Everything");
    s->SetCategory("Tests");
    s->SetNote("all kinds");
    s->SetUnits(Kel::Types::TKELUnits::unCM);
    s->SetInsertX(1.5f);
    s->SetInsertY(-0.25f);
    s->SetNotDrawScale(true);
    s->LineWidth(0.35);
    s->Filled(true);
    s->RoundCap(true);
    s->ScalePen(true);
    s->ForeColor(0xFF102030);
    s->BackColor(0x80FFEEDD);
    s->LineType(Kel::Types::TKELineType::ii22);
    s->FontColor(0xFF0000FF);
    s->FontHeight(0.4);
    s->FontName("DejaVu Sans");
    s->FontBold(true);
    s->FontItalic(true);
    s->FontUnderline(true);
    s->FontScale(1.25);
    s->Line(0, 0, 2, 1);
    s->Circle(1, 1, 0.5);
    s->Ellipse(1, 2, 0.75, 0.25);
    s->Rectangle(-1, -1, 3, 2.5, 0.2);
    const std::vector<TPoint2D> zigzag{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    s->Polyline(zigzag.data(), 4);
    // Polygon takes only the first three of the four zigzag points.
    s->Polygon(zigzag.data(), 3);
    s->Arc(0, 1, 1, 2, 2, 1);
    s->Text(1, 3, "Vålve <1>", Kel::Types::TKELHorzAlign::haCenter, Kel::Types::TKELVertAlign::vaBottom, 30);
    s->Bezier(zigzag.data(), 4, true);
    s->Path(true);
    s->Line(0, 4, 1, 4);
    s->Line(1, 4, 1, 5);
    s->Path(false);
    s->Sector(2, 4, 1, 45, 120);
    s->AddNewLink(0, 1);
    s->AddNewLink(3, 1);
    s->UpdateBounds();
    return s;
}

}  // namespace Kel::Testing::Symbols
