/*
 * Stores and reads the print settings as JSON and works out where labels fall on a sheet. Rows and
 * columns are read from the owning document's measure on every call, so each sheet figure follows
 * the measure at once. The count checks run before any product or offset is formed. Setters clamp
 * counts to at least one or refuse positions off the sheet. Margins and paper size are kept in
 * base units and converted through the owner on each get and set.
 */
#include "document/print_info.h"

#include <algorithm>
#include <string>

#include "core/errors.h"
#include "document/base_label.h"
#include "document/measure.h"

#include "json/json.h"

namespace Kel::Base {

// Writes three keys: the label count, the repetition and the orientation as its enum value.
Json::TJsonObject TLVXBasePrintInfo::WriteJson() const {
    Json::TJsonObject o;
    o.Set("NumLabels", std::int64_t{fLabs});
    o.Set("Repetition", std::int64_t{fRepetition});
    o.SetEnum("PrinterOrientation", fOrient);
    return o;
}

// The version is not consulted. Stored numbers are clamped, so a repetition of -5 reads back as 1
// and a negative label count as 0. Only a stored orientation of exactly 1 gives landscape; any
// other number gives portrait.
void TLVXBasePrintInfo::ReadJson(std::int32_t, const Json::TJsonObject& o) {
    fLabs = static_cast<std::int32_t>(std::clamp<std::int64_t>(o.GetInt("NumLabels"), 0, INT32_MAX));
    fRepetition = static_cast<std::int32_t>(std::clamp<std::int64_t>(o.GetInt("Repetition"), 1, INT32_MAX));
    fOrient = o.GetInt("PrinterOrientation") == 1 ? TKELPrinterOrientation::poLandscape
                                                  : TKELPrinterOrientation::poPortrait;
}

}  // namespace Kel::Base

// ------------------------------------------------------------ sheet layout

namespace Kel::Base {

namespace {
// A count below 1 throws, so callers never multiply or offset by zero rows. For example, 0 rows
// gives "The label sheet has 0 rows; it needs at least one".
std::int32_t SheetCount(std::int32_t value, const char* what) {
    if (value < 1)
        throw EKELInvalidOperation(std::string("The label sheet has ") + std::to_string(value) + " " + what +
                                   "; it needs at least one");
    return value;
}
}  // namespace

// Rows come from the measure's fNuHor and columns from fNuVer.
std::int32_t TLVXBasePrintInfo::Rows() const { return SheetCount(fOwner->Measure().fNuHor, "rows"); }
std::int32_t TLVXBasePrintInfo::Columns() const { return SheetCount(fOwner->Measure().fNuVer, "columns"); }

// The product is formed in 64 bits and saturated, so 50000 rows by 50000 columns give INT32_MAX
// instead of a wrapped negative count.
std::int32_t TLVXBasePrintInfo::LabelsPerPage() const {
    const std::int64_t labels = std::int64_t{Rows()} * Columns();
    return static_cast<std::int32_t>(std::min<std::int64_t>(labels, INT32_MAX));
}

// Any page after the first starts at position 1; page 1, and any page number below it, uses the
// stored start. With 3 columns, row 2 and column 3 give (2-1)*3+3 = 6.
std::int32_t TLVXBasePrintInfo::FirstPosition(std::int32_t page) const {
    if (page > 1) return 1;
    // A stored start beyond the sheet starts on its last row or column.
    const std::int64_t row = std::clamp(fFirstRow, 1, Rows());
    const std::int64_t col = std::clamp(fFirstCol, 1, Columns());
    return static_cast<std::int32_t>(std::min<std::int64_t>((row - 1) * Columns() + col, INT32_MAX));
}

// For a 4 by 3 sheet starting at position 6 this is 12-6+1 = 7 labels. A one-label sheet returns 1
// without looking at the stored start.
std::int32_t TLVXBasePrintInfo::FirstPageLabels() const {
    const std::int32_t perPage = LabelsPerPage();
    if (perPage == 1) return 1;
    return perPage - FirstPosition(1) + 1;
}

// While no fill type is active this reads 0, whatever fCurrentPage holds.
std::int32_t TLVXBasePrintInfo::GetPage() const { return fFillType != TKELFillType::ftNone ? fCurrentPage : 0; }

// Unlike the repetition, a change of the label count does not mark the document modified.
void TLVXBasePrintInfo::SetLabs(std::int32_t n) { fLabs = std::max(1, n); }

// The comparison runs after clamping, so setting 0 while 1 is stored counts as no change and
// leaves the modified flag alone.
void TLVXBasePrintInfo::SetRepetition(std::int32_t n) {
    n = std::max(1, n);
    if (n == fRepetition) return;
    fRepetition = n;
    fOwner->SetModified(true);
}

// Both bounds are inclusive. Rows() itself throws EKELInvalidOperation first when the sheet has no
// rows.
void TLVXBasePrintInfo::SetFirstRow(std::int32_t row) {
    if (row < 1 || row > Rows())
        throw EKELArgumentOutOfRange("The first row must lie between 1 and " + std::to_string(Rows()));
    fFirstRow = row;
}

void TLVXBasePrintInfo::SetFirstCol(std::int32_t col) {
    if (col < 1 || col > Columns())
        throw EKELArgumentOutOfRange("The first column must lie between 1 and " + std::to_string(Columns()));
    fFirstCol = col;
}

void TLVXBasePrintInfo::SetCopies(std::int32_t n) { fCopies = std::max(1, n); }

// The index starts at -99, so the first call with any real index reaches the owner. Repeating the
// current index does not.
void TLVXBasePrintInfo::SetPrinterIndex(std::int32_t index) {
    if (index == fPrinterIndex) return;
    fPrinterIndex = index;
    fOwner->SetPrinterIndex(index);
}

// Each getter converts the stored base-unit value through the owner's GetVal with its flag set to
// true.
float TLVXBasePrintInfo::GetMaLeft() const { return fOwner->GetVal(fMaLeft, true); }
float TLVXBasePrintInfo::GetMaTop() const { return fOwner->GetVal(fMaTop, true); }
float TLVXBasePrintInfo::GetMaRight() const { return fOwner->GetVal(fMaRight, true); }
float TLVXBasePrintInfo::GetMaBottom() const { return fOwner->GetVal(fMaBottom, true); }
float TLVXBasePrintInfo::GetWidth() const { return fOwner->GetVal(fWidth, true); }
float TLVXBasePrintInfo::GetHeight() const { return fOwner->GetVal(fHeight, true); }
// The setters store whatever the owner's SetVal returns; no range is checked here.
void TLVXBasePrintInfo::SetMaLeft(float value) { fMaLeft = fOwner->SetVal(value, true); }
void TLVXBasePrintInfo::SetMaTop(float value) { fMaTop = fOwner->SetVal(value, true); }
void TLVXBasePrintInfo::SetMaRight(float value) { fMaRight = fOwner->SetVal(value, true); }
void TLVXBasePrintInfo::SetMaBottom(float value) { fMaBottom = fOwner->SetVal(value, true); }
void TLVXBasePrintInfo::SetWidth(float value) { fWidth = fOwner->SetVal(value, true); }
void TLVXBasePrintInfo::SetHeight(float value) { fHeight = fOwner->SetVal(value, true); }

}  // namespace Kel::Base
