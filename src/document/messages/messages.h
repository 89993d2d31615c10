#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/export.h"

namespace Kel {

// Raised when a language file cannot be read or written. The message names the file.
class LAVIX_API EMsgError : public EKELError {
public:
    explicit EMsgError(const std::string& message);
    ~EMsgError() override;
};

// One key/text pair of the message table, key with its category prefix ("errEmptyText").
using TMsgEntry = std::pair<std::string, std::string>;

// The process-wide table of every user-visible text: error messages, default names and
// the captions of properties, list values, actions, dialogs and editor settings.
//
// The table exists from the first use to process exit and starts with the built-in
// English texts. A language file (INI form, UTF-8 with or without byte-order mark) can
// override texts and add keys; SaveToIniFile writes the whole table in the same form so
// that translators start from the complete set.
//
// Threads: every operation may be called from any thread. A published table is never
// changed; a load builds the new table aside and swaps it in at once, so a reader sees
// either the old table or the new one, never a half-loaded mix; a lock is held only to
// copy or swap the pointer to the current table.
class LAVIX_API TLVXMsg {
public:
    TLVXMsg() = delete;

    // The text a lookup gives for a key the table does not hold.
    static constexpr std::string_view kNotFound = "not found";

    // Each takes the key without its category prefix ("EmptyText"), prepends the
    // prefix of its category and returns the stored text, or kNotFound.
    static std::string GetErrorValue(std::string_view key);     // err
    static std::string GetInfoValue(std::string_view key);      // inf
    static std::string GetPropValue(std::string_view key);      // pro
    static std::string GetListValue(std::string_view key);      // lis
    static std::string GetDialogsValue(std::string_view key);   // dia
    static std::string GetEditorValue(std::string_view key);    // edi
    static std::string GetActionsValue(std::string_view key);   // act
    static std::string GetCommandValue(std::string_view key);   // cmd

    // Rebuilds the table: the built-in entries, then every name=value line of the
    // sections "Error", "Info", "Commands", "Properties", "Dialogs", "Editor", "Actions"
    // and "List" of the file, in that order of sections. A name already in the table
    // gets the new text, any other name is added; the section a line stands in decides
    // only whether it is read, not the category of its key. Lines that are not
    // name=value pairs, or not valid UTF-8, are skipped.
    //
    // An empty name, or a name that is not an existing file, leaves the built-in
    // English texts: a stored language file that has since been removed must not stop
    // a document from opening. A file that exists but cannot be read raises EMsgError
    // and leaves the table as it was.
    static void LoadResources(const std::string& fileName);

    // Like LoadResources, but the file must exist: for a person who names a language
    // file on purpose, a missing file is a mistake worth reporting. Raises EMsgError
    // when the file is missing or unreadable, leaving the table as it was.
    static void LoadLanguageFile(const std::string& fileName);

    // Writes the whole table as a language file: section "language" with
    // name=english, then each entry in the section of its key's prefix (keys with an
    // unknown prefix are not written). UTF-8 without byte-order mark, LF line ends;
    // within a section keys keep the table's order. Raises EMsgError when the file
    // cannot be written.
    static void SaveToIniFile(const std::string& fileName);

    // The number of entries in the table.
    static std::size_t Count();

    // A copy of every entry, built-in entries first in their fixed order, then the
    // keys language files added, in the order they were added.
    static std::vector<TMsgEntry> Entries();
};

}  // namespace Kel
