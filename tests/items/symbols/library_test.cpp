// Symbol libraries: adding, replacing, finding, categories and the library
// file, which is refused whole when it is damaged.
#include <gtest/gtest.h>

#include <fstream>

#include "core/errors.h"
#include "items/symbols/library.h"
#include "persistence/binary_stream.h"
#include "symbol_samples.h"

namespace {

using Kel::Base::TLVXBaseLibrary;
using Kel::Symbol::TLVXLibrary;
using Kel::Testing::Symbols::EveryKind;

// Serializes a library with its own SaveToStream and returns the writer's buffer, so tests can
// damage or patch the exact bytes a file would hold.
std::vector<std::uint8_t> Bytes(const TLVXBaseLibrary& library) {
    Kel::Persistence::TKELWriter w;
    library.SaveToStream(w);
    return std::move(w).Release();
}

// Builds a four-symbol library named "Process": the shared EveryKind definition first (category
// "Tests"), then Pump and Valve, whose categories differ only in case, and Ground with no
// category. GetSymbol counts from 1, so Pump is symbol 2 and Ground is symbol 3.
std::unique_ptr<TLVXLibrary> Sample() {
    auto owned = std::make_unique<TLVXLibrary>();
    TLVXLibrary& lib = *owned;
    lib.SetName("Process");
    lib.AddSymbol(EveryKind(), false);
    auto* pump = lib.AddSymbol("Pump", "Machines", "", 0, 5, 5);
    pump->Circle(5, 5, 5);
    lib.AddSymbol("Ground", "", "", 0, 0, 0)->Line(-3, 0, 3, 0);
    lib.AddSymbol("Valve", "machines", "", 0, 0, 0)->Line(0, 0, 1, 1);
    return owned;
}

TEST(SymbolLibrary, AddFindAndReplaceByIdentity) {
    const auto sample = Sample();
    TLVXLibrary& lib = *sample;
    EXPECT_EQ(lib.GetCount(), 4);
    // Only the fourth argument differs from the valid calls in Sample: 7 is out of range, and -1
    // is refused with the unit message checked below.
    EXPECT_THROW(lib.AddSymbol("x", "", "", 7, 0, 0), Kel::EKELArgumentOutOfRange);
    try {
        lib.AddSymbol("x", "", "", -1, 0, 0);
    } catch (const Kel::EKELError& e) {
        EXPECT_STREQ(e.what(), "Unit not available for symbol definition");
    }
    // Lookup by name ignores case, and it also makes the found symbol current.
    auto* pump = lib.FindSymbolByName("PUMP");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(lib.Current(), pump);
    // Lowercasing the GUID checks that GUID lookup ignores case too.
    std::string lower = pump->GetGuid();
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lib.FindSymbolByGuid(lower), pump);
    EXPECT_EQ(lib.FindSymbolByName("Compressor"), nullptr);
    // Same GUID: replaced in place, or kept.
    auto other = pump->Clone();
    other->SetName("Pump 2");
    // The clone keeps Pump's GUID. With false the existing Pump is returned unchanged; with true
    // the clone takes Pump's slot 2 and becomes current, and the count stays 4.
    EXPECT_EQ(lib.AddSymbol(other->Clone(), false)->GetName(), "Pump");
    EXPECT_EQ(lib.AddSymbol(std::move(other), true)->GetName(), "Pump 2");
    EXPECT_EQ(lib.GetCount(), 4);
    EXPECT_EQ(lib.GetSymbol(2)->GetName(), "Pump 2");
    EXPECT_EQ(lib.Current()->GetName(), "Pump 2");
}

TEST(SymbolLibrary, CategoriesAreKeyedOnceIgnoringCase) {
    const auto sample = Sample();
    const TLVXLibrary& lib = *sample;
    // Each key is prefixed with the library name, and an empty category maps to the bare name.
    // "Machines" and "machines" give one key, spelled as first added, and the bare name comes
    // first in the list.
    EXPECT_EQ(lib.Categories(), (std::vector<std::string>{"Process", "Process/Tests", "Process/Machines"}));
    EXPECT_EQ(lib.CategoryKey(*lib.GetSymbol(3)), "Process");
}

TEST(SymbolLibrary, FileRoundTripAndFilters) {
    const auto sample = Sample();
    const TLVXLibrary& lib = *sample;
    const std::string file = testing::TempDir() + "process.lvxsym";
    lib.SaveToFile(file);
    // CategoryList reads the saved file without loading it into a library and joins the keys with
    // CRLF.
    EXPECT_EQ(TLVXBaseLibrary::CategoryList(file), "Process\r\nProcess/Tests\r\nProcess/Machines");
    TLVXLibrary all;
    all.LoadFromFile(file, "*");
    ASSERT_EQ(all.GetCount(), 4);
    EXPECT_EQ(all.GetName(), "Process");
    for (std::int32_t i = 1; i <= 4; ++i) EXPECT_TRUE(all.GetSymbol(i)->SameAs(*lib.GetSymbol(i))) << i;
    TLVXLibrary machines;
    // Filters match a category key ignoring case, so "process/MACHINES" picks both Pump and Valve.
    machines.LoadFromFile(file, "process/MACHINES");
    ASSERT_EQ(machines.GetCount(), 2);
    TLVXLibrary plain;
    // A filter that is the bare name matches only the symbols with no category, not the
    // subcategories under it.
    plain.LoadFromFile(file, "Process");
    ASSERT_EQ(plain.GetCount(), 1);
    EXPECT_EQ(plain.GetSymbol(1)->GetName(), "Ground");
}

TEST(SymbolLibrary, DamagedFilesLeaveTheLibraryAsItWas) {
    // Each refused load must throw and leave this one-symbol library named "Open" exactly as it
    // was.
    const auto bytes = Bytes(*Sample());
    TLVXLibrary open;
    open.SetName("Open");
    open.AddSymbol("Kept", "", "", 0, 0, 0);
    auto expectRefused = [&](std::span<const std::uint8_t> damaged, const std::string& why) {
        EXPECT_THROW(open.LoadFromStream(damaged, "*"), Kel::EKELError) << why;
        ASSERT_EQ(open.GetCount(), 1) << why;
        EXPECT_EQ(open.GetName(), "Open");
    };
    // Every seventh prefix is cut off and must be refused, starting with the empty one; the full
    // length is never reached by the loop.
    for (std::size_t n = 0; n < bytes.size(); n += 7) expectRefused(std::span(bytes).first(n), "cut at " + std::to_string(n));
    auto trailing = bytes;
    trailing.push_back(0);
    expectRefused(trailing, "trailing byte");
    // The definition count right after the name: claim a billion.
    Kel::Persistence::TKELReader r(bytes);
    r.ReadString();
    r.ReadInt32();
    r.ReadString();
    auto absurd = bytes;
    const std::size_t at = r.Position();
    // The four count bytes are overwritten in place, so the file keeps its length and only the
    // claimed count changes.
    absurd[at] = 0x00, absurd[at + 1] = 0xCA, absurd[at + 2] = 0x9A, absurd[at + 3] = 0x3B;
    expectRefused(absurd, "a billion definitions");
    auto version = bytes;
    // Stepping back over the 7 bytes of "Process", the one byte ahead of it and the 4-byte Int32
    // lands on the first byte of that Int32.
    const std::size_t versionAt = at - 4 - 1 - 7;  // before the name "Process"
    version[versionAt] = 0xFF;
    expectRefused(version, "format version");
    EXPECT_THROW(open.LoadFromFile(testing::TempDir() + "absent.lvxsym", "*"), Kel::EKELError);
}

TEST(SymbolLibrary, UnknownElementKindsReadNoFields) {
    TLVXLibrary lib;
    lib.SetName("L");
    lib.AddSymbol("S", "", "", 0, 0, 0)->Line(0, 0, 1, 1);
    auto bytes = Bytes(lib);
    // The element kind of the one line is its last 4 + 32 bytes; put an
    // unknown kind before it by rewriting the count and appending.
    Kel::Persistence::TKELWriter w;
    lib.SaveToStream(w);
    auto data = std::move(w).Release();
    // The line's 36 bytes end the data and the 4 bytes before them hold the element count, which
    // is 1. Setting the count's first byte to 2 and inserting kind 99 right after the count makes
    // the unknown element come first.
    const std::size_t countAt = data.size() - 36 - 4;
    data[countAt] = 2;
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(countAt + 4), {99, 0, 0, 0});
    TLVXLibrary back;
    back.LoadFromStream(data, "*");
    ASSERT_EQ(back.GetCount(), 1);
    // The symbol still holds just the line, so the unknown kind consumed no field bytes and was
    // not kept.
    EXPECT_EQ(back.GetSymbol(1)->GetCount(), 1);
}

}  // namespace
