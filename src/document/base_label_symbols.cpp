// The document's library symbols: the definitions its symbol items place.
#include <algorithm>

#include "core/errors.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/interfaces.h"
#include "items/symbols/library/lib_symbol.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

namespace {

// Version, GUID, name, category, note, active, unit, not-draw-scale,
// insertion point, link count, element count.
constexpr std::size_t kMinSymbolBytes = 2 + 4 + 1 + 2 + 1 + 4 + 4 + 2 + 4;
// The most symbols ReadSymbols accepts from a stream; a larger count throws.
constexpr std::size_t kMaxSymbols = 100'000;

// An item places a symbol only if it implements IKELSymbolRef with a non-empty GUID matching under
// SameGuidText, so an empty GUID never matches.
bool Places(const TLVXBaseItem& item, std::string_view guid) {
    const auto* ref = dynamic_cast<const IKELSymbolRef*>(&item);
    return ref && !ref->SymbolGuid().empty() && TLVXBaseLibSymbol::SameGuidText(ref->SymbolGuid(), guid);
}

}  // namespace

TLVXBaseLibSymbol* TLVXBaseLabel::GetSymbol(std::int32_t index) const {
    // Takes a 1-based index and returns null when it is out of range.
    if (index < 1 || index > GetSymbolCount()) return nullptr;
    return fSymbols[static_cast<std::size_t>(index - 1)].get();
}

TLVXBaseLibSymbol* TLVXBaseLabel::AddSymbol(std::unique_ptr<TLVXBaseLibSymbol> symbol, bool replace) {
    // A null symbol returns null. For a GUID already held, without replace the held symbol is
    // returned and the argument is destroyed on return; with replace the new one takes the old
    // slot.
    if (!symbol) return nullptr;
    for (auto& owned : fSymbols) {
        if (!owned->SameGuid(symbol->GetGuid())) continue;
        if (replace) {
            // Checked before the move-assignment frees the old symbol, so fCurrentLibSym can
            // follow to the new one.
            const bool current = fCurrentLibSym == owned.get();
            owned = std::move(symbol);
            if (current) fCurrentLibSym = owned.get();
            // The items placing it take the bounds of the new one.
            for (const auto& item : fItems)
                if (Places(*item, owned->GetGuid())) item->UpdateBounds();
        }
        return owned.get();
    }
    // When no held symbol has the GUID, the new one is appended.
    fSymbols.push_back(std::move(symbol));
    return fSymbols.back().get();
}

TLVXBaseLibSymbol* TLVXBaseLabel::SymbolByGuid(std::string_view guid) const {
    for (const auto& s : fSymbols)
        if (s->SameGuid(guid)) return s.get();
    return nullptr;
}

std::int32_t TLVXBaseLabel::FindSymbolByGuid(std::string_view guid) const {
    for (std::size_t i = 0; i < fSymbols.size(); ++i)
        if (fSymbols[i]->SameGuid(guid)) return static_cast<std::int32_t>(i + 1);
    // Returns a 1-based position matching GetSymbol, with 0 meaning not found.
    return 0;
}

std::int32_t TLVXBaseLabel::SymbolUsers(std::string_view guid) const {
    auto count = [guid](const auto& items) {
        return std::count_if(items.begin(), items.end(), [guid](const auto& item) { return Places(*item, guid); });
    };
    // Counts both document items and preview items.
    return static_cast<std::int32_t>(count(fItems) + count(fPreview));
}

bool TLVXBaseLabel::DeleteSymbol(std::string_view guid) {
    const std::int32_t index = FindSymbolByGuid(guid);
    if (index == 0) return false;
    // Refuses, by throwing, while any item or preview item still places the symbol.
    if (const std::int32_t users = SymbolUsers(guid); users > 0)
        throw EKELInvalidOperation("symbol " + fSymbols[static_cast<std::size_t>(index - 1)]->GetName() +
                                   " is placed by " + std::to_string(users) + " item(s); delete them first");
    if (fCurrentLibSym == fSymbols[static_cast<std::size_t>(index - 1)].get()) fCurrentLibSym = nullptr;
    fSymbols.erase(fSymbols.begin() + (index - 1));
    return true;
}

void TLVXBaseLabel::CleanLibray() {
    // Keeps the first symbol, the current one and every symbol placed by an item; with one symbol
    // or none there is nothing to drop. The symbols not moved into kept are freed when fSymbols is
    // replaced.
    if (fSymbols.size() <= 1) return;
    std::vector<std::unique_ptr<TLVXBaseLibSymbol>> kept;
    for (std::size_t i = 0; i < fSymbols.size(); ++i) {
        auto& symbol = fSymbols[i];
        if (i == 0 || symbol.get() == fCurrentLibSym || SymbolUsers(symbol->GetGuid()) > 0)
            kept.push_back(std::move(symbol));
    }
    fSymbols = std::move(kept);
}

void TLVXBaseLabel::SetCurrentLibSym(TLVXBaseLibSymbol* symbol) {
    // A pointer that fSymbols does not own clears the current symbol to null.
    const bool held = std::any_of(fSymbols.begin(), fSymbols.end(), [symbol](const auto& s) { return s.get() == symbol; });
    fCurrentLibSym = held ? symbol : nullptr;
}

void TLVXBaseLabel::WriteSymbols(Persistence::TKELWriter& writer) const {
    // Writes the count, then each symbol in order, which is the layout ReadSymbols reads.
    writer.WriteInt32(GetSymbolCount());
    for (const auto& symbol : fSymbols) symbol->WriteData(writer);
}

void TLVXBaseLabel::ReadSymbols(Persistence::TKELReader& reader) {
    const std::size_t count = reader.ReadCount32(kMinSymbolBytes);
    if (count > kMaxSymbols)
        throw Persistence::EKELBinaryError("the drawing claims " + std::to_string(count) + " symbols; at most " +
                                           std::to_string(kMaxSymbols) + " are allowed");
    for (std::size_t i = 0; i < count; ++i) {
        auto symbol = std::make_unique<Symbol::TLVXLibSymbol>();
        symbol->ReadData(reader);
        // With replace set, a GUID repeated in the stream or already held ends up as the symbol
        // read last.
        AddSymbol(std::move(symbol), true);
    }
}

}  // namespace Kel::Base
