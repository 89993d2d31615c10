#pragma once

// A symbol library that works with documents: it remembers the definition
// last found (its current one), fills itself from a document's definitions
// and hands copies of its own to documents.

#include <string>
#include <string_view>

#include "core/export.h"
#include "items/symbols/library/base_library.h"

namespace Kel::Base {
class TLVXBaseLabel;
}

namespace Kel::Symbol {

class LAVIX_API TLVXLibrary : public Base::TLVXBaseLibrary {
public:
    // As the base, and the definition found becomes the current one.
    Base::TLVXBaseLibSymbol* FindSymbolByGuid(std::string_view guid) override;
    Base::TLVXBaseLibSymbol* FindSymbolByName(std::string_view name) override;
    // The definition last found, while the library still holds it.
    Base::TLVXBaseLibSymbol* Current() const;

    // Empties the library and fills it with copies of the document's
    // definitions, in the document's order.
    void AssignLib(const Base::TLVXBaseLabel& document);
    // Reads the library file (this library stays as it is) and adds a copy
    // of every definition whose GUID, respectively name, equals the argument
    // ignoring case to the document, replacing one of the same GUID. True
    // when at least one was added. Raises EKELError on an unreadable file.
    bool LoadSymGuidFromFile(const std::string& fileName, std::string_view guid, Base::TLVXBaseLabel& document) const;
    bool LoadSymNameFromFile(const std::string& fileName, std::string_view name, Base::TLVXBaseLabel& document) const;
    // A copy of one definition for the document (replacing one of the same
    // GUID); the definition the document now holds.
    static Base::TLVXBaseLibSymbol* CopyToDocument(const Base::TLVXBaseLibSymbol& symbol,
                                                   Base::TLVXBaseLabel& document);

private:
    std::string fCurrentGuid;
};

}  // namespace Kel::Symbol
