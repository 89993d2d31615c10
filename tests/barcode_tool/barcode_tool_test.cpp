// `lavix barcode` as scripts run it: a process with arguments, standard
// input and output, an exit status and lines on stderr; its SVG drawn by
// rsvg-convert and read back by zxing-cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "items/barcodes/decode_support.h"
#include "items/barcodes/items/png_picture.h"

// The POSIX environment block, passed to posix_spawn so the tool runs with the test's own
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// One tool run: Status stays -1 if the spawn failed; otherwise it is the exit code, or 128 plus
// the signal number when the tool was killed.
struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a scratch directory that TearDown removes together with everything the tool wrote
// there.
class BarcodeTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side from sharing a
        // directory.
        dir = fs::temp_directory_path() / ("lavix_barcode_tool_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // stdinText goes to standard input; stdoutPath, when given, receives standard output.
    TRun Run(std::vector<std::string> args, const std::string& stdinText = "", const std::string& stdoutPath = "") {
        // Every Run rewrites the same three files, which also hold the child's standard streams.
        const fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
        // The input is written and the temporary stream closed before the spawn, so the tool reads
        // the complete text.
        std::ofstream(in, std::ios::binary) << stdinText;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child opens these as descriptors 0, 1 and 2 before the tool starts, so nothing
        // passes through a pipe.
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.empty() ? out.c_str() : stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The tool path is both argv[0] and the program spawned, followed by the barcode
        // subcommand.
        args.insert(args.begin(), {LAVIX_TOOL, "barcode"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        TRun run;
        if (::posix_spawn(&pid, LAVIX_TOOL, &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        // When standard output went to a path the caller chose, such as /dev/full, there is
        // nothing to read back.
        run.Out = stdoutPath.empty() ? ReadFile(out) : "";
        run.Err = ReadFile(err);
        return run;
    }

    fs::path dir;
};

std::string Many(char c, std::size_t n) { return std::string(n, c); }

// Counts newline characters, so a message of two complete lines counts 2.
std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// Each request gives a symbol other than the one asked for: a warning names
// the difference and the symbol is still written; --strict refuses it.
TEST_F(BarcodeTool, EveryChangedSymbolWarnsAndStrictRefusesIt) {
    const struct {
        std::vector<std::string> args;
        const char* warning;
    } cases[] = {
        {{"qrcode", "abc", "--encoding", "numeric"}, "--encoding numeric dropped 3 characters it cannot carry: 'abc'"},
        {{"qrcode", "HeLLo 1", "--encoding", "alphanumeric"}, "dropped 2 characters it cannot carry: 'eo'"},
        {{"qrcode", "\xe2\x82\xac 5", "--encoding", "iso88591"}, "dropped 1 character it cannot carry: '\xe2\x82\xac'"},
        {{"qrcode", ""}, "the QR Code holds only the three bytes EF BB BF"},
        {{"qrcode", "", "--encoding", "utf8bom"}, "the text is empty: the QR Code holds no data"},
        {{"qrcode", "\xe9t\xe9"}, "not UTF-8 (byte 1): bytes that start no UTF-8 character were read as Latin-1"},
        {{"datamatrix", ""}, "the Data Matrix holds no data"},
        {{"datamatrix", "\xce\xa9"}, "characters above U+00FF"},
        {{"pdf417", "ab\xff"}, "not UTF-8 (byte 3)"},
        {{"inter_25", "123"}, "a leading 0 was added, the symbol holds '0123'"},
        {{"inter_25", "12", "--check"}, "a leading 0 was added, the symbol holds '012"},
        {{"code39", "abc"}, "'abc' is encoded as 'ABC'"},
        {{"code93", "ABC", "--check"}, "--check adds nothing to code93"},
        {{"code128auto", "x", "--check"}, "--check adds nothing to code128auto"},
        {{"msi", "123", "--check", "--check-type", "mod10"}, "--check-type mod10 does not apply to msi: msi was used"},
        {{"ean13", "400638133393", "--check", "--check-type", "msi"}, "--check-type does not apply to ean13"},
        {{"code39", "X", "--ratio", "5"}, "--ratio of code39 is kept within 2 and 3: 3 was used"},
        {{"matrix_25", "12", "--ratio", "2"}, "kept within 2.25 and 3: 2.25 was used"},
        {{"code128auto", "x", "--ratio", "2"}, "--ratio does nothing for code128auto"},
        {{"code39", "X", "--module", "0.1"}, "--module below 0.12 mm"},
        {{"code39", "X", "--height", "1"}, "--height below 2 mm"},
        {{"code39", "X", "--font-size", "0.5"}, "--font-size below 1 mm"},
        {{"qrcode", "x", "--height", "0.1"}, "--height (module height) below 0.19 mm"},
        {{"pdf417", "x", "--height", "0.1"}, "--height (row height) below 0.26 mm"},
        {{"pdf417", Many('x', 300), "--columns", "20", "--rows", "60"}, "passes the 928 codewords of a symbol: 46 rows"},
    };
    // Each case runs twice: without --strict the tool exits 0, writes a full SVG and starts stderr
    // with the warning prefix; with --strict it exits 2, writes nothing, and gives the same
    // warning followed by the refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.warning);
        const TRun loose = Run(c.args);
        EXPECT_EQ(loose.Status, 0);
        EXPECT_NE(loose.Out.find("</svg>"), std::string::npos);
        // rfind starting at position 0 tests for a prefix: the result is 0 only if stderr begins
        // with the text.
        EXPECT_EQ(loose.Err.rfind("lavix barcode: warning: ", 0), 0u) << loose.Err;
        EXPECT_NE(loose.Err.find(c.warning), std::string::npos) << loose.Err;
        auto args = c.args;
        args.push_back("--strict");
        const TRun strict = Run(args);
        EXPECT_EQ(strict.Status, 2);
        EXPECT_EQ(strict.Out, "");
        EXPECT_NE(strict.Err.find(c.warning), std::string::npos) << strict.Err;
        EXPECT_NE(strict.Err.find("--strict: nothing written"), std::string::npos) << strict.Err;
    }
}

// What is encoded as asked passes --strict without a word.
TEST_F(BarcodeTool, SymbolsAsAskedPassStrictSilently) {
    const std::vector<std::vector<std::string>> cases = {
        {"qrcode", "HELLO 1", "--encoding", "alphanumeric"},
        {"qrcode", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
        {"inter_25", "1234"},
        {"inter_25", "123", "--check"},
        {"ean13", "400638133393", "--check"},
        {"code39", "ABC", "--ratio", "2.5", "--font", "DejaVu Sans", "--font-size", "2", "--text-distance", "1"},
        {"msi", "123", "--check", "--check-type", "msi10"},
        {"datamatrix", "Caf\xc3\xa9", "--size", "rectangle"},
        {"datamatrix", "123456", "--size", "16x16"},
        {"pdf417", "PDF 417", "--level", "4", "--columns", "3", "--truncated"},
    };
    // Each command line gets --strict added; exit 0 with an empty stderr shows that no warning was
    // raised.
    for (auto args : cases) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        args.push_back("--strict");
        const TRun run = Run(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
    }
}

// A wrong command line is one line and the hint; a text no symbol holds is
// one line that says why; nothing is written for either.
TEST_F(BarcodeTool, MessagesSayWhatIsWrongInOneLine) {
    const struct {
        std::vector<std::string> args;
        // A usage error adds a second line with the help hint; a text that no symbol can hold gets
        // only one line.
        bool usage;  // usage error: a second line with the hint
        const char* says;
    } cases[] = {
        {{}, true, "needs a symbology and a text"},
        {{"code49", "1"}, true, "unknown symbology 'code49'"},
        {{"qrcode", "x", "--frobnicate"}, true, "unknown argument '--frobnicate'"},
        {{"qrcode", "x", "--module", "-1"}, true, "--module needs a length in millimetres above 0"},
        {{"qrcode", "x", "--level", "3"}, true, "--level applies to pdf417 only"},
        {{"code39", "X", "--encoding", "numeric"}, true, "--encoding applies to qrcode only"},
        {{"qrcode", "x", "--size", "10x10"}, true, "--size applies to datamatrix only"},
        {{"pdf417", "x", "--check"}, true, "--check applies to linear symbols only"},
        {{"inter_25", "12", "--check-type", "msi"}, true, "--check-type goes with --check"},
        {{"datamatrix", "x", "--size", "11x11"}, true, "unknown size '11x11'"},
        {{"pdf417", "x", "--rows", "2"}, true, "--rows needs a whole number from 3 to 90, not '2'"},
        {{"pdf417", "x", "--level", "9"}, true, "--level needs a whole number from 0 to 8"},
        {{"qrcode", "x", "--quiet-zone", "1.5"}, true, "--quiet-zone needs a whole number from 0 to 100"},
        {{"qrcode", "x", "--encoding"}, true, "--encoding needs a value"},
        {{"qrcode", "--text-file", "/nonexistent/t"}, true, "cannot read /nonexistent/t: No such file or directory"},
        {{"ean13", "12345"}, false, "invalid text for ean13: EAN-13 takes exactly 13 digits"},
        {{"code128auto", Many('x', 5000)}, false, "a linear symbol takes at most 4,096 characters; this text has 5,000"},
        {{"pdf417", Many('x', 1850)}, false,
         "PDF417 takes any bytes, up to 928 codewords a symbol (at the automatic level 1,726 capital letters, "
         "2,528 digits or 1,034 other bytes at the most): this text needs 991 codewords"},
        {{"pdf417", Many('x', 40), "--columns", "1", "--rows", "3"}, false, "--columns 1 and --rows 3 hold 3"},
        {{"pdf417", ""}, false, "PDF417 needs a text; the text is empty"},
        {{"qrcode", Many('7', 7090)}, false, "holds at most 7,089 digits"},
        {{"datamatrix", Many('x', 20), "--size", "10x10"}, false, "the text does not fit a 10x10 Data Matrix"},
        {{"datamatrix", Many('x', 2000)}, false, "at most 1558 data codewords (144x144)"},
    };
    // Every case exits 2 with nothing on standard output, and its message starts with the tool's
    // prefix.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const TRun run = Run(c.args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.rfind("lavix barcode: ", 0), 0u) << run.Err;
        if (c.usage) {
            EXPECT_EQ(Lines(run.Err), 2u) << run.Err;
            EXPECT_NE(run.Err.find("\ntry 'lavix barcode --help'\n"), std::string::npos) << run.Err;
        } else {
            EXPECT_EQ(Lines(run.Err), 1u) << run.Err;
        }
    }
}

// Write failures exit with 1, unlike the 2 used for bad input; /dev/full fails every write with no
// space left, both through -o and on standard output, and a missing folder is named in the
// message.
TEST_F(BarcodeTool, WriteFailuresNameTheirReason) {
    const TRun device = Run({"qrcode", "x", "-o", "/dev/full"});
    EXPECT_EQ(device.Status, 1);
    EXPECT_EQ(device.Err, "lavix barcode: cannot write /dev/full: No space left on device\n");
    const TRun stdoutFull = Run({"qrcode", "x"}, "", "/dev/full");
    EXPECT_EQ(stdoutFull.Status, 1);
    EXPECT_EQ(stdoutFull.Err, "lavix barcode: cannot write standard output: No space left on device\n");
    const std::string missing = (dir / "missing" / "x.svg").string();
    const TRun folder = Run({"qrcode", "x", "-o", missing});
    EXPECT_EQ(folder.Status, 1);
    EXPECT_EQ(folder.Err, "lavix barcode: cannot write " + missing + ": the folder " + (dir / "missing").string() +
                              " does not exist\n");
}

// A run killed between writing and renaming leaves its temporary file; the
// next run into that folder removes it, but not one a live run is writing.
TEST_F(BarcodeTool, TemporaryFilesOfDeadRunsAreRemoved) {
    // The child exits at once and is reaped, so its pid names a process that is no longer running,
    // while the test's own pid marks the live file.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const fs::path stale = dir / (".lavix-barcode-" + std::to_string(dead) + ".x.svg.tmp");
    const fs::path live = dir / (".lavix-barcode-" + std::to_string(::getpid()) + ".y.svg.tmp");
    std::ofstream(stale) << "half";
    std::ofstream(live) << "half";
    const TRun run = Run({"datamatrix", "Lavix", "-o", (dir / "x.svg").string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_NE(ReadFile(dir / "x.svg").find("</svg>"), std::string::npos);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++files;
    // Besides the three files of Run, the output x.svg and the live temporary file remain, with
    // the stale one gone.
    EXPECT_EQ(files, 5u);  // x.svg, the live file, and the three of Run
}

// The text from a file or standard input is the text of the argument, less
// the line end that ends a file.
TEST_F(BarcodeTool, TextFromFileAndStandardInputEqualsTheArgument) {
    const std::string text = "Lavix \xc3\xa9 1";
    const TRun argument = Run({"qrcode", text, "--format", "pattern"});
    // The file ends with a newline and standard input with a CR LF pair; both line ends are
    // dropped, so the pattern output matches that of the plain argument.
    std::ofstream(dir / "text") << text << "\n";
    const TRun file = Run({"qrcode", "--text-file", (dir / "text").string(), "--format", "pattern"});
    const TRun input = Run({"qrcode", "-", "--format", "pattern"}, text + "\r\n");
    ASSERT_EQ(argument.Status, 0);
    EXPECT_EQ(file.Out, argument.Out);
    EXPECT_EQ(input.Out, argument.Out);
    // A 70 KiB text file is over the 64 KiB limit and is refused with exit 2.
    std::ofstream(dir / "big") << Many('1', 70 * 1024);
    const TRun big = Run({"qrcode", "--text-file", (dir / "big").string()});
    EXPECT_EQ(big.Status, 2);
    EXPECT_NE(big.Err.find("holds more than 64 KiB"), std::string::npos) << big.Err;
}

// Collects the first capture group of every match, in order, as a double.
std::vector<double> Numbers(const std::string& text, const std::regex& pattern) {
    std::vector<double> out;
    for (std::sregex_iterator i(text.begin(), text.end(), pattern), end; i != end; ++i)
        out.push_back(std::stod((*i)[1].str()));
    return out;
}

// The tool's SVG at its quiet zones: the margin around the dark modules is
// the standard's (or --quiet-zone's) count of modules, and zxing-cpp reads it.
TEST_F(BarcodeTool, SvgHasTheQuietZonesAndScans) {
    // A missing renderer fails the test rather than skipping it.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_FAIL() << "rsvg-convert is not installed";
    const struct {
        std::vector<std::string> args;
        const char* format;
        std::string text;
        // The expected margin in modules for each symbology: 4 for QR Code, 1 for Data Matrix, 2
        // for PDF417, 10 for Code 128 and Code 39, 11 for EAN-13, and 6 when --quiet-zone sets it.
        double quietModules;
    } cases[] = {
        {{"qrcode", "https://lavix.example/q?1"}, "QRCode", "https://lavix.example/q?1", 4},
        {{"datamatrix", "Lavix DM 2026"}, "DataMatrix", "Lavix DM 2026", 1},
        {{"datamatrix", "Caf\xc3\xa9", "--size", "rectangle"}, "DataMatrix", "Caf\xc3\xa9", 1},
        {{"pdf417", "Lavix PDF417 tool"}, "PDF417", "Lavix PDF417 tool", 2},
        {{"pdf417", "Lavix 417", "--level", "3", "--columns", "4"}, "PDF417", "Lavix 417", 2},
        {{"code128auto", "Lavix-128"}, "Code128", "Lavix-128", 10},
        {{"ean13", "4006381333931"}, "EAN13", "4006381333931", 11},
        {{"code39", "LAVIX 39", "--ratio", "2.5"}, "Code39", "LAVIX 39", 10},
        {{"qrcode", "QUIET 6", "--quiet-zone", "6"}, "QRCode", "QUIET 6", 6},
    };
    // Matches the x of a rect or the first coordinate of a path's move-to, whichever each element
    // uses.
    const std::regex firstX(R"((?:<rect x="|<path d="M)([0-9.]+))");
    const std::regex width(R"(<svg [^>]*width="([0-9.]+)mm")");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.text);
        auto args = c.args;
        // With 0.4 mm modules, the first dark element of a QR Code is expected at 4 · 0.4 = 1.6
        // mm.
        args.insert(args.end(), {"--module", "0.4", "--strict"});
        const TRun run = Run(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        // The first element is the white page; the first dark one starts after the quiet zone.
        const auto xs = Numbers(run.Out, firstX);
        ASSERT_GE(xs.size(), 2u);
        EXPECT_NEAR(xs[1], c.quietModules * 0.4, 1e-9);
        const auto w = Numbers(run.Out, width);
        // The width in millimetres must appear exactly once in the svg element.
        ASSERT_EQ(w.size(), 1u);
        // 254 dots per inch: 10 pixels a millimetre, 4 a module.
        std::ofstream(dir / "symbol.svg") << run.Out;
        const std::string render = "rsvg-convert --dpi-x 254 --dpi-y 254 -o '" + (dir / "symbol.png").string() +
                                   "' '" + (dir / "symbol.svg").string() + "'";
        ASSERT_EQ(std::system(render.c_str()), 0);
        const auto image = Kel::Testing::BarcodeItems::ReadPngGrey((dir / "symbol.png").string());
        ASSERT_EQ(image.Error, "");
        Kel::Testing::Barcodes::TDecodeOptions options;
        options.Formats = c.format;
        options.Pure = false;
        const auto result = Kel::Testing::Barcodes::DecodeGrey(image.Width, image.Height, image.Pixels, options);
        // On a failed decode, Describe prints what the decoder returned.
        EXPECT_TRUE(result.Ok) << Kel::Testing::Barcodes::Describe(result);
        EXPECT_EQ(result.Text, c.text);
    }
}

}  // namespace
