// Placing library symbols in the reference host's document.
#include "host/host_symbols.h"

#include <cmath>

#include "core/errors.h"
#include "core/text_compare.h"
#include "items/symbols/library/lib_symbol.h"

namespace Kel::Host {

// The item only references the chosen definition by GUID. Its insertion point is base 1, and scale
// and rotation keep the new item's defaults.
Base::TLVXBaseItem* THostLabel::NewSymbol(std::int64_t x, std::int64_t y) {
    const Base::TLVXBaseLibSymbol* symbol = GetCurrentLibSym();
    if (!symbol) throw EKELInvalidOperation("no library symbol is chosen for placement");
    // The bound is inclusive, as in the other position checks of the host.
    if (x > kMaxCoordinate || x < -kMaxCoordinate || y > kMaxCoordinate || y < -kMaxCoordinate)
        throw EKELArgumentOutOfRange("a symbol has a coordinate beyond " + std::to_string(kMaxCoordinate / 1000) +
                                     " mm");
    auto* item = CreateItem<THostSymbol>(GetActiveLayer());
    item->SetBase(1, x, y);
    item->SetGuid(symbol->GetGuid());
    item->UpdateBounds();
    return item;
}

Base::TLVXBaseLibSymbol* FindSymbol(Base::TLVXBaseLibrary& library, std::string_view nameOrGuid) {
    // A GUID match wins over a name match, even when another definition's name equals the text.
    if (auto* byGuid = library.FindSymbolByGuid(nameOrGuid)) return byGuid;
    return library.FindSymbolByName(nameOrGuid);
}

Base::TLVXBaseLibSymbol* FindSymbol(const THostLabel& document, std::string_view nameOrGuid) {
    if (auto* byGuid = document.SymbolByGuid(nameOrGuid)) return byGuid;
    // Symbols are numbered from 1, and the first name equal under ASCII case folding is returned.
    for (std::int32_t i = 1; i <= document.GetSymbolCount(); ++i)
        if (Utils::SameTextAscii(document.GetSymbol(i)->GetName(), nameOrGuid)) return document.GetSymbol(i);
    return nullptr;
}

Base::TLVXBaseSymbol* PlaceSymbol(THostLabel& document, const Base::TLVXBaseLibSymbol& definition, std::int64_t x,
                                  std::int64_t y, double scale, double angle) {
    // The bounds are inclusive. NaN and infinities fail the isfinite test, which comes first.
    if (!std::isfinite(scale) || scale < Base::TLVXBaseSymbol::kMinScale || scale > Base::TLVXBaseSymbol::kMaxScale)
        throw EKELArgumentOutOfRange("a symbol's scale lies between 0.001 and 1000");
    if (!std::isfinite(angle)) throw EKELArgumentOutOfRange("a symbol's rotation must be a number");
    // When the definition already is the document's own object for that GUID, it is reused.
    // Otherwise a clone is added, so the caller's definition never becomes the document's.
    Base::TLVXBaseLibSymbol* held =
        &definition == document.SymbolByGuid(definition.GetGuid()) ? document.SymbolByGuid(definition.GetGuid())
                                                                   : document.AddSymbol(definition.Clone(), true);
    // This must come before NewSymbol, which places whatever definition is current. NewSymbol can
    // still throw for the position after the definition has been added.
    document.SetCurrentLibSym(held);
    auto* item = static_cast<Base::TLVXBaseSymbol*>(document.NewSymbol(x, y));
    item->SetScale(scale);
    item->SetRotation(angle);
    return item;
}

}  // namespace Kel::Host
