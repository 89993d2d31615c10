// Labels on sheets: the sheet arithmetic, counters, CheckPrintData and the
// walk from page to page, on a document whose items only name a binding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "document/counter.h"
#include "document/data_object.h"
#include "document/interfaces.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "test_host.h"

namespace Kel::Testing {
namespace {

// An item bound to data, as the text kinds are; it remembers what it showed.
class BoundItem : public Recorded<TLVX2DItem>, public IKELData {
public:
    // Built as a rectangle item marked as data, so print checks see it as bound to fName with kind
    // fType.
    BoundItem(TLVXBaseLabel* doc, TKELFillType type, std::string name)
        : Recorded(doc, TKELItemType::itRectangle), fType(type), fName(std::move(name)) {
        SetIsData(true);
    }
    TKELFillType FillType() const override { return fType; }
    const std::string& FillName() const override { return fName; }
    // FillData asks the owning document for the current value of fName, formatted with fFormat,
    // and keeps it in shown for the test to read. The bool argument is ignored.
    void FillData(bool) override { shown = fOwner->DataValue(fName, fFormat, fType); }
    std::string fFormat;
    std::string shown;

private:
    TKELFillType fType;
    std::string fName;
};

// Rows and columns of a page, and the 1-based row and column of the first label to use on the
// first page.
struct Sheet {
    std::int32_t rows, cols, firstRow, firstCol;
};

// Applies a sheet to the document. repetition is how often each record prints, as the CSV count
// cases show.
void Layout(TestDocument& doc, Sheet sheet, std::int32_t repetition = 1) {
    doc.Measure().fNuHor = sheet.rows;
    doc.Measure().fNuVer = sheet.cols;
    doc.PrintInfo().fFirstRow = sheet.firstRow;
    doc.PrintInfo().fFirstCol = sheet.firstCol;
    doc.PrintInfo().fRepetition = repetition;
}

// After these setters, fNumLabs already holds the counter's label count, as the Counter test
// checks right after creation.
TLVXCounter* AddCounter(TestDocument& doc, const char* name, std::int64_t from, std::int64_t to, std::int32_t step,
                        std::int16_t repeat) {
    TLVXCounter* c = doc.AddCounter();
    c->fName = name;
    c->SetNumTo(to);
    c->SetNumFrom(from);
    c->SetStep(step);
    c->SetRepeat(repeat);
    return c;
}

// Writes the bytes unchanged into the temp directory, with binary mode keeping line ends as given,
// and returns the path. Callers remove the file themselves.
std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("lavix_labels_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(LabelSheet, Arithmetic) {
    struct Case {
        Sheet sheet;
        std::int32_t perPage, firstPage;
    };
    // A page holds rows × cols labels. The first page holds (rows - firstRow) × cols + (cols -
    // firstCol) + 1, so a 1 by 4 sheet starting at column 3 holds 0 + 1 + 1 = 2.
    const Case cases[] = {
        {{7, 3, 1, 1}, 21, 21},
        {{7, 3, 3, 2}, 21, 14},  // (7 - 3) x 3 + (3 - 2) + 1
        {{7, 3, 7, 3}, 21, 1},
        {{1, 1, 1, 1}, 1, 1},
        {{1, 4, 1, 3}, 4, 2},
        {{7, 3, 9, 9}, 21, 1},  // a stored start beyond the sheet: its last label
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet.rows << "x" << c.sheet.cols << " from " << c.sheet.firstRow
                                        << "," << c.sheet.firstCol);
        TestDocument doc;
        Layout(doc, c.sheet);
        EXPECT_EQ(doc.PrintInfo().LabelsPerPage(), c.perPage);
        EXPECT_EQ(doc.PrintInfo().FirstPageLabels(), c.firstPage);
    }
}

TEST(LabelSheet, PagesForTheLabelsToPrint) {
    struct Case {
        Sheet sheet;
        std::int32_t labels, pages;
    };
    // The first page takes its own share, and the rest fill full pages. From 14 on the first page,
    // 35 labels leave 21 for one more page, while 36 leave 22 and need two.
    const Case cases[] = {
        {{7, 3, 3, 2}, 50, 3},  // 14, then 21 + 15
        {{7, 3, 3, 2}, 14, 1},  {{7, 3, 3, 2}, 15, 2}, {{7, 3, 3, 2}, 35, 2}, {{7, 3, 3, 2}, 36, 3},
        {{7, 3, 1, 1}, 10, 1},  {{7, 3, 1, 1}, 21, 1}, {{7, 3, 1, 1}, 22, 2}, {{1, 1, 1, 1}, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.labels << " labels");
        TestDocument doc;
        Layout(doc, c.sheet);
        doc.PrintInfo().fLabs = c.labels;
        doc.CheckPrintData();
        EXPECT_EQ(doc.PrintInfo().fLabelsToPrint, c.labels);
        EXPECT_EQ(doc.PrintInfo().fPagesToPrint, c.pages);
    }
}

TEST(LabelSheet, EmptySheetIsRefusedBeforeAnythingDivides) {
    // Zero or negative rows or columns make CheckPrintData, LabelsPerPage and GoToPage throw
    // before anything divides by the page size.
    for (const Sheet sheet : {Sheet{0, 3, 1, 1}, Sheet{7, 0, 1, 1}, Sheet{-2, 3, 1, 1}}) {
        TestDocument doc;
        Layout(doc, sheet);
        EXPECT_THROW(doc.CheckPrintData(), EKELInvalidOperation);
        EXPECT_THROW(doc.PrintInfo().LabelsPerPage(), EKELInvalidOperation);
        EXPECT_THROW(doc.GoToPage(2, false, false), EKELInvalidOperation);
    }
}

TEST(Counter, StepsRepeatsPatternsAndTheEnd) {
    TestDocument doc;
    TLVXCounter* c = AddCounter(doc, "n", 1, 10, 3, 2);
    EXPECT_EQ(c->fNumLabs, 6);  // (10 div 3) x 2
    c->Reset();
    std::vector<std::string> shown{c->fValue};
    for (int i = 0; i < 8; ++i) {
        c->Next();
        shown.push_back(c->fValue);
    }
    // Each value shows as often as repeat says. Once it reaches 10 (1 + 3 × 3, the last step
    // within range) it stays there.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "1", "4", "4", "7", "7", "10", "10", "10"}));
    // MoveTo lands where the same number of Next calls does, at any label.
    for (std::int64_t n = 1; n <= 12; ++n) {
        // Labels up to 12, past the counter's six, are checked too; there both paths stay on the
        // end value.
        c->MoveTo(n);
        const auto jumped = std::make_pair(c->fValue, c->fRepeatPos);
        c->Reset();
        for (std::int64_t k = 1; k < n; ++k) c->Next();
        EXPECT_EQ(jumped, std::make_pair(c->fValue, c->fRepeatPos)) << "label " << n;
    }
    // Label 5 is the first print of the third step, 1 + 2 × 3 = 7.
    c->MoveTo(5);
    EXPECT_EQ(c->fValue, "7");
    // SetValue formats fCounter with fFormat and puts fBefore in front, so 7 becomes 007 and then
    // N-007.
    c->fFormat = "000";
    c->fBefore = "N-";
    c->fCounter = 7;
    c->SetValue();
    EXPECT_EQ(c->fValue, "N-007");
}

TEST(Counter, StepBelowOneIsRefused) {
    TestDocument doc;
    TLVXCounter* c = AddCounter(doc, "n", 1, 10, 1, 1);
    // The rejected steps leave fStep at its earlier value of 1.
    EXPECT_THROW(c->SetStep(0), EKELArgumentOutOfRange);
    EXPECT_THROW(c->SetStep(-2), EKELArgumentOutOfRange);
    EXPECT_EQ(c->fStep, 1);
    // A file may still hold such a step: printing refuses it.
    c->fStep = 0;
    // A step of 0 gives a count of 0 labels rather than a division by zero.
    c->CalcNumLabs();
    EXPECT_EQ(c->fNumLabs, 0);
    doc.CreateItem<BoundItem>(TKELFillType::ftCounter, "n");
    EXPECT_THROW(doc.CheckPrintData(), EKELArgumentOutOfRange);
}

TEST(CheckPrintData, CounterWithoutDataSource) {
    TestDocument doc;
    Layout(doc, {7, 3, 1, 1});
    AddCounter(doc, "n", 1, 10, 1, 1);
    // Two items name the counter: activated, reset and counted once.
    auto* a = doc.CreateItem<BoundItem>(TKELFillType::ftCounter, "n");
    doc.CreateItem<BoundItem>(TKELFillType::ftCounter, "n");
    // With no data source, the fill type is the counter's. The labels to print are its 10 values,
    // which fit on one page of 21.
    doc.CheckPrintData();
    EXPECT_EQ(doc.PrintInfo().fFillType, TKELFillType::ftCounter);
    EXPECT_EQ(doc.PrintInfo().fLabelsToPrint, 10);
    EXPECT_EQ(doc.PrintInfo().fPagesToPrint, 1);
    EXPECT_TRUE(doc.FindCounter("n")->fActive);
    std::vector<std::string> shown;
    // After GoToPage prepares page 1, WalkPage calls back once per label from row 1, column 1,
    // with the counter one step on at each call. It stops after the 10 labels to print, although
    // the page has 21 places.
    doc.GoToPage(1, false, false);
    doc.WalkPage(1, 1, [&](std::int32_t, std::int32_t) {
        a->FillData(true);
        shown.push_back(a->shown);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST(CheckPrintData, HiddenOrUnprintedItemsDoNotTakePart) {
    TestDocument doc;
    AddCounter(doc, "n", 1, 30, 1, 1);
    auto* item = doc.CreateItem<BoundItem>(TKELFillType::ftCounter, "n");
    // Options holding only lopVisible leave the item out of printing, so the fill type stays
    // ftNone and a single label is printed.
    item->SetOptions({Types::TKELayerOp::lopVisible});
    doc.CheckPrintData();
    EXPECT_EQ(doc.PrintInfo().fFillType, TKELFillType::ftNone);
    EXPECT_EQ(doc.PrintInfo().fLabelsToPrint, 1);
}

TEST(CheckPrintData, ListsAndPromptsAreMarkedAndAnswer) {
    TestDocument doc;
    TLVXData& data = doc.Data();
    data.AddListVal("Size")->fAnsText = "XL";
    TKEAskField* ask = data.AddAskVal("Lot");
    ask->fAskType = TKELAskType::atInteger;
    ask->fAnsInt = 42;
    // Names match without case: the items ask for size and LOT, while the list and prompt were
    // added as Size and Lot.
    auto* list = doc.CreateItem<BoundItem>(TKELFillType::ftList, "size");
    auto* prompt = doc.CreateItem<BoundItem>(TKELFillType::ftAsk, "LOT");
    prompt->fFormat = "0000";
    doc.CheckPrintData();
    EXPECT_TRUE(data.fHasList);
    EXPECT_TRUE(data.fHasQuest);
    EXPECT_TRUE(data.GetListVal("SIZE")->fActive);
    list->FillData(false);
    prompt->FillData(false);
    EXPECT_EQ(list->shown, "XL");
    // The integer answer 42 is formatted with 0000.
    EXPECT_EQ(prompt->shown, "0042");
    for (const char* name : {"size", "SIZE", "Size"}) EXPECT_EQ(data.DataList(name), "XL");
    // An unknown list or prompt name gives back the name itself.
    EXPECT_EQ(data.DataList("Colour"), "Colour");
    EXPECT_EQ(data.DataAsk("Nobody", ""), "Nobody");
    // IsValidData needs the name to exist under that kind: Size is a list and not a prompt, and
    // ftNone matches no name.
    EXPECT_TRUE(data.IsValidData(TKELFillType::ftList, "SIZE"));
    EXPECT_FALSE(data.IsValidData(TKELFillType::ftAsk, "Size"));
    EXPECT_FALSE(data.IsValidData(TKELFillType::ftNone, "Size"));
}

TEST(DataMarks, OneCharacterPerKind) {
    const std::pair<TKELFillType, const char*> cases[] = {
        {TKELFillType::ftField, "~N"},     {TKELFillType::ftCounter, "@N"},    {TKELFillType::ftJson, "{N"},
        {TKELFillType::ftCsv, "^N"},       {TKELFillType::ftAsk, "?N"},        {TKELFillType::ftList, "=N"},
        {TKELFillType::ftFieldCount, "@N"}, {TKELFillType::ftJsonCount, "@N"}, {TKELFillType::ftCsvCount, "@N"},
        {TKELFillType::ftNone, "N"},
    };
    // Each fill kind puts one character before the name, the counted kinds all share @, and ftNone
    // leaves the name bare.
    for (const auto& [type, marked] : cases) EXPECT_EQ(IncSymData("N", type), marked);
}

// ------------------------------------------------------------ CSV sources

struct CsvDoc {
    // Writes the text to a temp file and links it with semicolon separators and double quotes. The
    // destructor removes the file again.
    explicit CsvDoc(const std::string& name, const std::string& text, bool header = true) {
        file = WriteFile(name, text);
        doc.Data().SetCsvData(file, header, TKELCsvSep::scvSemicolon, TKELCsvQuote::scqDoubleQuotes);
    }
    ~CsvDoc() { std::filesystem::remove(file); }
    TestDocument doc;
    std::string file;
};

TEST(CsvSource, CountsLabelsWithRepetitionAndRepeatField) {
    const std::string text = "Name;Count\nA;2\nB;x\nC;3\nD;1\n";
    struct Case {
        const char* name;
        std::string repeatField;
        std::int32_t repetition;
        std::int32_t labels;
    };
    // Four records A to D. Repetition 2 gives 8 labels. The repeat column 2, x, 3, 1 gives 7, so
    // the unreadable x counts as 1. A repeat field the file lacks falls back to the repetition.
    const Case cases[] = {
        {"no repeat column, repetition 2", "", 2, 8},
        {"repeat column 2, x, 3, 1", "count", 1, 7},
        {"repeat field the file lacks", "Copies", 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CsvDoc csv("count.csv", text);
        csv.doc.PrintInfo().fRepetition = c.repetition;
        csv.doc.Data().fFieldRepeat = c.repeatField;
        csv.doc.Data().Reset();
        EXPECT_EQ(csv.doc.Data().fNumlabels, c.labels);
        EXPECT_EQ(csv.doc.Data().fPos, 2);  // the header is line 1
    }
}

TEST(CsvSource, RepeatFieldPrintsEachRecordThatOften) {
    // Counts of 3, 1 and 2 give 6 labels, and four labels to a page give two pages.
    CsvDoc csv("repeat.csv", "Name;Count\nA;3\nB;1\nC;2\n");
    csv.doc.Data().fFieldRepeat = "Count";
    auto* item = csv.doc.CreateItem<BoundItem>(TKELFillType::ftCsv, "name");
    Layout(csv.doc, {2, 2, 1, 1});
    csv.doc.CheckPrintData();
    EXPECT_EQ(csv.doc.PrintInfo().fFillType, TKELFillType::ftCsv);
    EXPECT_EQ(csv.doc.PrintInfo().fLabelsToPrint, 6);
    EXPECT_EQ(csv.doc.PrintInfo().fPagesToPrint, 2);
    std::string shown;
    for (std::int32_t page = 1; page <= 2; ++page) {
        // Each page reached anew: the walk over the labels before it.
        csv.doc.GoToPage(page, false, false);
        // WalkPage starts at fCurrentLabel, which GoToPage sets to the page's first label. Page 2
        // therefore begins at label 5, the first print of C.
        csv.doc.WalkPage(page, csv.doc.PrintInfo().fCurrentLabel, [&](std::int32_t, std::int32_t) {
            item->FillData(true);
            shown += item->shown;
        });
        shown += '|';
    }
    EXPECT_EQ(shown, "AAAB|CC|");
}

TEST(CsvSource, PageJumpFindsRecordAndRepeatPosition) {
    // 7 x 3 from row 3, column 2, each record twice: page 3 starts at label
    // 14 + 21 + 1 = 36, the second print of record 18.
    std::string text = "N\n";
    for (int i = 1; i <= 40; ++i) text += "R" + std::to_string(i) + "\n";
    CsvDoc csv("jump.csv", text);
    Layout(csv.doc, {7, 3, 3, 2}, 2);
    auto* item = csv.doc.CreateItem<BoundItem>(TKELFillType::ftCsv, "N");
    csv.doc.CheckPrintData();
    // 40 records, each printed twice, give 80 labels.
    EXPECT_EQ(csv.doc.PrintInfo().fLabelsToPrint, 80);
    csv.doc.GoToPage(3, false, false);
    EXPECT_EQ(csv.doc.PrintInfo().fCurrentLabel, 36);
    EXPECT_EQ(csv.doc.Data().CurrentRecord(), 18);
    EXPECT_EQ(csv.doc.Data().fPosRepeat, 2);
    item->FillData(true);
    EXPECT_EQ(item->shown, "R18");
    // The same place reached by walking every label from the first.
    csv.doc.GoToPage(1, false, false);
    // Thirty-five NextData calls from label 1 reach label 36, the same place the page jump found.
    for (int label = 1; label < 36; ++label) csv.doc.NextData();
    EXPECT_EQ(csv.doc.Data().CurrentRecord(), 18);
    EXPECT_EQ(csv.doc.Data().fPosRepeat, 2);
}

TEST(CsvSource, RecordsAndCountersAdvanceTogether) {
    CsvDoc csv("both.csv", "Name\nA\nB\nC\n");
    AddCounter(csv.doc, "n", 100, 200, 10, 1);
    auto* name = csv.doc.CreateItem<BoundItem>(TKELFillType::ftCsv, "Name");
    auto* number = csv.doc.CreateItem<BoundItem>(TKELFillType::ftCounter, "n");
    csv.doc.CheckPrintData();
    // A CSV source together with a counter gives the combined ftCsvCount. Each NextData moves the
    // record on by one and the counter by its step of 10.
    EXPECT_EQ(csv.doc.PrintInfo().fFillType, TKELFillType::ftCsvCount);
    std::vector<std::string> shown;
    csv.doc.GoToPage(1, false, false);
    for (int label = 0; label < 3; ++label) {
        name->FillData(true);
        number->FillData(true);
        shown.push_back(name->shown + number->shown);
        csv.doc.NextData();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A100", "B110", "C120"}));
}

TEST(CsvSource, BadFilesAreRefusedAndNothingIsFilled) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each bad file throws with a message naming the problem, and the refused link leaves no file
    // name and no link set.
    const Case cases[] = {
        {"ragged row", "A;B\n1;2\n3\n", "record 3 has 1 fields"},
        {"unterminated quote", "A;B\n\"1;2\n", "closing quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc;
        const std::string file = WriteFile("bad.csv", c.text);
        try {
            doc.Data().SetCsvData(file, true, TKELCsvSep::scvSemicolon, TKELCsvQuote::scqDoubleQuotes);
            ADD_FAILURE() << "accepted";
        } catch (const EKELError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(doc.Data().fLinkData);
        EXPECT_TRUE(doc.Data().fCsvFileName.empty());
        std::filesystem::remove(file);
    }
    // A linked file that disappeared: the "NoFile" text, and no data.
    CsvDoc csv("gone.csv", "A\n1\n");
    // Removing the file after it was linked makes Reset throw, leaving no data and empty values.
    std::filesystem::remove(csv.file);
    try {
        csv.doc.Data().Reset();
        ADD_FAILURE() << "accepted";
    } catch (const EKELError& e) {
        EXPECT_NE(std::string(e.what()).find("File does not exist"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(csv.doc.Data().fHasData);
    EXPECT_EQ(csv.doc.Data().DataValue("A", ""), "");
}

TEST(CsvSource, WithoutHeaderColumnsAreNumberedAndFormatsApply) {
    // Without a header, the single line is record 1 and its columns are Field1, Field2 and so on,
    // matched without case. Formats pad integers, fix decimals and rewrite ISO date-times, while
    // an empty format gives the raw text and an absent column gives empty text.
    CsvDoc csv("plain.csv", "7;2.5;2024-03-01T08:30\n", false);
    TLVXData& data = csv.doc.Data();
    data.Reset();
    EXPECT_EQ(data.fPos, 1);
    EXPECT_EQ(data.DataValue("Field1", "000"), "007");
    EXPECT_EQ(data.DataValue("field2", "0.00"), "2.50");
    EXPECT_EQ(data.DataValue("Field3", "dd.mm.yyyy"), "01.03.2024");
    EXPECT_EQ(data.DataValue("Field3", ""), "2024-03-01T08:30");
    EXPECT_EQ(data.DataIntValue("Field1"), 7);
    EXPECT_EQ(data.DataValue("Field9", ""), "");
}

// ----------------------------------------------------------- JSON sources

TEST(JsonSource, RecordsUnderTheKeyWithRepeatsAndDates) {
    TestDocument doc;
    TLVXData& data = doc.Data();
    // The records are the array under items. The qty values 2, 1 and the string "3" read as 3 give
    // 6 labels.
    data.SetJsonData(R"({"meta": 1, "items": [
        {"sku": "A-1", "qty": 2, "price": 3.5, "made": "2024-05-06T07:08:00"},
        {"sku": "B-2", "qty": 1, "price": 10},
        {"sku": "C-3", "qty": "3"}]})",
                     "items");
    data.fFieldRepeat = "qty";
    data.Reset();
    EXPECT_EQ(data.fNumlabels, 6);
    // With no format, an ISO date-time prints as day-month-year with hours and minutes.
    EXPECT_EQ(data.DataValue("made", ""), "06-05-2024 07:08");
    EXPECT_EQ(data.DataValue("price", "0.00"), "3.50");
    EXPECT_EQ(data.DataValue("SKU", ""), "A-1");
    std::string walk;
    // Next follows the repeat counts: A twice, B once, C three times, and further calls stay on C.
    for (int label = 0; label < 8; ++label, data.Next()) walk += data.DataValue("sku", "").substr(0, 1);
    EXPECT_EQ(walk, "AABCCCCC");  // the last record stays
    // SetPos counts records from 1, and a position past the end lands on the last record.
    data.SetPos(2);
    EXPECT_EQ(data.DataValue("sku", ""), "B-2");
    data.SetPos(99);
    EXPECT_EQ(data.DataValue("sku", ""), "C-3");
}

TEST(JsonSource, UnreadableSourcesAreRefused) {
    TestDocument doc;
    TLVXData& data = doc.Data();
    // Broken JSON, an object where the key should hold an array, and a bare array when a key is
    // asked for all throw and leave no link.
    EXPECT_THROW(data.SetJsonData("{\"items\": [", "items"), EKELError);
    EXPECT_THROW(data.SetJsonData("{\"items\": {}}", "items"), EKELError);
    EXPECT_THROW(data.SetJsonData("[1, 2]", "items"), EKELError);
    EXPECT_FALSE(data.fLinkData);
    // An empty key takes the top-level array as the records.
    data.SetJsonData("[{\"a\": 1}]", "");
    EXPECT_EQ(data.RecordCount(), 0);  // not read until Reset
    data.Reset();
    EXPECT_EQ(data.RecordCount(), 1);
    // Text broken after it was linked: the "NoJson" text and no data.
    data.fJson = "[{";
    EXPECT_THROW(data.Reset(), EKELError);
    EXPECT_FALSE(data.fHasData);
}

TEST(DataSource, WithoutALinkResetCountsTheLabels) {
    TestDocument doc;
    // Without a linked source, fNumlabels is taken from fLabs, 12 here.
    doc.PrintInfo().fLabs = 12;
    doc.Data().Reset();
    EXPECT_EQ(doc.Data().fNumlabels, 12);
}

}  // namespace
}  // namespace Kel::Testing
