// `lavix print` against gLabels' batch command, as whole processes on the
// same job: a CSV of N records merged into a 3 x 7 A4 sheet design of two
// text fields and a Code 128 per label, written as PDF. Each run's wall
// time and peak resident memory (from wait4) are reported; gLabels is run
// on the whole file in one go and on the file split into runs of 2,100
// records (its quicker form), when `glabels-3-batch` is installed.
//
// Counters: seconds (wall), peak_rss_mb, us_per_label.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/counter.h"
#include "document/measure.h"
#include "host/host_document.h"
#include "items/barcodes/barcode_box.h"
#include "items/text/base_text.h"

#ifndef LAVIX_TOOL
#error "LAVIX_TOOL: the lavix program to measure"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TRun {
    bool ok = false;
    double seconds = 0;
    double peakMB = 0;
};

TRun Spawn(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    TRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

const fs::path& WorkDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("lavix_bench_labels_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::string CsvOf(std::int64_t records, std::int64_t first = 1) {
    const fs::path file = WorkDir() / ("data_" + std::to_string(first) + "_" + std::to_string(records) + ".csv");
    if (!fs::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        out << "Name,Code\r\n";
        for (std::int64_t r = first; r < first + records; ++r)
            out << "Article " << r << ",C" << 100000 + r << "\r\n";
    }
    return file.string();
}

// Two texts (a field and its code as text) and a Code 128 of the code, on
// 70 x 42.3 mm labels, 3 x 7 on A4 without gaps.
std::string LavixDesign() {
    const fs::path file = WorkDir() / "design.json";
    if (fs::exists(file)) return file.string();
    Kel::Host::THostLabel doc;
    auto& m = doc.Measure();
    m.fWidth = 70000;
    m.fHeight = 42300;
    m.fMarLeft = 0;
    m.fMarTop = 0;
    m.fDiHor = 0;
    m.fDiVer = 0;
    m.fNuHor = 7;
    m.fNuVer = 3;
    for (const auto& [y, field] : {std::pair{3'000, "Name"}, std::pair{9'000, "Code"}}) {
        auto* text = dynamic_cast<Kel::Text::TLVXBaseText*>(doc.NewText(4'000, y));
        text->SetFontName("Liberation Sans");
        text->SetFontHeight(4);
        text->SetData(Kel::Base::TKELFillType::ftCsv, field, "");
    }
    auto* bar = dynamic_cast<Kel::Base::TLVXBarcodeBox*>(
        doc.NewBarcode(4'000, 16'000, "C1", Kel::Types::TKELBarType::btCODE128B));
    bar->SetBarHeight(15);
    bar->SetData("Code", "", Kel::Base::TKELFillType::ftCsv);
    doc.SaveToFile(file.string(), Kel::Types::TKELExt::lfJSON);
    return file.string();
}

void Report(benchmark::State& state, double seconds, double peakMB, std::int64_t labels) {
    state.counters["seconds"] = seconds;
    state.counters["peak_rss_mb"] = peakMB;
    state.counters["us_per_label"] = seconds * 1e6 / static_cast<double>(labels);
}

void BM_LavixPrint(benchmark::State& state) {
    const std::int64_t labels = state.range(0);
    const std::string design = LavixDesign(), csv = CsvOf(labels), pdf = (WorkDir() / "lavix.pdf").string();
    TRun last;
    for (auto _ : state) {
        last = Spawn({LAVIX_TOOL, "print", design, "--csv", csv, "-o", pdf});
        if (!last.ok) state.SkipWithError("lavix print failed");
        state.SetIterationTime(last.seconds);
    }
    Report(state, last.seconds, last.peakMB, labels);
}
BENCHMARK(BM_LavixPrint)->Arg(10'000)->Arg(100'000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// gLabels merges into its own template file (bench/peers/labels_3x7.glabels,
// a CSV merge of the same fields).
std::string GLabelsTemplate(const std::string& csv) {
    const fs::path source = fs::path(LAVIX_BENCH_PEERS) / "labels_3x7.glabels";
    std::ifstream in(source, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string mark = "@CSV@";
    text.replace(text.find(mark), mark.size(), csv);
    const fs::path out = WorkDir() / (fs::path(csv).stem().string() + ".glabels");
    std::ofstream(out, std::ios::binary) << text;
    return out.string();
}

void BM_GLabelsBatch(benchmark::State& state) {
    const std::int64_t labels = state.range(0), runSize = state.range(1);
    if (::access("/usr/bin/glabels-3-batch", X_OK) != 0) {
        state.SkipWithError("glabels-3-batch is not installed");
        for (auto _ : state) {
        }
        return;
    }
    std::vector<std::string> templates;
    for (std::int64_t first = 1; first <= labels; first += runSize)
        templates.push_back(GLabelsTemplate(CsvOf(std::min(runSize, labels - first + 1), first)));
    double seconds = 0, peak = 0;
    for (auto _ : state) {
        seconds = 0;
        peak = 0;
        for (std::size_t i = 0; i < templates.size(); ++i) {
            const TRun run = Spawn({"/usr/bin/glabels-3-batch", "-o",
                                    (WorkDir() / ("glabels_" + std::to_string(i) + ".pdf")).string(), templates[i]});
            if (!run.ok) state.SkipWithError("glabels-3-batch failed");
            seconds += run.seconds;
            peak = std::max(peak, run.peakMB);
        }
        state.SetIterationTime(seconds);
    }
    Report(state, seconds, peak, labels);
}
BENCHMARK(BM_GLabelsBatch)
    ->Args({10'000, 10'000})
    ->Args({10'000, 2'100})
    ->Args({100'000, 2'100})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
