// Inputs that once cost quadratic time, timed at growing sizes: the
// reported complexity must stay linear (or n log n). The plain ordered
// parser runs beside our reader on the sizes it can finish.
#include <benchmark/benchmark.h>

#include <string>

#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "json/json_reader.h"
#include "mcp/mcp_server.h"

namespace {

std::string ObjectOfKeys(std::int64_t count) {
    std::string text = "{";
    for (std::int64_t i = 0; i < count; ++i) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    return text;
}

void BM_ReadJsonDistinctKeys(benchmark::State& state) {
    const std::string text = ObjectOfKeys(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Kel::Json::ReadJson(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadJsonDistinctKeys)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Complexity();

// The parser every JSON reader used before: a scan of all earlier members per key.
void BM_PlainOrderedParseDistinctKeys(benchmark::State& state) {
    const std::string text = ObjectOfKeys(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Kel::Json::TJsonValue::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainOrderedParseDistinctKeys)->Arg(10000)->Arg(20000)->Arg(40000)->Complexity();

void BM_RequestBodyManyKeys(benchmark::State& state) {
    const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"x","arguments":)" +
                             ObjectOfKeys(state.range(0)) + "}}";
    for (auto _ : state) {
        Kel::Mcp::TLVXMCPServer::TRawIds ids;
        benchmark::DoNotOptimize(Kel::Mcp::TLVXMCPServer::ParseRequestBody(body, ids));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RequestBodyManyKeys)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Complexity();

// One word in a shape 20 mm wide: broken between characters into many lines.
void BM_BreakOneLongWord(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 'w');
    const auto& measurer = Kel::Host::DefaultTextMeasurer();
    const Kel::Base::TKELFontSpec font;
    for (auto _ : state) benchmark::DoNotOptimize(Kel::Host::BreakText(measurer, text, font, 20000, 1.0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BreakOneLongWord)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Complexity();

// Many short words on lines that do not wrap.
void BM_BreakUnwrappedWords(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "word ";
    const auto& measurer = Kel::Host::DefaultTextMeasurer();
    const Kel::Base::TKELFontSpec font;
    for (auto _ : state) benchmark::DoNotOptimize(Kel::Host::BreakText(measurer, text, font, 0, 1.0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BreakUnwrappedWords)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Complexity();

}  // namespace
