// A definition as a JSON object and as a record of a library file.
#include <cmath>
#include <limits>

#include "core/rounding.h"
#include "items/symbols/library/lib_symbol.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Symbol {

using Json::TJsonArray;
using Json::TJsonObject;
using Json::TJsonValue;
using Persistence::EKELBinaryError;

namespace {

constexpr std::int16_t kDefinitionVersion = 1;
// Most elements one definition may hold; a file claiming more is damaged.
constexpr std::size_t kMaxElements = 1'000'000;
// The smallest element record: its kind.
constexpr std::size_t kMinElementBytes = 4;

// Accepts only finite JSON numbers within int32 range and rounds them to whole values; a missing,
// non-number or out-of-range value gives nullopt.
std::optional<std::int32_t> Int32Of(const TJsonValue* v) {
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d) || d > std::numeric_limits<std::int32_t>::max() ||
        d < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(Utils::Round(d));
}

// The message of an element that fails; a sector fails as a circle does.
std::string WrongDefined(TKELSymEle kind) {
    // Example: a failing sector reports "Circle element wrong defined"; every other kind uses its
    // own type name.
    const auto name = kind == TKELSymEle::sySector ? std::string_view("Circle") : SymTypeName(kind);
    return std::string(name) + " element wrong defined";
}

}  // namespace

TJsonObject TLVXLibSymbol::WriteJson() const {
    TJsonObject o;
    o.Set("Version", std::int64_t{kDefinitionVersion});
    o.Set("Name", fName);
    o.Set("Category", fCategory);
    o.Set("Note", fNote);
    o.Set("ID", fGuid);
    o.Set("Units", SymUnitText(fUnits));
    // The insertion point goes out in the definition's unit rounded to three decimals, while link
    // points go out as raw base units. ParseJson reads them the same way: SetInsertX scales by the
    // unit, AddBaseLink does not.
    o.Set("InsertX", Json::RoundTo3(static_cast<double>(fInsertX) / static_cast<double>(Utils::UnitFactor(fUnits))));
    o.Set("InsertY", Json::RoundTo3(static_cast<double>(fInsertY) / static_cast<double>(Utils::UnitFactor(fUnits))));
    TJsonArray def;
    for (const auto& element : fItems) {
        TJsonObject e;
        e.Set("Type", SymTypeName(element->SymType()));
        // Type is set first, then each element adds its own keys to the same object.
        element->WriteJsonKeys(e);
        def.Add(std::move(e));
    }
    o.Set("Def", std::move(def));
    TJsonArray links;
    for (const auto& p : fLinks) {
        TJsonObject link;
        link.Set("X", std::int64_t{p.bX});
        link.Set("Y", std::int64_t{p.bY});
        links.Add(std::move(link));
    }
    o.Set("Links", std::move(links));
    // Without it a symbol that keeps its paper size would grow with the
    // drawing scale after a round trip through JSON.
    if (fNotDrawScale) o.Set("NotDrawScale", true);
    return o;
}

std::string TLVXLibSymbol::JsonDef() const { return WriteJson().ToString(); }

bool TLVXLibSymbol::ParseJson(const TJsonObject& o, std::string& message) {
    fOpenPath = false;
    static constexpr std::pair<const char*, const char*> kRequired[] = {
        {"Version", "Version property not defined"}, {"Name", "Name property not defined"},
        {"Category", "Category property not defined"}, {"ID", "ID property not defined"},
        {"Units", "Units property not defined"}, {"InsertX", "InsertX property not defined"},
        {"InsertY", "InsertY property not defined"}, {"Def", "Def list not defined"}};
    // Required keys are checked in the listed order, and the first missing one decides the
    // message.
    for (const auto& [key, text] : kRequired)
        if (!o.Has(key)) {
            message = text;
            return false;
        }
    const TJsonValue* def = o.Find("Def");
    if (!def->is_array()) {
        message = "Def list not defined";
        return false;
    }
    fName = o.GetString("Name");
    fCategory = o.GetString("Category");
    fNote = o.GetString("Note");
    fGuid = o.GetString("ID");
    // The unit is set before the insertion point so that SetInsertX scales by the unit just read.
    SetUnits(SymUnitOf(o.GetString("Units")));
    fNotDrawScale = o.GetBool("NotDrawScale");
    // An out-of-range insertion value is turned from an exception into a false return with a
    // message.
    try {
        SetInsertX(static_cast<float>(o.GetFloat("InsertX")));
        SetInsertY(static_cast<float>(o.GetFloat("InsertY")));
    } catch (const EKELError&) {
        message = "Insertion point out of range";
        return false;
    }
    // Identity and unit are already replaced at this point. From here on, a failure leaves
    // whatever elements and links were read so far.
    fItems.clear();
    fLinks.clear();
    for (const auto& item : *def) {
        // Non-object items and items whose Type is not a known string are skipped; only a missing
        // Type fails.
        if (!item.is_object()) continue;
        const TJsonObject element(item);
        const TJsonValue* type = element.Find("Type");
        if (!type) {
            message = "Type property not defined";
            return false;
        }
        const auto kind = type->is_string() ? SymTypeOf(type->get<std::string>()) : std::nullopt;
        if (!kind) continue;
        // Style items inside an open path are dropped, as AddStyle does in the builder.
        if (IsStyleElement(*kind) && fOpenPath) continue;
        // Skipped items do not count toward the cap; a Def of exactly kMaxElements kept elements
        // loads, and one more fails.
        if (fItems.size() >= kMaxElements) {
            message = "Def list holds more than " + std::to_string(kMaxElements) + " elements";
            return false;
        }
        auto built = NewSymElement(*kind);
        built->SetUnits(fUnits);
        if (!built->ReadJsonKeys(element)) {
            message = WrongDefined(*kind);
            return false;
        }
        // A path item sets the open flag for the items that follow it.
        if (*kind == TKELSymEle::syPath) fOpenPath = static_cast<const TLVXSymPath&>(*built).Value();
        fItems.push_back(std::move(built));
    }
    if (const TJsonValue* links = o.Find("Links"); links && links->is_array()) {
        for (const auto& link : *links) {
            const TJsonObject point = link.is_object() ? TJsonObject(link) : TJsonObject();
            const auto x = Int32Of(point.Find("X"));
            const auto y = Int32Of(point.Find("Y"));
            // Each entry must be an object with int32-range X and Y in base units. The count is
            // capped here, so AddBaseLink never raises out of this loop.
            if (!x || !y || fLinks.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
                message = "Links element wrong defined";
                return false;
            }
            AddBaseLink(*x, *y);
        }
    }
    UpdateBounds();
    return true;
}

// Record layout: version, identity strings, active flag, unit as int16, scale flag, insertion
// point, link count and pairs, then element count and each element's kind before its own fields.
// ReadData reads exactly this order; fUsed is not part of the record.
void TLVXLibSymbol::WriteData(Persistence::TKELWriter& w) const {
    w.WriteInt16(kDefinitionVersion);
    w.WriteString(fGuid);
    w.WriteString(fName);
    w.WriteString(fCategory);
    w.WriteString(fNote);
    w.WriteBool(fActive);
    w.WriteInt16(static_cast<std::int16_t>(fUnits));
    w.WriteBool(fNotDrawScale);
    w.WriteInt32(fInsertX);
    w.WriteInt32(fInsertY);
    w.WriteInt16(GetNumLinks());
    for (const auto& p : fLinks) {
        w.WriteInt32(p.bX);
        w.WriteInt32(p.bY);
    }
    w.WriteInt32(static_cast<std::int32_t>(fItems.size()));
    for (const auto& element : fItems) {
        w.WriteInt32(static_cast<std::int32_t>(element->SymType()));
        element->WriteFields(w);
    }
}

// Version and unit are checked before elements and links are cleared, so a record failing there
// leaves them as they were. The identity strings and fActive, though, are already overwritten.
void TLVXLibSymbol::ReadData(Persistence::TKELReader& r) {
    const std::int16_t version = r.ReadInt16();
    if (version != kDefinitionVersion)
        throw EKELBinaryError("symbol definition has version " + std::to_string(version) + "; this build reads " +
                              std::to_string(kDefinitionVersion));
    fVersion = version;
    fGuid = r.ReadString();
    fName = r.ReadString();
    fCategory = r.ReadString();
    fNote = r.ReadString();
    fActive = r.ReadBool();
    const std::int16_t units = r.ReadInt16();
    if (units < 0 || units > static_cast<std::int16_t>(Types::TKELUnits::unYd))
        throw EKELBinaryError("symbol " + fName + " has unit " + std::to_string(units) + ", which is no unit");
    fItems.clear();
    fLinks.clear();
    fOpenPath = false;
    SetUnits(static_cast<Types::TKELUnits>(units));
    fNotDrawScale = r.ReadBool();
    fInsertX = r.ReadInt32();
    fInsertY = r.ReadInt32();
    const std::int16_t links = r.ReadInt16();
    // Each link point takes 8 bytes. A count that cannot fit in the remaining bytes is rejected
    // before the loop; 100 links need 800 bytes.
    if (links < 0 || static_cast<std::size_t>(links) * 8 > r.Remaining())
        throw EKELBinaryError("symbol " + fName + " claims " + std::to_string(links) +
                              " link points, more than the file holds");
    for (std::int16_t i = 0; i < links; ++i) {
        // x is read into its own variable so the two reads happen in file order, since the
        // evaluation order of function arguments is unspecified.
        const std::int32_t x = r.ReadInt32();
        AddBaseLink(x, r.ReadInt32());
    }
    // The count is read with the smallest element record size, and kMaxElements then caps it.
    const std::size_t count = r.ReadCount32(kMinElementBytes);
    if (count > kMaxElements)
        throw EKELBinaryError("symbol " + fName + " claims " + std::to_string(count) + " elements; at most " +
                              std::to_string(kMaxElements) + " are allowed");
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t kind = r.ReadInt32();
        // A kind this build does not know has no fields it could read.
        if (kind < 0 || kind >= kSymEleCount) continue;
        auto element = NewSymElement(static_cast<TKELSymEle>(kind));
        element->SetUnits(fUnits);
        // The fields are read even for a style that is dropped next, so the reader moves past the
        // whole element record.
        element->ReadFields(r);
        // One path has one style, as the builder and the JSON reader keep it.
        if (IsStyleElement(element->SymType()) && fOpenPath) continue;
        if (element->SymType() == TKELSymEle::syPath) fOpenPath = static_cast<const TLVXSymPath&>(*element).Value();
        fItems.push_back(std::move(element));
    }
    // Bounds are not part of the record, so they are recomputed from the loaded elements.
    UpdateBounds();
}

}  // namespace Kel::Symbol
