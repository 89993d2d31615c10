#include "document/messages/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "core/text_compare.h"
#include "document/messages/builtin_messages.h"
#include "document/messages/ini_text.h"
#include "document/messages/message_categories.h"

namespace Kel {

EMsgError::EMsgError(const std::string& message) : EKELError(message) {}

// Out of line so that the vtable and typeinfo live once in the library.
EMsgError::~EMsgError() = default;

namespace {

// Entries in insertion order (the order Entries() reports and SaveToIniFile writes),
// with an index from key to position for the lookups.
class TMsgTable {
public:
    static TMsgTable Defaults() {
        TMsgTable table;
        const auto builtIn = Messages::BuiltInMessages();
        table.fEntries.reserve(builtIn.size());
        table.fIndex.reserve(builtIn.size());
        for (const auto& m : builtIn) table.Set(std::string(m.Key), std::string(m.Text));
        return table;
    }

    void Set(std::string key, std::string text) {
        const auto [it, added] = fIndex.try_emplace(key, fEntries.size());
        if (added) {
            fEntries.emplace_back(std::move(key), std::move(text));
        } else {
            fEntries[it->second].second = std::move(text);
        }
    }

    const std::string* Find(const std::string& key) const {
        const auto it = fIndex.find(key);
        return it == fIndex.end() ? nullptr : &fEntries[it->second].second;
    }

    const std::vector<TMsgEntry>& Entries() const { return fEntries; }

private:
    std::vector<TMsgEntry> fEntries;
    std::unordered_map<std::string, std::size_t> fIndex;
};

// The current table is immutable once published: a load builds a new one aside and
// swaps the pointer in. The mutex guards only the pointer, held for a copy or a swap,
// never for a lookup or a parse, so a busy set of readers cannot starve a load (as a
// reader-preferring shared lock held across lookups did).
using TTablePtr = std::shared_ptr<const TMsgTable>;

class TCurrentTable {
public:
    TTablePtr Get() const {
        std::lock_guard lock(fMutex);
        return fTable;
    }
    // The old table is freed outside the lock, by whoever drops the last reference.
    void Set(TTablePtr table) {
        std::lock_guard lock(fMutex);
        fTable.swap(table);
    }

private:
    mutable std::mutex fMutex;
    TTablePtr fTable = std::make_shared<const TMsgTable>(TMsgTable::Defaults());
};

// Built on first use, which is thread-safe; lives until the process exits.
TCurrentTable& Current() {
    static TCurrentTable current;
    return current;
}

std::string Lookup(std::string_view prefix, std::string_view key) {
    std::string fullKey;
    fullKey.reserve(prefix.size() + key.size());
    fullKey.append(prefix).append(key);
    const TTablePtr table = Current().Get();
    const std::string* text = table->Find(fullKey);
    return text ? *text : std::string(TLVXMsg::kNotFound);
}

void Publish(TMsgTable table) { Current().Set(std::make_shared<const TMsgTable>(std::move(table))); }

std::string ReadWholeFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw EMsgError("Cannot read language file '" + fileName + "': " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw EMsgError("Cannot read language file '" + fileName + "'");
    return std::move(text).str();
}

void ApplyLanguageText(TMsgTable& table, std::string_view text) {
    const std::vector<Messages::TIniPair> pairs = Messages::ParseIniText(text);
    for (const auto& category : Messages::kMsgCategories) {
        for (const auto& pair : pairs) {
            if (Utils::SameTextAscii(pair.Section, category.Section)) table.Set(pair.Name, pair.Value);
        }
    }
}

void Load(const std::string& fileName, bool mustExist) {
    TMsgTable table = TMsgTable::Defaults();
    std::filesystem::file_status status;
    if (!fileName.empty()) {
        std::error_code ec;
        status = std::filesystem::status(fileName, ec);
        if (ec && status.type() != std::filesystem::file_type::not_found) {
            throw EMsgError("Cannot read language file '" + fileName + "': " + ec.message());
        }
    }
    if (std::filesystem::is_regular_file(status)) {
        ApplyLanguageText(table, ReadWholeFile(fileName));
    } else if (mustExist) {
        if (std::filesystem::exists(status)) {
            throw EMsgError("Cannot read language file '" + fileName + "': not a regular file");
        }
        throw EMsgError(TLVXMsg::GetErrorValue("NoFile") + ": '" + fileName + "'");
    }
    Publish(std::move(table));
}

// Sections in the order their first key appears in the table; keys in table order.
std::string FormatLanguageFile(const std::vector<TMsgEntry>& entries) {
    std::vector<std::pair<std::string_view, std::string>> sections;
    for (const auto& [key, text] : entries) {
        const auto section = Messages::SectionOfKey(key);
        if (!section) continue;
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const auto& s) { return s.first == *section; });
        if (it == sections.end()) it = sections.insert(sections.end(), {*section, std::string()});
        it->second.append(key).append("=").append(Messages::FormatIniValue(text)).append("\n");
    }
    std::string out = "[language]\nname=english\n";
    for (const auto& [section, lines] : sections) {
        out.append("\n[").append(section).append("]\n").append(lines);
    }
    return out;
}

}  // namespace

std::string TLVXMsg::GetErrorValue(std::string_view key) { return Lookup("err", key); }
std::string TLVXMsg::GetInfoValue(std::string_view key) { return Lookup("inf", key); }
std::string TLVXMsg::GetPropValue(std::string_view key) { return Lookup("pro", key); }
std::string TLVXMsg::GetListValue(std::string_view key) { return Lookup("lis", key); }
std::string TLVXMsg::GetDialogsValue(std::string_view key) { return Lookup("dia", key); }
std::string TLVXMsg::GetEditorValue(std::string_view key) { return Lookup("edi", key); }
std::string TLVXMsg::GetActionsValue(std::string_view key) { return Lookup("act", key); }
std::string TLVXMsg::GetCommandValue(std::string_view key) { return Lookup("cmd", key); }

void TLVXMsg::LoadResources(const std::string& fileName) { Load(fileName, false); }

void TLVXMsg::LoadLanguageFile(const std::string& fileName) { Load(fileName, true); }

void TLVXMsg::SaveToIniFile(const std::string& fileName) {
    const std::string text = FormatLanguageFile(Current().Get()->Entries());
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw EMsgError("Cannot write language file '" + fileName + "': " + std::strerror(errno));
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw EMsgError("Cannot write language file '" + fileName + "'");
}

std::size_t TLVXMsg::Count() { return Current().Get()->Entries().size(); }

std::vector<TMsgEntry> TLVXMsg::Entries() { return Current().Get()->Entries(); }

}  // namespace Kel
