/*
 * Owns the library's symbol definitions and reads and writes them as a binary file. The file holds
 * the category list, the format version, the library name and the count, followed by each
 * definition's record. Saving writes to a temporary file beside the target, then syncs and renames
 * it over the target. Loading reads the whole file within a size limit and parses into locals,
 * assigning the name and definitions only after the stream checks out, so a failing load leaves
 * the library unchanged. Category keys are "name/category", compared ignoring ASCII case.
 */
#include "items/symbols/library/base_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/errors.h"
#include "core/text_compare.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace Kel::Base {

using Persistence::EKELBinaryError;

namespace {

// Version String, GUID, name, category, note (one byte each when empty),
// active, unit, not-draw-scale, insertion point, link count, element count.
constexpr std::size_t kMinDefinitionBytes = 2 + 4 + 1 + 2 + 1 + 4 + 4 + 2 + 4;
// This cap applies on top of the per-definition minimum that ReadCount32 checks against the
// remaining bytes.
constexpr std::size_t kMaxDefinitions = 100'000;

std::string FileError(const std::string& what, const std::string& fileName) {
    // errno is read when the message is built, so it must be built right after the failing call.
    return what + " " + fileName + ": " + std::strerror(errno);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EKELError(FileError("cannot open symbol library", fileName));
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) throw EKELError(FileError("cannot read symbol library", fileName));
    // The size is checked before the buffer is allocated.
    if (static_cast<std::size_t>(size) > TLVXBaseLibrary::kMaxFileBytes)
        throw EKELError("symbol library " + fileName + " is larger than " +
                        std::to_string(TLVXBaseLibrary::kMaxFileBytes >> 20) + " MiB");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw EKELError(FileError("cannot read symbol library", fileName));
    return bytes;
}

// Matches by linear search, ignoring ASCII case.
bool Contains(const std::vector<std::string>& keys, std::string_view key) {
    for (const auto& k : keys)
        if (Utils::SameTextAscii(k, key)) return true;
    return false;
}

}  // namespace

TLVXBaseLibrary::TLVXBaseLibrary() = default;
TLVXBaseLibrary::~TLVXBaseLibrary() = default;

TLVXBaseLibSymbol* TLVXBaseLibrary::GetSymbol(std::int32_t index) const {
    // Indexes are 1-based; anything out of range gives nullptr instead of throwing.
    if (index < 1 || index > GetCount()) return nullptr;
    return fSymbols[static_cast<std::size_t>(index - 1)].get();
}

Symbol::TLVXLibSymbol* TLVXBaseLibrary::AddSymbol(const std::string& name, const std::string& category,
                                                  const std::string& note, std::int32_t units, float insertX,
                                                  float insertY) {
    // Units must be an ordinal from 0 up to unYd.
    if (units < 0 || units > static_cast<std::int32_t>(Types::TKELUnits::unYd))
        throw EKELArgumentOutOfRange("Unit not available for symbol definition");
    auto symbol = std::make_unique<Symbol::TLVXLibSymbol>();
    symbol->SetName(name);
    symbol->SetCategory(category);
    symbol->SetNote(note);
    symbol->SetUnits(static_cast<Types::TKELUnits>(units));
    symbol->SetInsertX(insertX);
    symbol->SetInsertY(insertY);
    // The pointer is taken before the move; the library keeps ownership.
    auto* raw = symbol.get();
    fSymbols.push_back(std::move(symbol));
    return raw;
}

TLVXBaseLibSymbol* TLVXBaseLibrary::AddSymbol(std::unique_ptr<TLVXBaseLibSymbol> symbol, bool replace) {
    for (auto& owned : fSymbols) {
        // With replace, a definition of the same GUID is destroyed and the new one is returned.
        // Without it, the existing one is returned and the argument is dropped.
        if (!owned->SameGuid(symbol->GetGuid())) continue;
        if (replace) owned = std::move(symbol);
        return owned.get();
    }
    fSymbols.push_back(std::move(symbol));
    return fSymbols.back().get();
}

bool TLVXBaseLibrary::RemoveSymbol(std::string_view guid) {
    for (auto it = fSymbols.begin(); it != fSymbols.end(); ++it)
        if ((*it)->SameGuid(guid)) {
            // Only the first definition with the GUID is removed.
            fSymbols.erase(it);
            return true;
        }
    return false;
}

void TLVXBaseLibrary::Clear() { fSymbols.clear(); }

TLVXBaseLibSymbol* TLVXBaseLibrary::FindSymbolByGuid(std::string_view guid) {
    for (const auto& s : fSymbols)
        if (s->SameGuid(guid)) return s.get();
    return nullptr;
}

TLVXBaseLibSymbol* TLVXBaseLibrary::FindSymbolByName(std::string_view name) {
    for (const auto& s : fSymbols)
        if (Utils::SameTextAscii(s->GetName(), name)) return s.get();
    return nullptr;
}

std::string TLVXBaseLibrary::CategoryKey(const TLVXBaseLibSymbol& symbol) const {
    return symbol.GetCategory().empty() ? fName : fName + "/" + symbol.GetCategory();
}

std::vector<std::string> TLVXBaseLibrary::Categories() const {
    // The library name always comes first. Later keys equal to an earlier one ignoring case are
    // skipped, so the first spelling stays.
    std::vector<std::string> keys{fName};
    for (const auto& s : fSymbols) {
        if (s->GetCategory().empty()) continue;
        const std::string key = CategoryKey(*s);
        if (!Contains(keys, key)) keys.push_back(key);
    }
    return keys;
}

void TLVXBaseLibrary::SaveToStream(Persistence::TKELWriter& w) const {
    std::string list;
    for (const auto& key : Categories()) {
        if (!list.empty()) list += "\r\n";
        list += key;
    }
    w.WriteString(list);
    // The category list precedes the version, so CategoryList can read it without parsing the
    // rest.
    w.WriteInt32(Persistence::kFormatVersion);
    w.WriteString(fName);
    w.WriteInt32(GetCount());
    for (const auto& s : fSymbols) s->WriteData(w);
}

void TLVXBaseLibrary::SaveToFile(const std::string& fileName) const {
    Persistence::TKELWriter writer;
    SaveToStream(writer);
    const auto& bytes = writer.Buffer();
    // The temporary file sits in the target's folder, so the rename stays within one file system.
    std::string temp = fileName + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw EKELError(FileError("cannot write symbol library", fileName));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a zero-byte write counts as failure, which prevents an
        // endless loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string message = FileError("cannot write symbol library", fileName);
            close(fd);
            unlink(temp.c_str());
            throw EKELError(message);
        }
        done += static_cast<std::size_t>(n);
    }
    // Files of the folder keep their usual permissions, not mkstemp's 0600.
    const mode_t mask = umask(0);
    // umask can only be read by setting it, so the old mask is restored at once.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // The rename runs only after the data is synced and the file closed, so the target holds
    // either the old file or the complete new one.
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temp.c_str(), fileName.c_str()) != 0) {
        const std::string message = FileError("cannot write symbol library", fileName);
        unlink(temp.c_str());
        throw EKELError(message);
    }
}

void TLVXBaseLibrary::LoadFromStream(std::span<const std::uint8_t> bytes, std::string_view filter) {
    Persistence::TKELReader r(bytes);
    r.ReadString();  // the category list, rebuilt from the definitions
    const std::int32_t version = r.ReadInt32();
    // Only versions from 1 up to the version this build writes are accepted.
    if (version < 1 || version > Persistence::kFormatVersion)
        throw EKELBinaryError("symbol library has format version " + std::to_string(version) +
                              "; this build reads up to " + std::to_string(Persistence::kFormatVersion));
    std::string name = r.ReadString();
    const std::size_t count = r.ReadCount32(kMinDefinitionBytes);
    if (count > kMaxDefinitions)
        throw EKELBinaryError("symbol library claims " + std::to_string(count) + " definitions; at most " +
                              std::to_string(kMaxDefinitions) + " are allowed");
    std::vector<std::unique_ptr<TLVXBaseLibSymbol>> symbols;
    // Definitions that fail the filter are still read, so that the reader advances to the next
    // record.
    const bool all = filter == "*";
    for (std::size_t i = 0; i < count; ++i) {
        auto symbol = std::make_unique<Symbol::TLVXLibSymbol>();
        symbol->ReadData(r);
        // This is the same key as CategoryKey, but built from the name just read, not from fName.
        const std::string key = symbol->GetCategory().empty() ? name : name + "/" + symbol->GetCategory();
        if (all || Utils::SameTextAscii(key, filter)) symbols.push_back(std::move(symbol));
    }
    // Trailing bytes reject the whole file.
    if (!r.AtEnd())
        throw EKELBinaryError("symbol library has " + std::to_string(r.Remaining()) +
                              " unexpected bytes after its last definition");
    fName = std::move(name);
    fSymbols = std::move(symbols);
}

void TLVXBaseLibrary::LoadFromFile(const std::string& fileName, std::string_view filter) {
    const auto bytes = ReadWholeFile(fileName);
    try {
        LoadFromStream(bytes, filter);
    } catch (const EKELBinaryError& e) {
        // The file name is prefixed to format errors; other exceptions pass through unchanged.
        throw EKELBinaryError(fileName + ": " + e.what());
    }
}

std::string TLVXBaseLibrary::CategoryList(const std::string& fileName) {
    const auto bytes = ReadWholeFile(fileName);
    Persistence::TKELReader r(bytes);
    // Only the leading string is read; the rest of the file is left unchecked.
    return r.ReadString();
}

}  // namespace Kel::Base
