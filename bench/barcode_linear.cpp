// Linear barcode encoding, ours against zint's library, side by side: text to
// bar pattern (ours: PrepareBarcode, FillBarPattern and the width) and text
// to module rows (zint) for Code 128 of 12 and 40 characters and EAN-13.
// Each iteration encodes the next of 64 different texts, as a run of
// numbered labels would, so that no cache of a previous symbol can help.
// Google Benchmark times each; the summary after the run prints the CPU
// time per symbol and our/zint ratios.

#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "items/barcodes/linear/barcode.h"

namespace {

using Kel::Types::TKEL128AutoType;
using Kel::Types::TKELBarType;
using Kel::Utils::TBarcode;

struct TCase {
    const char* Name;
    TKELBarType Ours;
    int Zint;
    std::string Prefix;  // texts are the prefix and a three-digit serial
    bool Check;
    std::vector<std::string> Texts = {};
};

TCase Cases[] = {
    {"Code128/12", TKELBarType::btCODE128AUTO, BARCODE_CODE128, "AB-123456x", false},
    {"Code128/40", TKELBarType::btCODE128AUTO, BARCODE_CODE128, "Lot 2026-12/A 0123456789 ship to: Sto ", false},
    {"EAN13", TKELBarType::btEAN13, BARCODE_EANX, "400638133", true},
};

void FillTexts() {
    for (auto& c : Cases)
        for (int i = 0; i < 64; ++i) c.Texts.push_back(c.Prefix + std::to_string(100 + 13 * i));
}

std::map<std::string, double>& Times() {
    static std::map<std::string, double> times;
    return times;
}

void Ours(benchmark::State& state, const TCase* c) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = c->Texts[i++ % c->Texts.size()];
        std::string digitCtrl;
        TKEL128AutoType plan{};
        const std::string prepared =
            TBarcode::PrepareBarcode(text, c->Ours, c->Check, false, false, digitCtrl, plan);
        std::string pattern = TBarcode::FillBarPattern(prepared, c->Ours, plan, true);
        benchmark::DoNotOptimize(pattern);
        benchmark::DoNotOptimize(TBarcode::BarCodeWidth(pattern, 300, 3.0f, true));
    }
}

void Zint(benchmark::State& state, const TCase* c) {
    zint_symbol* symbol = ZBarcode_Create();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = c->Texts[i++ % c->Texts.size()];
        ZBarcode_Clear(symbol);
        symbol->symbology = c->Zint;
        const int error = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(text.data()),
                                          static_cast<int>(text.size()));
        if (error >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        benchmark::DoNotOptimize(symbol->width);
    }
    ZBarcode_Delete(symbol);
}

// Keeps Google Benchmark's console output and remembers each time per
// iteration for the ratio table.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                Times()[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    FillTexts();
    for (const auto& c : Cases) {
        benchmark::RegisterBenchmark((std::string("ours/") + c.Name).c_str(), Ours, &c);
        benchmark::RegisterBenchmark((std::string("zint/") + c.Name).c_str(), Zint, &c);
    }
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-12s %14s %14s %12s\n", "symbol", "ours ns/sym", "zint ns/sym", "ours/zint");
    for (const auto& c : Cases) {
        const auto ours = Times().find(std::string("ours/") + c.Name);
        const auto zint = Times().find(std::string("zint/") + c.Name);
        if (ours == Times().end() || zint == Times().end() || zint->second <= 0) continue;
        std::printf("%-12s %14.1f %14.1f %12.3f\n", c.Name, ours->second, zint->second,
                    ours->second / zint->second);
    }
    return 0;
}
