/*
 * Checks TLVXMsg, the static message table seeded from the built-in list. It covers lookups
 * through per-category prefixes, loading language files over the defaults, saving as an INI file,
 * and the errors raised for missing, unreadable or unwritable files. Each load starts again from
 * the built-in defaults, then applies the file's entries, overriding known keys and appending
 * unknown ones in file order. LoadResources accepts a missing file, while LoadLanguageFile throws
 * for one. Files are written and read through the fixture's fDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

#include "document/messages/messages.h"
#include "msg_test_support.h"

namespace {

using Kel::EMsgError;
using Kel::TLVXMsg;
using Kel::Testing::MessageTableTest;

// Turns entries into a map, so two tables can be compared without regard to order.
std::map<std::string, std::string> AsMap(const std::vector<Kel::TMsgEntry>& entries) {
    return {entries.begin(), entries.end()};
}

// Each getter puts its category prefix before the key, so GetErrorValue("EmptyText") looks up
// errEmptyText. The same holds for inf, pro, lis, dia, edi and act.
TEST_F(MessageTableTest, EveryLookupPrependsItsPrefix) {
    // clang-format off
    const struct { std::string (*Lookup)(std::string_view); std::string_view Key, Text; } cases[] = {
        {&TLVXMsg::GetErrorValue,   "EmptyText",   "The text cannot be empty"},
        {&TLVXMsg::GetInfoValue,    "NewLayer",    "New Layer"},
        {&TLVXMsg::GetPropValue,    "HeadSize",    "Head Size"},
        {&TLVXMsg::GetListValue,    "FilledArrow", "Filled Arrow"},
        {&TLVXMsg::GetDialogsValue, "DelLayer",    "Delete selected layer?"},
        {&TLVXMsg::GetEditorValue,  "Zoom",        "Zoom"},
        {&TLVXMsg::GetActionsValue, "DrawCircle2P", "Draw Circle Two Points"},
    };
    // clang-format on
    for (const auto& [lookup, key, text] : cases) EXPECT_EQ(lookup(key), text) << "key " << key;
}

// A miss returns the text "not found" rather than throwing.
TEST_F(MessageTableTest, UnknownKeysGiveNotFound) {
    // clang-format off
    const struct { std::string (*Lookup)(std::string_view); std::string_view Key; } cases[] = {
        {&TLVXMsg::GetErrorValue,   "NoSuchKey"},
        {&TLVXMsg::GetErrorValue,   ""},
        {&TLVXMsg::GetErrorValue,   "emptytext"},      // keys are case-sensitive
        {&TLVXMsg::GetErrorValue,   "errEmptyText"},   // the prefix is added, not expected
        {&TLVXMsg::GetInfoValue,    "EmptyText"},      // right key, wrong category
        {&TLVXMsg::GetPropValue,    "Zoom"},
        {&TLVXMsg::GetListValue,    "HeadSize"},
        {&TLVXMsg::GetDialogsValue, "NewLayer"},
        {&TLVXMsg::GetEditorValue,  "DelLayer"},
        {&TLVXMsg::GetActionsValue, "Grid"},
        {&TLVXMsg::GetCommandValue, "Anything"},       // no built-in commands
    };
    // clang-format on
    for (const auto& [lookup, key] : cases) EXPECT_EQ(lookup(key), "not found") << "key <" << key << ">";
}

// Only the key named in the file changes. The count stays at 418 because infNewLayer already
// existed.
TEST_F(MessageTableTest, LanguageFileOverridesOnlyItsKeys) {
    const auto file = fDir.Write("es.ini", "[Info]\ninfNewLayer=Capa nueva\n");
    TLVXMsg::LoadResources(file);
    EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "Capa nueva");
    EXPECT_EQ(TLVXMsg::GetInfoValue("BoxLayer"), "Box Layer");
    EXPECT_EQ(TLVXMsg::GetErrorValue("EmptyText"), "The text cannot be empty");
    EXPECT_EQ(TLVXMsg::Count(), 418u);
}

TEST_F(MessageTableTest, NextLoadStartsAgainFromDefaults) {
    TLVXMsg::LoadResources(fDir.Write("a.ini", "[Info]\ninfNewLayer=Capa nueva\n[Commands]\ncmdOpen=Abrir\n"));
    ASSERT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "Capa nueva");
    ASSERT_EQ(TLVXMsg::GetCommandValue("Open"), "Abrir");
    // cmdOpen is not a built-in key, so it is appended and the table grows to 419.
    ASSERT_EQ(TLVXMsg::Count(), 419u);

    // The second load starts from the defaults again, so the first file's override is undone and
    // the count returns to 418.
    TLVXMsg::LoadResources(fDir.Write("b.ini", "[Error]\nerrEmptyText=Texto vac\xC3\xADo\n"));
    EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "New Layer");
    EXPECT_EQ(TLVXMsg::GetCommandValue("Open"), "not found") << "keys added by the previous file are dropped";
    EXPECT_EQ(TLVXMsg::GetErrorValue("EmptyText"), "Texto vac\xC3\xADo");
    EXPECT_EQ(TLVXMsg::Count(), 418u);

    // An empty path resets the table to the defaults without reading anything.
    TLVXMsg::LoadResources("");
    EXPECT_EQ(TLVXMsg::GetErrorValue("EmptyText"), "The text cannot be empty");
}

// Every form must give the same result. A byte-order mark and CRLF are handled, section names
// match regardless of case, and malformed lines are skipped without stopping the read.
TEST_F(MessageTableTest, FileForms) {
    // clang-format off
    const struct { std::string_view Name, Bytes; } cases[] = {
        {"LF",            "[Info]\ninfNewLayer=Capa nueva\n"},
        {"BOM",           "\xEF\xBB\xBF[Info]\ninfNewLayer=Capa nueva\n"},
        {"CRLF",          "[Info]\r\ninfNewLayer=Capa nueva\r\n"},
        {"BOM and CRLF",  "\xEF\xBB\xBF[Info]\r\ninfNewLayer=Capa nueva\r\n"},
        {"no newline",    "[Info]\r\ninfNewLayer=Capa nueva"},
        {"lower section", "[info]\ninfNewLayer=Capa nueva\n"},
        {"malformed",     "garbage before\n[Info\n[Info]\n=x\nno equals here\n\xFF\xFE=bad\n"
                          "infNewLayer=Capa nueva\n;infBoxLayer=commented\n"},
    };
    // clang-format on
    for (const auto& [name, bytes] : cases) {
        TLVXMsg::LoadResources(fDir.Write("lang.ini", bytes));
        EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "Capa nueva") << "file form: " << name;
        EXPECT_EQ(TLVXMsg::GetInfoValue("BoxLayer"), "Box Layer") << "file form: " << name;
        EXPECT_EQ(TLVXMsg::Count(), 418u) << "file form: " << name;
    }
}

TEST_F(MessageTableTest, OnlyTheKnownSectionsAreRead) {
    // Lines before any section and lines in unknown sections are ignored even when their key is
    // valid. Only the List section's entry is applied.
    TLVXMsg::LoadResources(fDir.Write("lang.ini",
                                      "infNewLayer=before any section\n"
                                      "[language]\nname=espa\xC3\xB1ol\n"
                                      "[Whatever]\ninfBoxLayer=unknown section\n"
                                      "[List]\nlisArrow=Flecha\n"));
    EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "New Layer");
    EXPECT_EQ(TLVXMsg::GetInfoValue("BoxLayer"), "Box Layer");
    EXPECT_EQ(TLVXMsg::GetListValue("Arrow"), "Flecha");
    EXPECT_EQ(TLVXMsg::Count(), 418u) << "name=... of [language] is not an entry";
}

TEST_F(MessageTableTest, SectionPlaysNoPartOnLoadAndSaveUsesThePrefix) {
    // A key is stored by its name alone, whatever section holds it, so proColor under [Error]
    // still overrides Color.
    TLVXMsg::LoadResources(fDir.Write("lang.ini", "[Error]\nproColor=Farbe\n"));
    EXPECT_EQ(TLVXMsg::GetPropValue("Color"), "Farbe");

    // On save, the key's prefix decides its section.
    TLVXMsg::SaveToIniFile(fDir.PathOf("out.ini"));
    const std::string written = fDir.Read("out.ini");
    const auto properties = written.find("\n[Properties]\n");
    const auto line = written.find("\nproColor=Farbe\n");
    ASSERT_NE(properties, std::string::npos) << written;
    ASSERT_NE(line, std::string::npos) << written;
    EXPECT_GT(line, properties);
    // The next header after [Properties] is the one that follows the proColor line, so no other
    // header stands between them.
    EXPECT_EQ(written.find('[', properties + 2), written.find("\n[", line) + 1)
        << "proColor stands in the Properties section";
}

TEST_F(MessageTableTest, SectionsAreReadInAFixedOrder) {
    // The same key in two sections: the one read later (List after Error) wins,
    // whatever the order in the file.
    TLVXMsg::LoadResources(fDir.Write("lang.ini", "[List]\nerrEmptyText=from List\n[Error]\nerrEmptyText=from Error\n"));
    EXPECT_EQ(TLVXMsg::GetErrorValue("EmptyText"), "from List");
    // Within one section the last line wins; a section may appear twice.
    TLVXMsg::LoadResources(fDir.Write("lang.ini", "[Error]\nerrEmptyText=one\n[Info]\n[Error]\nerrEmptyText=two\n"));
    EXPECT_EQ(TLVXMsg::GetErrorValue("EmptyText"), "two");
}

TEST_F(MessageTableTest, AddedKeysAreKeptCaseSensitive) {
    // ERREMPTYTEXT does not match errEmptyText, so it is added instead of overriding. New keys go
    // after the 418 built-ins in file order, at indexes 418 and 419.
    TLVXMsg::LoadResources(fDir.Write("lang.ini", "[Error]\nERREMPTYTEXT=shout\nerrBrandNew=Nuevo\n"));
    EXPECT_EQ(TLVXMsg::GetErrorValue("EmptyText"), "The text cannot be empty");
    EXPECT_EQ(TLVXMsg::GetErrorValue("BrandNew"), "Nuevo");
    EXPECT_EQ(TLVXMsg::Count(), 420u);
    const auto entries = TLVXMsg::Entries();
    EXPECT_EQ(entries[418], (Kel::TMsgEntry{"ERREMPTYTEXT", "shout"}));
    EXPECT_EQ(entries[419], (Kel::TMsgEntry{"errBrandNew", "Nuevo"}));
}

TEST_F(MessageTableTest, SavedFileLayout) {
    TLVXMsg::SaveToIniFile(fDir.PathOf("en.ini"));
    const std::string written = fDir.Read("en.ini");
    // The file opens with a [language] section holding name=english, then a blank line, then the
    // sections. Lines end in LF only.
    EXPECT_TRUE(written.starts_with("[language]\nname=english\n\n[Info]\ninfLabelName=My label\n")) << written.substr(0, 200);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_NE(written.find("\n[Error]\nerrEmptyText=The text cannot be empty\n"), std::string::npos);
    EXPECT_NE(written.find("\nerrPolygon=Polygon needs at leat three points\n"), std::string::npos);
    // Sections appear in the order of the table's first key of each.
    std::string sections;
    // Collects each header: first the opening '[' of the file, then each '[' that starts a line.
    // open steps past the newline.
    for (std::size_t at = written.find('['); at != std::string::npos; at = written.find("\n[", at + 1)) {
        const auto open = written[at] == '[' ? at : at + 1;
        sections += written.substr(open, written.find(']', open) - open + 1);
    }
    // No [Commands] section is written, because the defaults hold no cmd keys.
    EXPECT_EQ(sections, "[language][Info][Properties][Dialogs][Error][List][Editor][Actions]");
}

TEST_F(MessageTableTest, KeysWithUnknownPrefixAreNotWritten) {
    // xyzOdd has no known prefix, so it counts in the table (giving 420) but saving leaves it out.
    // cmdOpen gets its own Commands section.
    TLVXMsg::LoadResources(fDir.Write("lang.ini", "[Info]\nxyzOdd=odd\ncmdOpen=Abrir\n"));
    ASSERT_EQ(TLVXMsg::Count(), 420u);
    TLVXMsg::SaveToIniFile(fDir.PathOf("out.ini"));
    const std::string written = fDir.Read("out.ini");
    EXPECT_EQ(written.find("xyzOdd"), std::string::npos);
    EXPECT_NE(written.find("\n[Commands]\ncmdOpen=Abrir\n"), std::string::npos) << written;
}

TEST_F(MessageTableTest, WriteThenLoadGivesTheSameTable) {
    // Defaults, then a table with overrides, additions and awkward texts.
    const std::string_view languages[] = {
        "",
        "\xEF\xBB\xBF[Info]\r\ninfNewLayer=Capa nueva\r\n"
        "[Error]\r\nproColor=Farbe\r\nerrExtra=\"  blanks kept  \"\r\n"
        "[Commands]\r\ncmdOpen=a=b ; not a comment\r\ncmdQuote=\"\"quoted\"\"\r\ncmdEmpty=\r\n"
        "[Dialogs]\r\ndiaOk=D'accord \xE2\x9C\x93\r\n",
    };
    // Two passes: first the defaults, then a file mixing a byte-order mark, CRLF, an override in a
    // foreign section, added keys, quoted blanks, '=' and ';' inside a value, a doubled quote pair
    // and an empty value.
    for (const auto language : languages) {
        if (language.empty()) {
            TLVXMsg::LoadResources("");
        } else {
            TLVXMsg::LoadResources(fDir.Write("source.ini", language));
        }
        const auto before = TLVXMsg::Entries();
        TLVXMsg::SaveToIniFile(fDir.PathOf("written.ini"));
        // Resetting before the reload means the comparison reflects only what the written file
        // holds.
        TLVXMsg::LoadResources("");
        TLVXMsg::LoadResources(fDir.PathOf("written.ini"));
        const auto after = TLVXMsg::Entries();
        EXPECT_EQ(AsMap(after), AsMap(before)) << "language file:\n" << language;
        // The maps compare keys and texts. The size check also catches duplicate keys that a map
        // would have merged.
        EXPECT_EQ(after.size(), before.size());
        // Writing the reloaded table again gives the same bytes.
        const std::string first = fDir.Read("written.ini");
        TLVXMsg::SaveToIniFile(fDir.PathOf("again.ini"));
        EXPECT_EQ(fDir.Read("again.ini"), first);
    }
    // The loop ends with the second file's written copy loaded. This shows the outer blanks
    // survived quoting, and that the outer quote pair was removed only once.
    EXPECT_EQ(TLVXMsg::GetErrorValue("Extra"), "  blanks kept  ");
    EXPECT_EQ(TLVXMsg::GetCommandValue("Quote"), "\"quoted\"");
}

TEST_F(MessageTableTest, MissingFileKeepsTheDefaults) {
    TLVXMsg::LoadResources(fDir.Write("es.ini", "[Info]\ninfNewLayer=Capa nueva\n"));
    ASSERT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "Capa nueva");
    // A missing file does not throw, but the reset to defaults still happens, so the earlier
    // override is gone.
    EXPECT_NO_THROW(TLVXMsg::LoadResources(fDir.PathOf("missing.ini")));
    EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "New Layer");
    // A directory path is handled the same way as a missing file.
    EXPECT_NO_THROW(TLVXMsg::LoadResources(fDir.PathOf("")));  // the directory itself
    EXPECT_EQ(TLVXMsg::Count(), 418u);
}

TEST_F(MessageTableTest, StrictLoadRaisesForAMissingFile) {
    TLVXMsg::LoadResources(fDir.Write("es.ini", "[Info]\ninfNewLayer=Capa nueva\n"));
    const std::string missing = fDir.PathOf("missing.ini");
    try {
        // LoadLanguageFile is the strict load. Its message contains the error text and the path.
        TLVXMsg::LoadLanguageFile(missing);
        FAIL() << "no error for " << missing;
    } catch (const EMsgError& e) {
        EXPECT_NE(std::string(e.what()).find("File does not exist"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "Capa nueva") << "a failed load leaves the table as it was";
    EXPECT_THROW(TLVXMsg::LoadLanguageFile(""), EMsgError);
    EXPECT_THROW(TLVXMsg::LoadLanguageFile(fDir.PathOf("")), EMsgError) << "a directory is not a language file";
    // The table's error is one of the library's errors.
    EXPECT_THROW(TLVXMsg::LoadLanguageFile(missing), Kel::EKELError);

    // A good file still loads through the strict call after the failures above.
    TLVXMsg::LoadLanguageFile(fDir.Write("de.ini", "[Info]\ninfNewLayer=Neue Ebene\n"));
    EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "Neue Ebene");
}

TEST_F(MessageTableTest, UnreadableFileRaisesAndKeepsTheTable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    const auto file = fDir.Write("locked.ini", "[Info]\ninfNewLayer=Capa nueva\n");
    // Removing all permissions leaves the file present but unreadable.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    TLVXMsg::LoadResources(fDir.Write("de.ini", "[Info]\ninfNewLayer=Neue Ebene\n"));
    // Unlike a missing file, an unreadable one throws from both load calls. The table keeps the
    // text from the previous load.
    EXPECT_THROW(TLVXMsg::LoadResources(file), EMsgError);
    EXPECT_THROW(TLVXMsg::LoadLanguageFile(file), EMsgError);
    EXPECT_EQ(TLVXMsg::GetInfoValue("NewLayer"), "Neue Ebene");
}

TEST_F(MessageTableTest, SaveToAnUnwritablePlaceRaises) {
    try {
        // The parent directories do not exist, so the write fails, and the message names the
        // target path.
        TLVXMsg::SaveToIniFile(fDir.PathOf("no/such/dir/out.ini"));
        FAIL() << "no error";
    } catch (const EMsgError& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/dir/out.ini"), std::string::npos) << e.what();
    }
    // A directory cannot be written as a file, so saving to it throws as well.
    EXPECT_THROW(TLVXMsg::SaveToIniFile(fDir.PathOf("")), EMsgError) << "a directory";
}

}  // namespace
