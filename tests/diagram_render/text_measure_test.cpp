// Font measurement against the published metrics of the fonts that the
// Liberation faces are metric-compatible with (advances in 1/2048 em).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/text_measure_ft.h"

namespace {

using Kel::Base::TKELFontSpec;
using Kel::Host::DefaultTextMeasurer;

// Heights share their unit with widths. At height 20480, an advance of u/2048 em measures u × 10.
TKELFontSpec Font(const std::string& name, std::int64_t height = 10000, bool bold = false, bool italic = false) {
    return TKELFontSpec{name, height, bold, italic};
}

TEST(TextMeasureFt, CommonFamiliesFindTheirMetricCompatibleFaces) {
    struct Case {
        const char* asked;
        const char* family;
    };
    // FamilyName reports the face actually chosen for the family asked for.
    for (const Case c : {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
                         Case{"Courier New", "Liberation Mono"}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(DefaultTextMeasurer().FamilyName(Font(c.asked)), c.family);
    }
}

TEST(TextMeasureFt, AdvancesMatchTheOriginalFontsMetrics) {
    struct Case {
        const char* font;
        bool bold;
        const char* text;
        int units;  // advance in 1/2048 em of the original font
    };
    // The Liberation faces share advances with these fonts, so Arial's "M" at 1706 units should
    // measure 17060. The ±1 allows for rounding.
    const Case cases[] = {
        {"Arial", false, "M", 1706},          // 0.833 em
        {"Arial", false, "a", 1139},          // 0.556 em
        {"Arial", false, "r", 682},           // 0.333 em
        {"Arial", true, "r", 797},            // 0.389 em: bold is wider
        {"Times New Roman", false, "M", 1821},  // 0.889 em
        {"Courier New", false, "i", 1229},    // every character 0.600 em
        {"Courier New", false, "W", 1229},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + (c.bold ? " bold " : " ") + c.text);
        const auto extent = DefaultTextMeasurer().Measure(c.text, Font(c.font, 20480, c.bold));
        EXPECT_NEAR(extent.width, c.units * 10, 1);
    }
}

// Ascent and descent come from the font's line metrics, not from glyph bounds, so "x" and "Ågj"
// agree. 18540 ≈ 0.905 × 20480.
TEST(TextMeasureFt, LineMetricsAreTheFontsNotTheInks) {
    const auto a = DefaultTextMeasurer().Measure("x", Font("Arial", 20480));
    const auto b = DefaultTextMeasurer().Measure("Ågj", Font("Arial", 20480));
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.descent, b.descent);
    EXPECT_NEAR(a.ascent, 18540, 1);  // 0.905 em
    EXPECT_NEAR(a.descent, 4340, 1);  // 0.212 em
    EXPECT_GT(a.underline, 0);
    EXPECT_LT(a.underline, a.descent);
}

TEST(TextMeasureFt, WidthsAddUpAndScaleWithTheHeight) {
    const auto& m = DefaultTextMeasurer();
    const auto one = m.Measure("M", Font("Arial")).width;
    // Three glyphs may each round by up to one unit, hence the tolerance of 2.
    EXPECT_NEAR(m.Measure("MMM", Font("Arial")).width, 3 * one, 2);
    EXPECT_NEAR(m.Measure("M", Font("Arial", 20000)).width, 2 * one, 1);
    EXPECT_GT(m.Measure("Hello world", Font("Arial")).width, m.Measure("Hello", Font("Arial")).width);
    // CR and LF add no width.
    EXPECT_EQ(m.Measure("M\r\n", Font("Arial")).width, one);
    EXPECT_EQ(m.Measure("", Font("Arial")).width, 0);
    // Empty text still reports the font's ascent, so an empty line keeps its height.
    EXPECT_GT(m.Measure("", Font("Arial")).ascent, 0);
}

TEST(TextMeasureFt, UnknownFamiliesAndBrokenTextStillMeasure) {
    const auto& m = DefaultTextMeasurer();
    // An unknown family and an empty name both fall back to some face instead of failing.
    EXPECT_GT(m.Measure("abc", Font("No Such Family 42")).width, 0);
    EXPECT_GT(m.Measure("abc", Font("")).width, 0);
    // Invalid UTF-8 still measures.
    EXPECT_GT(m.Measure(std::string("a\xff\xc3", 3), Font("Arial")).width, 0);
    // A negative height yields zero width rather than an error.
    EXPECT_EQ(m.Measure("abc", Font("Arial", -5)).width, 0);
}

TEST(TextMeasureFt, ThreadsMeasureWhatOneThreadMeasures) {
    // One measurer instance is shared by four threads. The expected widths come from the default
    // measurer, on this thread, before any worker starts.
    Kel::Host::TFreeTypeMeasurer measurer;
    const std::vector<std::string> texts = {"Start", "Decision?", "Ünïcödé text", "W", "a longer label here"};
    std::vector<std::int64_t> expected;
    for (const auto& t : texts) expected.push_back(DefaultTextMeasurer().Measure(t, Font("Arial", 5000, true)).width);
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // Each thread counts only into its own slot of `failures`, so no counter is shared. Each
        // makes 250 measurements.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round)
                for (std::size_t i = 0; i < texts.size(); ++i)
                    if (measurer.Measure(texts[i], Font("Arial", 5000, true)).width != expected[i]) ++failures[t];
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(TextMeasureFt, NoFontAtAllIsAClearError) {
    // A fontconfig configuration that names no font directory.
    const std::string conf = testing::TempDir() + "no_fonts.conf";
    // The configuration names a cache directory and no font directory, so fontconfig has no font
    // to match.
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << testing::TempDir()
                        << "no_fonts_cache</cachedir></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    // The value is copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    try {
        // The measurer is built after the variable is set, so it sees this configuration. The
        // error may come from construction or from Measure; both are inside the try.
        Kel::Host::TFreeTypeMeasurer measurer;
        measurer.Measure("a", Font("Arial"));
        ADD_FAILURE() << "measured without a font";
    } catch (const Kel::Host::ETextMeasureError& e) {
        EXPECT_NE(std::string(e.what()).find("no font found for 'Arial'"), std::string::npos) << e.what();
    }
    // The variable is put back, or removed if it was unset, so later tests see the usual fonts.
    if (before) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
}

}  // namespace
