// `lavix print` as a user runs it: one design, a data source, sheets of
// labels in a PDF. The PDF is read by poppler (pdfinfo for the pages,
// pdftotext for the texts in label order, pdftoppm for rasters whose every
// barcode zxing-cpp must read back as its record's value).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "document/counter.h"
#include "document/data_object.h"
#include "host/host_document.h"
#include "items/barcodes/barcode_box.h"
#include "items/barcodes/decode_support.h"
#include "items/barcodes/items/png_picture.h"
#include "items/text/base_text.h"

// Passed to posix_spawnp so each child inherits this process's environment, including the
// LSAN_OPTIONS set in SetUp.
extern char** environ;

namespace Kel::Testing {
namespace {

namespace fs = std::filesystem;
using Base::TKELFillType;

// The outcome of one child: its exit code, 128 plus the signal if it was killed, or -1 if it never
// started, and all it wrote to stdout and stderr.
struct TRun {
    int status = -1;
    std::string out, err;
};

// Reads the whole file as bytes; a missing file gives an empty string because the stream reads
// nothing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The barcode value of a record, C and four digits: record 7 gives C0007.
std::string Code(int record) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "C%04d", record);
    return buffer;
}
std::string Name(int record) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "Name-%02d", record);
    return buffer;
}

class PrintTool : public ::testing::Test {
protected:
    // Each test gets its own directory named after the process id and test name, so concurrent
    // runs share no files, and spawned tools are pointed at the leak suppressions file named by
    // LAVIX_PRINT_LEAKS.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lavix_print_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        ::setenv("LSAN_OPTIONS", "suppressions=" LAVIX_PRINT_LEAKS, 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Starts the program found through PATH with stdin from /dev/null and stdout and stderr sent
    // to files in the test directory, waits for it, then reads both files back.
    TRun Run(const std::string& program, std::vector<std::string> args) {
        const fs::path out = dir / "stdout", err = dir / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        // The pointers stay valid because args is not changed again before the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        TRun run;
        if (::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A killed child reports 128 plus the signal number, as shells do, so it cannot pass
            // for an ordinary exit code.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }
    // Runs the tool named by LAVIX_TOOL with print as its first argument.
    TRun Print(std::vector<std::string> args) {
        args.insert(args.begin(), "print");
        return Run(LAVIX_TOOL, args);
    }

    // A 7 x 3 sheet of 60 x 35 mm labels: a text of the field Name, a
    // Code 128 of the field Code and a counter "No. 001" on, counting as far
    // as the records go.
    std::string Design(int counterTo, const std::string& extra = "") {
        Host::THostLabel doc;
        auto* name = dynamic_cast<Text::TLVXBaseText*>(doc.NewText(3'000, 3'000));
        name->SetFontName("Liberation Sans");
        name->SetFontHeight(4);
        name->SetData(TKELFillType::ftCsv, "Name", "");
        auto* number = dynamic_cast<Text::TLVXBaseText*>(doc.NewText(35'000, 3'000));
        number->SetFontName("Liberation Sans");
        number->SetFontHeight(4);
        // The text @n shows the counter named n set up below, which gives No. 001 and on, as
        // Interleaved expects.
        number->SetData(TKELFillType::ftNone, "@n", "");
        auto* bar = dynamic_cast<Base::TLVXBarcodeBox*>(doc.NewBarcode(3'000, 12'000, "X", Types::TKELBarType::btCODE128B));
        bar->SetBarWidth(0.33);
        bar->SetBarHeight(15);
        bar->SetData("Code", "", TKELFillType::ftCsv);
        Base::TLVXCounter* counter = doc.AddCounter();
        counter->fName = "n";
        counter->fBefore = "No. ";
        counter->fFormat = "000";
        counter->SetNumTo(counterTo);
        // The prompts variant adds a text ?Lot, answered by an integer question and formatted by
        // 'Lot '0000, and a text =Size chosen from the list S, M, XL; the test supplies both with
        // --answer and --choose.
        if (extra == "prompts") {
            auto* lot = dynamic_cast<Text::TLVXBaseText*>(doc.NewText(35'000, 28'000));
            lot->SetFontName("Liberation Sans");
            lot->SetFontHeight(3);
            lot->SetData(TKELFillType::ftNone, "?Lot", "'Lot '0000");
            auto* size = dynamic_cast<Text::TLVXBaseText*>(doc.NewText(50'000, 28'000));
            size->SetFontName("Liberation Sans");
            size->SetFontHeight(3);
            size->SetData(TKELFillType::ftNone, "=Size", "");
            Base::TKEAskField* ask = doc.Data().AddAskVal("Lot");
            ask->fAskType = Base::TKELAskType::atInteger;
            ask->fQuestion = "Lot number?";
            doc.Data().AddListVal("Size")->fValues = {"S", "M", "XL"};
        }
        const std::string file = (dir / "design.json").string();
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; a failed save then shows up as a tool error.
        EXPECT_TRUE(doc.SaveToFile(file, Types::TKELExt::lfJSON));
        return file;
    }

    // Writes a header and CR LF records; with extraColumn each record r also gets r % 3 + 1, so
    // records 1 to 6 get 2, 3, 1, 2, 3, 1.
    std::string Csv(int records, const std::string& extraColumn = "") {
        std::string text = "Name,Code" + (extraColumn.empty() ? std::string() : "," + extraColumn) + "\r\n";
        for (int r = 1; r <= records; ++r) {
            text += Name(r) + "," + Code(r);
            if (!extraColumn.empty()) text += "," + std::to_string(r % 3 + 1);
            text += "\r\n";
        }
        const fs::path file = dir / "data.csv";
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // Takes the count from pdfinfo's Pages: line; if it is absent, the failed expectation prints
    // both outputs and -1 is returned.
    int Pages(const std::string& pdf) {
        const TRun info = Run("pdfinfo", {pdf});
        std::smatch m;
        EXPECT_TRUE(std::regex_search(info.out, m, std::regex("Pages:\\s+(\\d+)"))) << info.out << info.err;
        return m.empty() ? -1 : std::stoi(m[1]);
    }

    // Every expected text appears, in this order, in the PDF's text.
    void ExpectTextsInOrder(const std::string& pdf, const std::vector<std::string>& texts) {
        // -raw keeps the text in content stream order, which here is label order, rather than
        // rebuilding the page layout.
        const TRun text = Run("pdftotext", {"-raw", pdf, "-"});
        ASSERT_EQ(text.status, 0) << text.err;
        std::size_t at = 0;
        for (const auto& t : texts) {
            const std::size_t found = text.out.find(t, at);
            ASSERT_NE(found, std::string::npos) << "'" << t << "' missing or out of order in:\n" << text.out;
            // Searching on from the end of the last match makes order matter, not just presence.
            at = found + t.size();
        }
    }

    // The barcode of each printed label, read from a raster of its cell.
    // Labels are numbered over all pages, from the first position on page 1.
    void ExpectBarcodes(const std::string& pdf, const std::vector<std::string>& codes, int firstPosition) {
        constexpr int kDpi = 300;
        const std::string prefix = (dir / "page").string();
        // pdftoppm writes one grey PNG per page as prefix-N.png, and N is zero-padded by page
        // count, so files are found below by parsing the number rather than building the name.
        const TRun raster = Run("pdftoppm", {"-r", std::to_string(kDpi), "-gray", "-png", pdf, prefix});
        ASSERT_EQ(raster.status, 0) << raster.err;
        // Millimetres to whole pixels at 300 dpi: 60 mm is 60 * 300 / 25.4 = 708.66, truncated to
        // 708.
        auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
        int page = 0, position = 0;
        BarcodeItems::GreyPicture picture;
        for (std::size_t k = 0; k < codes.size(); ++k) {
            // A page starts at the first code and after every 21 labels, one 7 x 3 sheet; only
            // page 1 starts at firstPosition, which counts from 1.
            if (k == 0 || position == 21) {
                ++page;
                position = page == 1 ? firstPosition - 1 : 0;
                fs::path file;
                for (const auto& entry : fs::directory_iterator(dir)) {
                    const std::string n = entry.path().filename().string();
                    if (n.rfind("page-", 0) == 0 && std::stoi(n.substr(5)) == page) file = entry.path();
                }
                picture = BarcodeItems::ReadPngGrey(file.string());
                ASSERT_TRUE(picture.Error.empty()) << picture.Error;
            }
            const int row = position / 3, col = position % 3;
            // Cells have a 5 mm left and 10 mm top margin and a 64 x 39 mm pitch; position 7 is
            // row 2, column 1, so x0 = px(69) and y0 = px(88).
            const int x0 = px(5 + col * 64.0), y0 = px(10 + row * 39.0), w = px(60), h = px(35);
            std::vector<std::uint8_t> cell;
            // Copies the cell row by row into a packed w x h buffer, which is what DecodeGrey
            // takes with its width and height.
            for (int y = y0; y < y0 + h; ++y)
                cell.insert(cell.end(), picture.Pixels.begin() + y * picture.Width + x0,
                            picture.Pixels.begin() + y * picture.Width + x0 + w);
            Barcodes::TDecodeOptions options;
            options.Formats = "Code128";
            // Pure is off so the decoder searches a cell that also holds the label's texts,
            // instead of expecting a bare barcode.
            options.Pure = false;
            const auto result = Barcodes::DecodeGrey(w, h, cell, options);
            EXPECT_TRUE(result.Ok) << "label " << k + 1 << ": " << Barcodes::Describe(result);
            EXPECT_EQ(result.Text, codes[k]) << "label " << k + 1;
            ++position;
        }
    }

    fs::path dir;
};

// For each record, the name then its counter text, the order in which each label's texts must
// appear: Name-01, No. 001, Name-02 and so on.
std::vector<std::string> Interleaved(int records) {
    std::vector<std::string> texts;
    for (int r = 1; r <= records; ++r) {
        char number[16];
        std::snprintf(number, sizeof number, "No. %03d", r);
        texts.push_back(Name(r));
        texts.push_back(number);
    }
    return texts;
}

std::vector<std::string> Codes(int records) {
    std::vector<std::string> codes;
    for (int r = 1; r <= records; ++r) codes.push_back(Code(r));
    return codes;
}

// Row 3, column 2 is position (3 - 1) * 3 + 2 = 8, so page 1 holds 14 labels and the other 36 fill
// page 2 with 21 and page 3 with 15.
TEST_F(PrintTool, CsvRecordsOnSheetsFromRowThreeColumnTwo) {
    const std::string design = Design(50);
    const std::string pdf = (dir / "labels.pdf").string();
    const TRun run = Print({design, "--csv", Csv(50), "--first-row", "3", "--first-column", "2", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("3 page(s), 50 label(s)"), std::string::npos) << run.out;
    EXPECT_EQ(Pages(pdf), 3);
    ExpectTextsInOrder(pdf, Interleaved(50));
    ExpectBarcodes(pdf, Codes(50), 8);
}

// Rows are inserted in reverse id order so that only the query's ORDER BY id can put them in
// record order; the query renames the columns to the design's field names.
TEST_F(PrintTool, SqliteRowsPrintLikeTheCsvRecords) {
    const std::string design = Design(30);
    const std::string database = (dir / "data.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE items(id INTEGER, name TEXT, code TEXT);";
    for (int r = 30; r >= 1; --r)
        sql += "INSERT INTO items VALUES(" + std::to_string(r) + ",'" + Name(r) + "','" + Code(r) + "');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string pdf = (dir / "labels.pdf").string();
    const TRun run = Print({design, "--sqlite", database, "--query",
                            "SELECT name AS Name, code AS Code FROM items ORDER BY id", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Pages(pdf), 2);
    ExpectTextsInOrder(pdf, Interleaved(30));
    ExpectBarcodes(pdf, Codes(30), 1);

    // The database is only read; SQLite's own words for a bad query.
    const TRun write = Print({design, "--sqlite", database, "--query", "DELETE FROM items", "-o", pdf + "2"});
    // Status 2 marks data or a query the tool refuses; no output file may be written for either,
    // as checked below.
    EXPECT_EQ(write.status, 2);
    EXPECT_NE(write.err.find("only a query that reads"), std::string::npos) << write.err;
    const TRun bad = Print({design, "--sqlite", database, "--query", "SELECT missing FROM items", "-o", pdf + "2"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("no such column: missing"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(pdf + "2"));
}

// The records lie under the key records beside another member, so --select names the array to
// print; 25 labels fill 21 on page 1 and 4 on page 2.
TEST_F(PrintTool, JsonArrayPrintsLikeTheCsvRecords) {
    const std::string design = Design(25);
    std::string json = "{\"count\": 25, \"records\": [";
    for (int r = 1; r <= 25; ++r)
        json += std::string(r > 1 ? "," : "") + "{\"Name\": \"" + Name(r) + "\", \"Code\": \"" + Code(r) + "\"}";
    json += "]}";
    const fs::path file = dir / "data.json";
    std::ofstream(file, std::ios::binary) << json;
    const std::string pdf = (dir / "labels.pdf").string();
    const TRun run = Print({design, "--json", file.string(), "--select", "records", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Pages(pdf), 2);
    ExpectTextsInOrder(pdf, Interleaved(25));
    ExpectBarcodes(pdf, Codes(25), 1);
}

TEST_F(PrintTool, RepeatFieldPromptsAndListsAsSvgPages) {
    const std::string design = Design(1, "prompts");
    const fs::path pages = dir / "pages";
    // Records 1..6 print 2, 3, 1, 2, 3, 1 labels: 12 labels, one page.
    const TRun run = Print({design, "--csv", Csv(6, "Count"), "--repeat-field", "count", "--answer", "Lot=42",
                            "--choose", "Size=XL", "-o", pages.string() + "/"});
    // An output ending in / names a directory, and the pages come out there as SVG files starting
    // with page-0001.svg.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1 page(s), 12 label(s)"), std::string::npos) << run.out;
    const std::string svg = ReadFile(pages / "page-0001.svg");
    std::vector<std::string> names;
    // All six names start with Name-0, and 7 bytes take a whole name; their order shows each
    // record repeated in place.
    for (std::size_t at = 0; (at = svg.find("Name-0", at)) != std::string::npos; at += 6)
        names.push_back(svg.substr(at, 7));
    EXPECT_EQ(names, (std::vector<std::string>{"Name-01", "Name-01", "Name-02", "Name-02", "Name-02", "Name-03",
                                               "Name-04", "Name-04", "Name-05", "Name-05", "Name-05", "Name-06"}));
    std::size_t lots = 0;
    // Every one of the 12 labels must carry the answer 42 formatted as Lot 0042.
    for (std::size_t at = 0; (at = svg.find("Lot 0042", at)) != std::string::npos; ++at) ++lots;
    EXPECT_EQ(lots, 12u);
    EXPECT_NE(svg.find(">XL<"), std::string::npos);
    // rsvg-convert has to render the written SVG without error.
    EXPECT_EQ(Run("rsvg-convert", {"-o", (dir / "page.png").string(), (pages / "page-0001.svg").string()}).status, 0);

    // An answer must suit the question's integer type and a choice must be one of the list's
    // values; both are refused with status 2.
    const TRun wrongType = Print({design, "--csv", Csv(2), "--answer", "Lot=forty", "-o", (dir / "x.pdf").string()});
    EXPECT_EQ(wrongType.status, 2);
    EXPECT_NE(wrongType.err.find("whole number"), std::string::npos) << wrongType.err;
    const TRun notInList = Print({design, "--csv", Csv(2), "--choose", "Size=XXL", "-o", (dir / "x.pdf").string()});
    EXPECT_EQ(notInList.status, 2);
    EXPECT_NE(notInList.err.find("not one of the values"), std::string::npos) << notInList.err;
}

TEST_F(PrintTool, BadDataWritesNothing) {
    const std::string design = Design(10);
    const std::string pdf = (dir / "labels.pdf").string();
    struct Case {
        const char* name;
        std::string data;
        const char* message;
    };
    const Case cases[] = {
        {"ragged", "Name,Code\r\nA,1\r\nB\r\n", "record 3 has 1 fields"},
        {"open quote", "Name,Code\r\n\"A,1\r\n", "closing quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "bad.csv";
        std::ofstream(file, std::ios::binary) << c.data;
        const TRun run = Print({design, "--csv", file.string(), "-o", pdf});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(pdf));
    }
    const TRun missing = Print({design, "--csv", (dir / "absent.csv").string(), "-o", pdf});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("File does not exist"), std::string::npos) << missing.err;
    // Five records fill less than one page, so asking for pages 2-3 is refused.
    const TRun pages = Print({design, "--csv", Csv(5), "--pages", "2-3", "-o", pdf});
    EXPECT_EQ(pages.status, 2);
    EXPECT_NE(pages.err.find("not within the 1 page(s)"), std::string::npos) << pages.err;
    // Two data sources at once is a usage error with status 1, unlike the data errors above with
    // 2.
    EXPECT_EQ(Print({design, "--csv", "a.csv", "--json", "b.json", "--select", "x", "-o", pdf}).status, 1);
    // No file whose name contains .labels.pdf may be left in the directory after all these
    // refusals.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".labels.pdf"), std::string::npos) << "left behind";
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace Kel::Testing
