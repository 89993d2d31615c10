/*
 * Extends the base library with a current definition and with copies between libraries, files and
 * documents. Lookups by GUID or name store the found definition's GUID, and Current resolves it
 * again on each call. Copies into a document are always clones added with replacement. Loading
 * from a file fills a temporary library and copies every matching definition.
 */
#include "items/symbols/library.h"

#include "core/text_compare.h"
#include "document/base_label.h"

namespace Kel::Symbol {

using Base::TLVXBaseLibSymbol;

TLVXBaseLibSymbol* TLVXLibrary::FindSymbolByGuid(std::string_view guid) {
    auto* found = TLVXBaseLibrary::FindSymbolByGuid(guid);
    // A failed lookup leaves the current definition as it was.
    if (found) fCurrentGuid = found->GetGuid();
    return found;
}

TLVXBaseLibSymbol* TLVXLibrary::FindSymbolByName(std::string_view name) {
    auto* found = TLVXBaseLibrary::FindSymbolByName(name);
    if (found) fCurrentGuid = found->GetGuid();
    return found;
}

TLVXBaseLibSymbol* TLVXLibrary::Current() const {
    if (fCurrentGuid.empty()) return nullptr;
    // Keeping the GUID instead of a pointer means that a removed definition is simply no longer
    // current.
    for (const auto& s : fSymbols)
        if (s->SameGuid(fCurrentGuid)) return s.get();
    return nullptr;
}

void TLVXLibrary::AssignLib(const Base::TLVXBaseLabel& document) {
    Clear();
    // Document indexes are 1-based and inclusive of the count.
    for (std::int32_t i = 1; i <= document.GetSymbolCount(); ++i) fSymbols.push_back(document.GetSymbol(i)->Clone());
}

TLVXBaseLibSymbol* TLVXLibrary::CopyToDocument(const TLVXBaseLibSymbol& symbol, Base::TLVXBaseLabel& document) {
    return document.AddSymbol(symbol.Clone(), true);
}

namespace {

template <class Matches>
bool CopyMatching(const std::string& fileName, Base::TLVXBaseLabel& document, Matches matches) {
    TLVXLibrary source;
    // The "*" filter keeps every category. The temporary library is destroyed on return, so only
    // the clones survive in the document.
    source.LoadFromFile(fileName, "*");
    bool added = false;
    // Every match is copied; a later definition with the same GUID replaces an earlier one in the
    // document.
    for (const auto& s : source.Symbols())
        if (matches(*s)) {
            TLVXLibrary::CopyToDocument(*s, document);
            added = true;
        }
    return added;
}

}  // namespace

bool TLVXLibrary::LoadSymGuidFromFile(const std::string& fileName, std::string_view guid,
                                      Base::TLVXBaseLabel& document) const {
    return CopyMatching(fileName, document, [guid](const TLVXBaseLibSymbol& s) { return s.SameGuid(guid); });
}

bool TLVXLibrary::LoadSymNameFromFile(const std::string& fileName, std::string_view name,
                                      Base::TLVXBaseLabel& document) const {
    return CopyMatching(fileName, document,
                        [name](const TLVXBaseLibSymbol& s) { return Utils::SameTextAscii(s.GetName(), name); });
}

}  // namespace Kel::Symbol
