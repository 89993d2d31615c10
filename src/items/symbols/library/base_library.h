#pragma once

// A library of symbol definitions and its file form.
//
// Library file (little-endian, the primitives of the binary drawing
// format): the category list (String: the library name, then the key of
// every category, lines separated by CR LF), the library format version
// (Int32, 3200), the library name (String), the number of definitions
// (Int32), then each definition's record (TLVXLibSymbol::WriteData).
//
// A library owns its definitions. Reading never leaves a library half
// loaded: a file is read completely first, and only a file without fault
// replaces what the library held.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/export.h"
#include "core/units.h"
#include "items/symbols/library/lib_symbol.h"

namespace Kel::Persistence {
class TKELReader;
class TKELWriter;
}

namespace Kel::Base {

class LAVIX_API TLVXBaseLibrary {
public:
    TLVXBaseLibrary();
    TLVXBaseLibrary(const TLVXBaseLibrary&) = delete;
    TLVXBaseLibrary& operator=(const TLVXBaseLibrary&) = delete;
    virtual ~TLVXBaseLibrary();

    const std::string& GetName() const { return fName; }
    void SetName(std::string name) { fName = std::move(name); }

    std::int32_t GetCount() const { return static_cast<std::int32_t>(fSymbols.size()); }
    // 1-based; nullptr out of range.
    TLVXBaseLibSymbol* GetSymbol(std::int32_t index) const;
    const std::vector<std::unique_ptr<TLVXBaseLibSymbol>>& Symbols() const { return fSymbols; }

    // A new definition with a new GUID. Raises EKELArgumentOutOfRange with
    // "Unit not available for symbol definition" for a unit outside the seven.
    Symbol::TLVXLibSymbol* AddSymbol(const std::string& name, const std::string& category, const std::string& note,
                                     std::int32_t units, float insertX, float insertY);
    // Adds a definition; one of the same GUID is replaced in its place when
    // `replace` is set, and kept (the new one dropped) otherwise. The
    // definition now in the library.
    TLVXBaseLibSymbol* AddSymbol(std::unique_ptr<TLVXBaseLibSymbol> symbol, bool replace);
    // False when no definition has the GUID.
    bool RemoveSymbol(std::string_view guid);
    void Clear();

    // The first definition whose GUID, respectively name, equals the
    // argument ignoring case, or nullptr.
    virtual TLVXBaseLibSymbol* FindSymbolByGuid(std::string_view guid);
    virtual TLVXBaseLibSymbol* FindSymbolByName(std::string_view name);

    // The category key of a definition: the library name, "/" and its
    // category, or the library name alone for an empty category.
    std::string CategoryKey(const TLVXBaseLibSymbol& symbol) const;
    // The library name, then every distinct category key (ignoring case).
    std::vector<std::string> Categories() const;

    void SaveToStream(Persistence::TKELWriter& writer) const;
    // Writes a temporary file beside the target and renames it over the
    // target, so that a failed save leaves the old file whole. Raises
    // EKELError naming the file.
    void SaveToFile(const std::string& fileName) const;
    // "*" loads every definition, any other filter those whose category key
    // equals it ignoring case. Raises EKELError (the binary reader's) on a
    // damaged stream, leaving the library as it was.
    void LoadFromStream(std::span<const std::uint8_t> bytes, std::string_view filter);
    void LoadFromFile(const std::string& fileName, std::string_view filter);
    // The category text at the head of a library file, without reading the
    // definitions.
    static std::string CategoryList(const std::string& fileName);

    // Largest library file read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

protected:
    std::string fName;
    std::vector<std::unique_ptr<TLVXBaseLibSymbol>> fSymbols;
};

}  // namespace Kel::Base
