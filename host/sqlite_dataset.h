#pragma once

// The host's database dataset: the rows of one SQL query over an SQLite
// file, read when it is opened. The file is opened read-only and never
// created, and only a statement that reads is run, so a query can look at a
// database but never change it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "document/data_object.h"

namespace Kel::Host {

// The database could not be opened or the query not run: SQLite's own words.
class EHostDatasetError : public EKELError {
public:
    using EKELError::EKELError;
    ~EHostDatasetError() override;
};

class TSqliteDataset final : public Base::IKELDataset {
public:
    TSqliteDataset(const std::string& fileName, const std::string& query);

    std::size_t RecordCount() const override { return fRows.size(); }
    std::int32_t FieldIndex(std::string_view name) const override;
    std::optional<std::string> Value(std::size_t record, std::int32_t field) const override;
    // The columns as field descriptions, typed by the values of the rows
    // (integer, float or text; a column of blobs is a picture).
    const std::vector<Base::TLVXFieldItem>& Fields() const { return fFields; }

private:
    std::vector<Base::TLVXFieldItem> fFields;
    std::vector<std::vector<std::optional<std::string>>> fRows;
};

}  // namespace Kel::Host
