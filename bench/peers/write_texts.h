// A benchmark program that also writes the texts it times, so that another
// parser (the Mermaid library, PlantUML) can be timed on exactly the same
// input by bench/diagram_peers.sh:
//
//   bench_NAME --write-texts DIR    writes the texts into DIR and exits
//   bench_NAME [benchmark flags]    runs the benchmarks as usual
#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kel::Bench {

inline void WriteText(const std::filesystem::path& aDir, const std::string& aName, const std::string& aText) {
    const std::filesystem::path path = aDir / aName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << aText;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

using TextWriter = void (*)(const std::filesystem::path& aDir);

inline int BenchmarkOrWriteTexts(int argc, char** argv, TextWriter aWrite) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-texts") {
        try {
            std::filesystem::create_directories(argv[2]);
            aWrite(argv[2]);
            return 0;
        } catch (const std::exception& e) {
            std::cerr << argv[0] << ": " << e.what() << "\n";
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace Kel::Bench
