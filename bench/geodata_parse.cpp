// The geodata readers against expat merely scanning the same text (every
// element and attribute delivered, nothing kept): a GPX of 1,000,000 track
// points and a GML of 100,000 parcels, in one run. The readers should stay
// within twice expat's time.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>
#include <utility>

#include "geodata/gml_parser.h"
#include "geodata/gpx_parser.h"

namespace {

// Builds the GPX text once, on first call, in a function-local static, and returns it by
// reference, so every benchmark shares one copy and building it is never inside a timed loop.
const std::string& GpxText() {
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                        "<trk><name>Long ride</name><trkseg>\n";
        // Each point moves latitude up and longitude down by 1e-6, and elevation cycles through
        // 600 to 699. std::to_string prints six decimals, so for i = 1 the latitude is
        // "40.000001".
        for (int i = 0; i < 1'000'000; ++i)
            t += "<trkpt lat=\"" + std::to_string(40.0 + i * 1e-6) + "\" lon=\"" + std::to_string(-3.0 - i * 1e-6) +
                 "\"><ele>" + std::to_string(600 + i % 100) + "</ele><time>2024-05-01T10:00:00Z</time></trkpt>\n";
        return t + "</trkseg></trk></gpx>\n";
    }();
    return text;
}

const std::string& GmlText() {
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\"?>\n<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\">\n";
        for (int i = 0; i < 100'000; ++i) {
            // Parcels sit on a grid 300 wide with a 60 m pitch. For example, i = 301 gives x =
            // 440060 and y = 4470060.
            const double x = 440000 + (i % 300) * 60.0, y = 4470000 + (i / 300) * 60.0;
            t += "<gml:featureMember><gml:Polygon srsName=\"EPSG:25830\"><gml:exterior><gml:LinearRing><gml:posList "
                 "srsDimension=\"2\">";
            // Five corners make a closed ring whose last point repeats the first. The 50.5 by
            // 40.25 rectangle leaves gaps inside each 60 m cell.
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {50.5, 0.0}, {50.5, 40.25}, {0.0, 40.25}, {0.0, 0.0}})
                t += std::to_string(x + dx) + " " + std::to_string(y + dy) + " ";
            t += "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:featureMember>\n";
        }
        return t + "</gml:FeatureCollection>\n";
    }();
    return text;
}

void ExpatScan(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // A fresh parser is created in each iteration, so the cost of creating and freeing it is
        // timed along with the scan.
        XML_Parser parser = XML_ParserCreate(nullptr);
        long elements = 0;
        XML_SetUserData(parser, &elements);
        // The start handler counts elements through the user-data pointer. The empty end and
        // character handlers still make expat call back for every event.
        XML_SetElementHandler(
            parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(data); },
            [](void*, const XML_Char*) {});
        XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
        // The whole text goes in one call marked final. On failure the run is flagged as an error,
        // but the loop goes on.
        if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK)
            state.SkipWithError("expat refused the text");
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(elements);
    }
    // Bytes processed are iterations times text size, so the reader and expat report throughput on
    // the same scale.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_GpxMillionPoints_Lavix(benchmark::State& state) {
    const std::string& text = GpxText();
    for (auto _ : state) {
        // The result container is built inside the loop, so each iteration parses into empty data
        // and its destruction is timed too.
        Kel::Gpx::TKELGPXData data;
        Kel::Gpx::TLVXGPXParser::ParseText(text, data);
        // Keeping the parsed container observable stops the parse from being optimised away.
        benchmark::DoNotOptimize(data.fPaths.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_GpxMillionPoints_ExpatScan(benchmark::State& state) { ExpatScan(state, GpxText()); }

void BM_GmlHundredThousandParcels_Lavix(benchmark::State& state) {
    const std::string& text = GmlText();
    for (auto _ : state) {
        Kel::Gml::TKELGMLData data;
        Kel::Gml::TLVXGMLParser::ParseText(text, data);
        benchmark::DoNotOptimize(data.fRings.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_GmlHundredThousandParcels_ExpatScan(benchmark::State& state) { ExpatScan(state, GmlText()); }

}  // namespace

// No iteration count is given, so the library decides how many runs each benchmark gets.
BENCHMARK(BM_GpxMillionPoints_Lavix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpxMillionPoints_ExpatScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmlHundredThousandParcels_Lavix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmlHundredThousandParcels_ExpatScan)->Unit(benchmark::kMillisecond);
