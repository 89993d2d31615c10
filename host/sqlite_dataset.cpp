/*
 * Runs one SQL query over an SQLite file and keeps every row in memory, each cell as a string or
 * null, all during construction; later calls only look values up. The constructor opens the file
 * read-only, prepares exactly one statement, refuses one that could write, steps through all rows
 * and finally types each column by the kinds of value it held. FieldIndex maps a column name to
 * its position and Value reads one cell.
 */
#include "host/sqlite_dataset.h"

#include <sqlite3.h>

#include <memory>

#include "core/text_compare.h"

namespace Kel::Host {

EHostDatasetError::~EHostDatasetError() = default;

namespace {

struct TCloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct TFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

}  // namespace

TSqliteDataset::TSqliteDataset(const std::string& fileName, const std::string& query) {
    sqlite3* raw = nullptr;
    // sqlite3_open_v2 can return a handle even when opening fails, so it is wrapped before the
    // check to be closed either way, and its message is preferred over the bare code's text.
    const int opened = sqlite3_open_v2(fileName.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, TCloseDb> db(raw);
    if (opened != SQLITE_OK)
        throw EHostDatasetError("cannot open the database '" + fileName + "': " +
                                (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened)));
    sqlite3_stmt* rawStatement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db.get(), query.c_str(), static_cast<int>(query.size()), &rawStatement, &tail) !=
        SQLITE_OK)
        throw EHostDatasetError("the query cannot be run: " + std::string(sqlite3_errmsg(db.get())));
    std::unique_ptr<sqlite3_stmt, TFinalize> statement(rawStatement);
    // A query of only blanks or comments prepares without error but yields no statement.
    if (!statement) throw EHostDatasetError("the query is empty");
    // After the first statement only blanks and semicolons may follow; anything else counts as a
    // second statement.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';')
            throw EHostDatasetError("the query holds more than one statement");
    if (!sqlite3_stmt_readonly(statement.get()))
        throw EHostDatasetError("the query would change the database; only a query that reads is run");
    const int columns = sqlite3_column_count(statement.get());
    if (columns == 0) throw EHostDatasetError("the query returns no columns");
    // SQLITE_NULL here means no value has been seen yet in that column.
    std::vector<int> kinds(static_cast<std::size_t>(columns), SQLITE_NULL);
    for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(statement.get(), c);
        fFields.push_back({name ? name : "", name ? name : "", Base::TKELFieldType::ftString, false});
    }
    for (;;) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) throw EHostDatasetError("the query failed: " + std::string(sqlite3_errmsg(db.get())));
        std::vector<std::optional<std::string>> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const int kind = sqlite3_column_type(statement.get(), c);
            if (kind == SQLITE_NULL) {
                row.emplace_back();
                continue;
            }
            auto& seen = kinds[static_cast<std::size_t>(c)];
            // The first non-null value fixes the kind and a different kind later makes the column
            // text, e.g. 1 then 2.5 ends as SQLITE_TEXT and stays a string field.
            if (seen == SQLITE_NULL) seen = kind;
            else if (seen != kind) seen = SQLITE_TEXT;
            // The blob accessor gives raw bytes for text and blobs and a text form for numbers,
            // and the size is read after it; a zero-length blob gives a null pointer, kept as an
            // empty string, not a null.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement.get(), c));
            const int size = sqlite3_column_bytes(statement.get(), c);
            row.emplace_back(bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string());
        }
        fRows.push_back(std::move(row));
    }
    for (int c = 0; c < columns; ++c) {
        auto& type = fFields[static_cast<std::size_t>(c)].fFieldType;
        // Columns that held only nulls, or mixed kinds, keep the string type.
        switch (kinds[static_cast<std::size_t>(c)]) {
            case SQLITE_INTEGER: type = Base::TKELFieldType::ftInt64; break;
            case SQLITE_FLOAT: type = Base::TKELFieldType::ftFloat; break;
            case SQLITE_BLOB: type = Base::TKELFieldType::ftBlobImg; break;
            default: break;
        }
    }
}

// The first match wins when two columns share a name; -1 when none matches.
std::int32_t TSqliteDataset::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fFields.size(); ++i)
        if (Utils::SameTextAscii(fFields[i].fName, name)) return static_cast<std::int32_t>(i);
    return -1;
}

std::optional<std::string> TSqliteDataset::Value(std::size_t record, std::int32_t field) const {
    // An out-of-range record or field reads as absent, the same as an SQL NULL.
    if (record >= fRows.size() || field < 0 || static_cast<std::size_t>(field) >= fFields.size()) return std::nullopt;
    return fRows[record][static_cast<std::size_t>(field)];
}

}  // namespace Kel::Host
