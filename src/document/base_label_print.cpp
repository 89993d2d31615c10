// Labels on sheets: which content the labels get, how many are printed, and
// the walk of the data and the counters from label to label.
#include <algorithm>
#include <limits>

#include "core/errors.h"
#include "core/text_compare.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/counter.h"
#include "document/data_object.h"
#include "document/interfaces.h"
#include "document/print_info.h"
#include "json/base64.h"

namespace Kel::Base {

namespace {

std::int32_t Saturated(std::int64_t value) {
    // Negative values become 0 and anything above the int32 range becomes its maximum.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// These are the fill types that read record data alone.
bool FromRecords(TKELFillType type) {
    return type == TKELFillType::ftField || type == TKELFillType::ftJson || type == TKELFillType::ftCsv;
}

// These are the fill types that move counters, alone or together with records.
bool WithCounters(TKELFillType type) {
    return type == TKELFillType::ftCounter || type == TKELFillType::ftFieldCount ||
           type == TKELFillType::ftJsonCount || type == TKELFillType::ftCsvCount;
}

}  // namespace

void TLVXBaseLabel::CheckPrintData() {
    TLVXBasePrintInfo& info = PrintInfo();
    TLVXData& data = Data();
    const std::int32_t perPage = info.LabelsPerPage();  // refuses an empty sheet first
    info.fCurrentLabel = 1;
    info.fCurrentPage = 1;
    info.fPagesToPrint = 1;
    // Values below 1 count as 1: 3 labels with repetition 4 give 12.
    info.fLabelsToPrint = Saturated(std::int64_t{std::max(1, info.fLabs)} * std::max(1, info.fRepetition));
    info.fLastPageFill = -1;
    info.fFillType = TKELFillType::ftNone;
    data.ResetListAsk();
    for (auto& counter : fCounters) counter->fActive = false;

    for (const auto& item : fItems) {
        const auto options = item->GetOptions();
        // Only visible, printable items bound to data take part.
        if (!options.Contains(Types::TKELayerOp::lopVisible) || !options.Contains(Types::TKELayerOp::lopPrint)) continue;
        if (!item->GetIsData()) continue;
        const auto* bound = dynamic_cast<const IKELData*>(item.get());
        if (!bound) continue;
        const std::string& name = bound->FillName();
        switch (bound->FillType()) {
            case TKELFillType::ftCounter: {
                TLVXCounter* counter = FindCounter(name);
                // Each counter is set up once; a counter that is missing or already active is
                // skipped.
                if (!counter || counter->fActive) break;
                if (counter->fStep < 1)
                    throw EKELArgumentOutOfRange("Counter '" + counter->fName + "' has the step " +
                                                 std::to_string(counter->fStep) + "; it must be at least 1");
                info.fFillType = TKELFillType::ftCounter;
                counter->fActive = true;
                counter->CalcNumLabs();
                counter->Reset();
                // The counter can raise the number of labels to print but never lower it.
                info.fLabelsToPrint = std::max(info.fLabelsToPrint, counter->fNumLabs);
                break;
            }
            case TKELFillType::ftList:
                if (TKEValList* list = data.GetListVal(name)) {
                    list->fActive = true;
                    data.fHasList = true;
                }
                break;
            case TKELFillType::ftAsk:
                if (TKEAskField* ask = data.GetAskField(name)) {
                    ask->fActive = true;
                    data.fHasQuest = true;
                }
                break;
            default: break;
        }
    }

    data.Reset();
    // With no data labels the fill type goes back to ftNone, whatever an earlier case set.
    if (data.fNumlabels == 0) {
        info.fFillType = TKELFillType::ftNone;
    } else if (data.fLinkData) {
        // A counter found earlier turns a record type into its counting form, such as
        // ftFieldCount.
        const bool counting = info.fFillType == TKELFillType::ftCounter;
        switch (data.fType) {
            case TKELDataType::dtyDataset:
                info.fFillType = counting ? TKELFillType::ftFieldCount : TKELFillType::ftField;
                break;
            case TKELDataType::dtyJson:
                info.fFillType = counting ? TKELFillType::ftJsonCount : TKELFillType::ftJson;
                break;
            case TKELDataType::dtyCsv:
                info.fFillType = counting ? TKELFillType::ftCsvCount : TKELFillType::ftCsv;
                break;
            default: break;
        }
    }
    info.fLabelsToPrint = std::max(info.fLabelsToPrint, data.fNumlabels);
    const std::int32_t first = info.FirstPageLabels();
    if (info.fLabelsToPrint > first) {
        const std::int32_t rest = info.fLabelsToPrint - first;
        // Pages after the first: with 5 labels on the first page, 10 per page and 27 to print,
        // rest is 22, and 22 / 10 + 1 + 1 gives 4 pages.
        info.fPagesToPrint = rest / perPage + 1 + (rest % perPage != 0 ? 1 : 0);
    }
}

void TLVXBaseLabel::NextData() {
    const TKELFillType type = PrintInfo().fFillType;
    // A design that shows records and counters moves both: the counter
    // numbers the labels while the records fill them.
    if (FromRecords(type) || type == TKELFillType::ftFieldCount || type == TKELFillType::ftJsonCount ||
        type == TKELFillType::ftCsvCount)
        Data().Next();
    // Active counters are advanced from the last one to the first.
    if (WithCounters(type))
        for (auto it = fCounters.rbegin(); it != fCounters.rend(); ++it)
            if ((*it)->fActive) (*it)->Next();
}

void TLVXBaseLabel::GoToPage(std::int32_t page, bool fillData, bool check) {
    TLVXBasePrintInfo& info = PrintInfo();
    TLVXData& data = Data();
    const auto resetCounters = [&] {
        for (auto& counter : fCounters)
            if (counter->fActive) counter->Reset();
    };
    // Page 1 or below rewinds the data and the counters to the start.
    if (page <= 1) {
        page = 1;
        data.First();
        resetCounters();
        info.fCurrentLabel = 1;
        info.fCurrentPage = 1;
    } else if (!(check && page == info.fCurrentPage)) {
        std::int64_t label = 0;
        if (data.fLinkData && !data.fFieldRepeat.empty()) {
            // Records print different numbers of labels: the only way to the
            // page is the walk over every label before it.
            data.First();
            resetCounters();
            const std::int64_t perPage = info.LabelsPerPage();
            // Each page adds FirstPageLabels or LabelsPerPage labels, stopping at fLabelsToPrint;
            // label then moves on to the page's first label.
            for (std::int32_t p = 1; p < page && label < info.fLabelsToPrint; ++p) {
                const std::int64_t onPage = p == 1 ? info.FirstPageLabels() : perPage;
                for (std::int64_t k = 0; k < onPage && label < info.fLabelsToPrint; ++k) {
                    ++label;
                    NextData();
                }
            }
            ++label;
        } else {
            // With 5 labels on the first page, 10 per page and page 3, label is 16; with
            // repetition 2, that is record (16+1)/2 = 8 and repeat 15 % 2 + 1 = 2.
            label = std::int64_t{info.FirstPageLabels()} + std::int64_t{info.LabelsPerPage()} * (page - 2) + 1;
            const std::int64_t repetition = std::max(1, info.fRepetition);
            data.SetPos((label + repetition - 1) / repetition);
            data.fPosRepeat = static_cast<std::int32_t>((label - 1) % repetition + 1);
            // Counters belong to the page as much as records do.
            if (WithCounters(info.fFillType))
                for (auto& counter : fCounters)
                    if (counter->fActive) counter->MoveTo(label);
        }
        // GoToPage only positions; FillDataPage then starts from fCurrentLabel.
        info.fCurrentLabel = Saturated(label);
        info.fCurrentPage = page;
    }
    if (fillData) FillDataPage(page);
}

// Positions run from FirstPosition(page) to the end of the sheet. With 3 columns, position 5 is
// row 2, column 2. The walk stops past fLabelsToPrint and returns the next label number.
std::int32_t TLVXBaseLabel::WalkPage(std::int32_t page, std::int32_t label,
                                     const std::function<void(std::int32_t row, std::int32_t col)>& visit) {
    const TLVXBasePrintInfo& info = PrintInfo();
    const std::int32_t columns = info.Columns();
    const std::int32_t perPage = info.LabelsPerPage();
    for (std::int32_t position = info.FirstPosition(page); position <= perPage; ++position) {
        if (label > info.fLabelsToPrint) break;
        visit((position - 1) / columns + 1, (position - 1) % columns + 1);
        NextData();
        ++label;
    }
    return label;
}

void TLVXBaseLabel::FillDataPage(std::int32_t page) {
    TLVXBasePrintInfo& info = PrintInfo();
    // A page is filled only once until another page is filled; each filling moves the data on
    // through WalkPage.
    if (page == info.fLastPageFill) return;
    WalkPage(page, info.fCurrentLabel, [&](std::int32_t row, std::int32_t col) {
        // Every preview copy at the visited row and column takes the current record.
        for (const auto& copy : fPreview)
            if (copy->GetRow() == row && copy->GetCol() == col) copy->FillData(true);
    });
    info.fLastPageFill = page;
}

std::string TLVXBaseLabel::DataValue(std::string_view name, std::string_view format, TKELFillType fillType) const {
    const TLVXData& data = Data();
    switch (fillType) {
        case TKELFillType::ftField:
        case TKELFillType::ftJson:
        case TKELFillType::ftCsv: return data.DataValue(name, format);
        // Base64 images are read without a format, as raw text.
        case TKELFillType::ftImg64: return data.DataValue(name, {});
        case TKELFillType::ftCounter: return CounterValue(name);
        case TKELFillType::ftAsk: return data.DataAsk(name, format);
        case TKELFillType::ftList: return data.DataList(name);
        // Any other fill type yields an empty string.
        default: return {};
    }
}

std::optional<std::int64_t> TLVXBaseLabel::DataIntValue(std::string_view name, TKELFillType fillType) const {
    // Record types read the integer from the data; a counter gives its current value.
    if (FromRecords(fillType)) return Data().DataIntValue(name);
    if (fillType == TKELFillType::ftCounter) {
        if (const TLVXCounter* counter = FindCounter(name)) return counter->fCounter;
        return std::nullopt;
    }
    if (fillType == TKELFillType::ftAsk) {
        // An ask answer counts only when its name matches ignoring ASCII case and it asks for an
        // integer.
        for (const auto& ask : Data().fListAsk)
            if (Utils::SameTextAscii(ask.fName, name) && ask.fAskType == TKELAskType::atInteger) return ask.fAnsInt;
    }
    return std::nullopt;
}

std::optional<double> TLVXBaseLabel::DataNumValue(std::string_view name, TKELFillType fillType) const {
    // Records give their number directly; counters and integer answers go through DataIntValue.
    if (FromRecords(fillType)) return Data().DataNumValue(name);
    if (const auto i = DataIntValue(name, fillType)) return static_cast<double>(*i);
    return std::nullopt;
}

std::vector<std::uint8_t> TLVXBaseLabel::DataGraphic(std::string_view name, TKELFillType fillType) const {
    // The field text is read for every fill type: Base64 images are decoded, a plain field gives
    // its raw bytes, and any other type gives none.
    const std::string text = Data().DataValue(name, {});
    if (fillType == TKELFillType::ftImg64) return Json::DecodeBase64(text);
    if (fillType == TKELFillType::ftField) return std::vector<std::uint8_t>(text.begin(), text.end());
    return {};
}

}  // namespace Kel::Base
