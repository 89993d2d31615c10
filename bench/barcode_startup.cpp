// `lavix barcode` against the zint command as scripts call them: one whole
// process per symbol, start-up included, each writing its SVG to a file.
// Every iteration runs both once, one after the other, so that a change in
// the machine's load falls on both alike. Each run writes a new file, as a
// script writing one symbol per product does. A run's time is the CPU time the
// kernel accounts to the child (user and system, from wait4); the wall
// time is printed beside it. The summary after the run prints the medians
// per case and the ratio lavix/zint of the CPU times.
//
// --runs=N sets the runs of each tool per case (default 200); --lavix=PATH
// measures another build of the tool (an installed one, an older one).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef LAVIX_TOOL
#error "LAVIX_TOOL: the lavix program to measure"
#endif
#ifndef LAVIX_ZINT
#error "LAVIX_ZINT: the zint program to measure against"
#endif

extern char** environ;

namespace {

struct TCase {
    const char* Name;
    std::vector<std::string> Lavix;  // arguments after the program, before -o
    std::vector<std::string> Zint;
};

// The same text for both tools; EAN-13 from 12 digits, the check digit added.
const TCase kCases[] = {
    {"EAN-13", {"barcode", "ean13", "400638133393", "--check"}, {"-b", "EANX", "-d", "400638133393"}},
    {"Code128", {"barcode", "code128auto", "Lavix-128/Order-4711"}, {"-b", "CODE128", "-d", "Lavix-128/Order-4711"}},
    {"QRCode",
     {"barcode", "qrcode", "https://example.com/orders/4711?lot=2026-12"},
     {"-b", "QRCODE", "-d", "https://example.com/orders/4711?lot=2026-12"}},
    {"DataMatrix",
     {"barcode", "datamatrix", "Lot 2026-12 serial 0123456789"},
     {"-b", "DATAMATRIX", "-d", "Lot 2026-12 serial 0123456789"}},
    {"PDF417",
     {"barcode", "pdf417", "Lavix PDF417 shipping label 0123456789"},
     {"-b", "PDF417", "-d", "Lavix PDF417 shipping label 0123456789"}},
};

struct TRun {
    double CpuMs;
    double WallMs;
};

struct TSummary {
    double LavixCpu, ZintCpu, LavixWall, ZintWall;
};

std::vector<std::pair<std::string, TSummary>>& Summaries() {
    static std::vector<std::pair<std::string, TSummary>> summaries;
    return summaries;
}

bool& Failed() {
    static bool failed = false;
    return failed;
}

std::string& LavixProgram() {
    static std::string program = LAVIX_TOOL;
    return program;
}

std::filesystem::path& WorkDir() {
    static std::filesystem::path dir;
    return dir;
}

// Runs the program with standard output and error discarded; false (and the
// reason in `error`) when it could not start or did not exit 0.
bool RunOnce(const std::string& program, std::vector<std::string> args, const std::filesystem::path& output,
             TRun& run, std::string& error) {
    args.insert(args.begin(), program);
    args.push_back("-o");
    args.push_back(output.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = program + ": cannot start";
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        error = program + ": lost";
        return false;
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(output)) {
        error = program + " " + args[1] + " " + args[2] + ": failed";
        return false;
    }
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    run.CpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.WallMs = std::chrono::duration<double, std::milli>(end - start).count();
    return true;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The iteration time is lavix's CPU time, so that Google Benchmark's column
// shows it; the counters hold the medians of both.
void StartUp(benchmark::State& state, const TCase* c) {
    std::vector<double> lavixCpu, zintCpu, lavixWall, zintWall;
    const std::filesystem::path folder = WorkDir() / c->Name;
    std::filesystem::create_directory(folder);
    int serial = 0;
    for (auto _ : state) {
        TRun lavix{}, zint{};
        std::string error;
        const std::string name = std::to_string(++serial);
        if (!RunOnce(LavixProgram(), c->Lavix, folder / (name + ".lavix.svg"), lavix, error) ||
            !RunOnce(LAVIX_ZINT, c->Zint, folder / (name + ".zint.svg"), zint, error)) {
            state.SkipWithError(error.c_str());
            Failed() = true;
            return;
        }
        lavixCpu.push_back(lavix.CpuMs);
        zintCpu.push_back(zint.CpuMs);
        lavixWall.push_back(lavix.WallMs);
        zintWall.push_back(zint.WallMs);
        state.SetIterationTime(lavix.CpuMs / 1e3);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    const TSummary s{Median(lavixCpu), Median(zintCpu), Median(lavixWall), Median(zintWall)};
    state.counters["lavix_cpu_ms"] = s.LavixCpu;
    state.counters["zint_cpu_ms"] = s.ZintCpu;
    state.counters["lavix/zint"] = s.ZintCpu > 0 ? s.LavixCpu / s.ZintCpu : 0;
    Summaries().emplace_back(c->Name, s);
}

// The arguments Google Benchmark left; false on one it does not know either.
bool ReadArguments(int argc, char** argv, int& runs) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--runs=", 0) == 0 && std::atoi(arg.c_str() + 7) > 0) {
            runs = std::atoi(arg.c_str() + 7);
        } else if (arg.rfind("--lavix=", 0) == 0 && arg.size() > 8) {
            LavixProgram() = arg.substr(8);
        } else {
            std::fprintf(stderr, "bench_barcode_startup: unknown argument '%s' (--runs=N, --lavix=PATH)\n",
                         arg.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int runs = 200;
    if (!ReadArguments(argc, argv, runs)) return 2;

    char pattern[] = "/tmp/lavix-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("bench_barcode_startup: temporary folder");
        return 1;
    }
    WorkDir() = pattern;
    for (const auto& c : kCases) {
        benchmark::RegisterBenchmark((std::string("startup/") + c.Name).c_str(), StartUp, &c)
            ->Iterations(runs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(WorkDir(), ignored);

    std::printf("\n%s against %s\n", LavixProgram().c_str(), LAVIX_ZINT);
    std::printf("medians of %d runs each, CPU time (user + system) and wall time per process\n", runs);
    std::printf("%-12s %10s %10s %10s %11s %11s\n", "symbol", "lavix ms", "zint ms", "lavix/zint", "lavix wall",
                "zint wall");
    bool within = true;
    for (const auto& [name, s] : Summaries()) {
        const double ratio = s.ZintCpu > 0 ? s.LavixCpu / s.ZintCpu : 0;
        within = within && ratio <= 1.0;
        std::printf("%-12s %10.2f %10.2f %10.2f %11.2f %11.2f\n", name.c_str(), s.LavixCpu, s.ZintCpu, ratio,
                    s.LavixWall, s.ZintWall);
    }
    if (Failed()) {
        std::printf("a run failed: no verdict\n");
        return 1;
    }
    std::printf("%s\n", within ? "every case within 1.0x zint" : "some case above 1.0x zint");
    return 0;
}
